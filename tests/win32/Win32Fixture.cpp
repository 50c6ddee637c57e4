/*
 * Reads back what the tests compare: the pixels a window paints into a memory bitmap, and a
 * control's place within the menu window.
 */
#include "Win32Fixture.h"

#include "win32/toolkit/TopDownDib.h"

#include <algorithm>

namespace autorun::test {

int Pixels::count(uint32_t rgb) const
{
    return static_cast<int>(std::count_if(m_bits.begin(), m_bits.end(), [rgb](uint32_t bits) { return (bits & 0xFFFFFF) == rgb; }));
}

Pixels renderClient(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    Pixels pixels(client.right, client.bottom);
    HDC dc = CreateCompatibleDC(nullptr);
    {
        const win32::TopDownDib bitmap(dc, client.right, client.bottom);
        HGDIOBJ old = SelectObject(dc, bitmap.bitmap());
        SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        // GDI may batch drawing calls, so they are flushed before the bitmap's memory is read
        // directly.
        GdiFlush();
        std::copy_n(bitmap.pixels(), static_cast<size_t>(client.right * client.bottom), pixels.bits());
        SelectObject(dc, old);
    }
    DeleteDC(dc);
    return pixels;
}

Rect Win32Fixture::placeOf(const TControl& control) const
{
    RECT bounds;
    GetWindowRect(handleOf(control), &bounds);
    // Converts both corners from screen to client coordinates; the RECT is passed as two points.
    MapWindowPoints(nullptr, window.handle(), reinterpret_cast<POINT*>(&bounds), 2);
    return { bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top };
}

}

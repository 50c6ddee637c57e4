#include "Win32Fixture.h"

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
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    std::copy_n(static_cast<const uint32_t*>(bits), static_cast<size_t>(client.right * client.bottom), pixels.bits());
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return pixels;
}

Rect Win32Fixture::placeOf(const TControl& control) const
{
    RECT bounds;
    GetWindowRect(handleOf(control), &bounds);
    MapWindowPoints(nullptr, window.handle(), reinterpret_cast<POINT*>(&bounds), 2);
    return { bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top };
}

}

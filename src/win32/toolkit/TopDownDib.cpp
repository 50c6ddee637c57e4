/*
 * Wraps CreateDIBSection, which returns the bitmap and the address of its pixels together; that
 * memory lasts only as long as the bitmap.
 */
#include "win32/toolkit/TopDownDib.h"

namespace autorun::win32 {

TopDownDib::TopDownDib(HDC dc, int width, int height)
{
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // The negative height puts the top row first.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    m_bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &m_bits, nullptr, 0);
}

TopDownDib::~TopDownDib()
{
    if (m_bitmap)
        DeleteObject(m_bitmap);
}

}

#include "win32/toolkit/Win32Font.h"

#include "win32/WideText.h"

#include <cwchar>

namespace autorun::win32 {

namespace {

// Points at the screen's resolution; a negative menu size is already in pixels.
LONG fontHeight(int32_t size)
{
    if (size < 0)
        return size;
    // The screen's resolution stays what it was at the start for the program's life.
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int perInch = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return perInch;
    }();
    return -MulDiv(size, dpi, 72);
}

}

Win32Font::Win32Font(const MenuFont& font, const MenuFont& base)
{
    LOGFONTW description {};
    description.lfHeight = fontHeight(font.size != 0 ? font.size : base.size);
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = font.italic;
    description.lfUnderline = font.underline;
    description.lfStrikeOut = font.strikeOut;
    // The menus' fonts are Cyrillic fonts: their Windows-1251 glyphs first.
    description.lfCharSet = RUSSIAN_CHARSET;
    description.lfQuality = DEFAULT_QUALITY;
    const std::wstring name = wideFromMenuText(font.name.empty() ? base.name : font.name);
    wcsncpy(description.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    m_font = CreateFontIndirectW(&description);
}

Win32Font::~Win32Font() { DeleteObject(m_font); }

}

#pragma once

#include "toolkit/MenuFont.h"
#include "win32/toolkit/Win32Font.h"

#include <windows.h>

#include <string>

namespace autorun::test {

// What GDI measures for a text in a font, independently of DrawTextW.
inline SIZE textExtent(const MenuFont& font, const std::wstring& text)
{
    const win32::Win32Font gdiFont(font, font);
    HDC dc = CreateCompatibleDC(nullptr);
    const win32::SelectedObject selected(dc, gdiFont.handle());
    SIZE size {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    DeleteDC(dc);
    return size;
}

}

#pragma once

#include "toolkit/MenuFont.h"

#include <windows.h>

namespace autorun::win32 {

// A GDI font made from a menu font; a size of 0 takes the base font's. Deleted with it.
class Win32Font {
public:
    Win32Font(const MenuFont& font, const MenuFont& base);
    ~Win32Font();
    Win32Font(const Win32Font&) = delete;
    Win32Font& operator=(const Win32Font&) = delete;

    HFONT handle() const { return m_font; }

private:
    HFONT m_font;
};

// Selects a GDI object into a device context for a scope.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) { }
    ~SelectedObject() { SelectObject(m_dc, m_old); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

}

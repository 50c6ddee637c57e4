#include "win32/toolkit/Win32Cursors.h"

#include <array>

namespace autorun::win32 {

namespace {

// Index i holds the cursor of number -i; null: no pointer.
const std::array<const wchar_t*, 23> cursorNames = {
    IDC_ARROW, // 0
    nullptr, // -1 none
    IDC_ARROW, // -2
    IDC_CROSS, // -3
    IDC_IBEAM, // -4
    IDC_SIZEALL, // -5
    IDC_SIZENESW, // -6
    IDC_SIZENS, // -7
    IDC_SIZENWSE, // -8
    IDC_SIZEWE, // -9
    IDC_UPARROW, // -10
    IDC_WAIT, // -11
    IDC_ARROW, // -12 drag
    IDC_NO, // -13 no drop
    IDC_SIZEWE, // -14 horizontal split
    IDC_SIZENS, // -15 vertical split
    IDC_ARROW, // -16 multiple drag
    IDC_WAIT, // -17 database wait
    IDC_NO, // -18
    IDC_APPSTARTING, // -19
    IDC_HELP, // -20
    IDC_HAND, // -21
    IDC_SIZEALL, // -22
};

}

void showMenuCursor(int16_t number)
{
    const HCURSOR cursor = cursorFromMenu(number);
    if (GetCursor() != cursor)
        SetCursor(cursor);
}

HCURSOR cursorFromMenu(int16_t number)
{
    const int index = -number;
    if (index < 0 || index >= static_cast<int>(cursorNames.size()))
        return LoadCursorW(nullptr, IDC_ARROW);
    const wchar_t* name = cursorNames[static_cast<size_t>(index)];
    return name ? LoadCursorW(nullptr, name) : nullptr;
}

}

#pragma once

#include <windows.h>

#include <cstdint>

namespace autorun::win32 {

// The system cursor of a menu cursor number (0: the arrow, -21: the pointing hand, ...);
// null for "none" (-1), which hides the pointer.
HCURSOR cursorFromMenu(int16_t number);
// Shows the cursor of a menu cursor number unless it is the one shown already: the system
// is asked again for each WM_SETCURSOR otherwise, many a second while the pointer rests
// over a window that changes under it.
void showMenuCursor(int16_t number);

}

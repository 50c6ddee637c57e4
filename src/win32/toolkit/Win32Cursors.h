#pragma once

#include <windows.h>

#include <cstdint>

namespace autorun::win32 {

// The system cursor of a menu cursor number (0: the arrow, -21: the pointing hand, ...);
// null for "none" (-1), which hides the pointer.
HCURSOR cursorFromMenu(int16_t number);

}

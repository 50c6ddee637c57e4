#pragma once

#include <windows.h>

#include <cstdint>

namespace autorun::win32 {

// A menu colour: 0x00BBGGRR, or a system colour by its index with the high bit set.
COLORREF colorRefFromMenu(int32_t menuColor);

}

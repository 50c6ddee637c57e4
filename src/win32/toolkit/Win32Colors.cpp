/*
 * Resolves menu colours for GDI: 0x8000000F, negative as int32_t, gives system colour 15.
 */
#include "win32/toolkit/Win32Colors.h"

namespace autorun::win32 {

COLORREF colorRefFromMenu(int32_t menuColor)
{
    const auto bits = static_cast<uint32_t>(menuColor);
    if (menuColor < 0)
        return GetSysColor(static_cast<int>(bits & 0xFF));
    return bits & 0xFFFFFF;
}

}

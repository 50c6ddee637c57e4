#include "win32/program/ShowCommand.h"

#include <windows.h>

namespace autorun::win32 {

int firstShowCommand(int startersCommand)
{
    switch (startersCommand) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        // Minimised without taking the focus from the program the user is in, as a
        // shortcut's minimised start asks.
        return SW_SHOWMINNOACTIVE;
    case SW_SHOWMAXIMIZED:
        return SW_SHOWMAXIMIZED;
    default:
        return SW_SHOW;
    }
}

}

#pragma once

#include "model/PlayerEnvironment.h"

namespace autorun::win32 {

class Win32Toolkit;

// The running process as the Windows player sees it: its own executable, the current
// directory, a scratch file in a folder of its own in the temp folder, message boxes and
// the shell owned by the window that `toolkit` makes, winmm for the clicks and the music.
PlayerEnvironment processEnvironment(Win32Toolkit& toolkit);

}

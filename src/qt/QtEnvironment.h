#pragma once

#include "model/PlayerEnvironment.h"

namespace autorun {

class QtToolkit;

// The running process as the Linux player sees it: its own executable, the current
// directory, a scratch file in a folder of its own in the temp folder, Qt's boxes over the
// window that `toolkit` makes, the desktop shell and the SDL players.
PlayerEnvironment processEnvironment(QtToolkit& toolkit);

}

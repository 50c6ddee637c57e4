#pragma once

#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/SoundPlayer.h"

#include <memory>
#include <string>

class QWidget;

namespace autorun::platform {

// The real implementations: Qt message boxes owned by `owner` (may be null) whose plain box
// and error report carry `applicationTitle`; the desktop shell; an SDL2_mixer player.
std::unique_ptr<Dialogs> createQtDialogs(QWidget* owner, std::string applicationTitle);
std::unique_ptr<Shell> createDesktopShell();
std::unique_ptr<SoundPlayer> createSoundPlayer();

}

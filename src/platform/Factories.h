#pragma once

#include "toolkit/Dialogs.h"
#include "toolkit/Shell.h"
#include "toolkit/SoundPlayer.h"

#include <memory>
#include <string>

class QWidget;

namespace autorun::platform {

// The real implementations: Qt message boxes owned by `owner` (may be null) whose plain box
// and error report carry `applicationTitle`; the desktop shell (xdg-open); SDL2_mixer players.
std::unique_ptr<Dialogs> createQtDialogs(QWidget* owner, std::string applicationTitle);
std::unique_ptr<Shell> createXdgShell();
// Short sounds (clicks, beep): decoded whole on open, each player on a mixing channel of its
// own, so a new sound cuts off the player's previous one but not the music.
std::unique_ptr<SoundPlayer> createSoundPlayer();
// The audio device opened in the background for the click sounds of a menu, kept while the
// handle is (AudioDevice::prepareInBackground).
std::shared_ptr<void> prepareClickSounds();
// The background music: streamed, so a long MIDI or MP3 opens at once. The process has one
// music stream; create one such player.
std::unique_ptr<SoundPlayer> createMusicPlayer();

}

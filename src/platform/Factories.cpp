/*
 * Builds the platform's concrete classes behind the toolkit's interfaces, so callers need none of
 * their headers; one class serves both sound players, told apart by the stream passed in.
 */
#include "platform/Factories.h"

#include "platform/AudioDevice.h"
#include "platform/XdgShell.h"
#include "platform/MixerSoundPlayer.h"
#include "platform/QtDialogs.h"

namespace autorun::platform {

std::unique_ptr<Dialogs> createQtDialogs(QWidget* owner, std::string applicationTitle)
{
    return std::make_unique<QtDialogs>(owner, std::move(applicationTitle));
}

std::unique_ptr<Shell> createXdgShell()
{
    return std::make_unique<XdgShell>();
}

std::unique_ptr<SoundPlayer> createSoundPlayer()
{
    return std::make_unique<MixerSoundPlayer>(SoundStream::Channel);
}

std::shared_ptr<void> prepareClickSounds()
{
    // The conversion to void keeps the deleter, so the last owner's release still destroys a whole
    // AudioDevice.
    return AudioDevice::prepareInBackground();
}

std::unique_ptr<SoundPlayer> createMusicPlayer()
{
    return std::make_unique<MixerSoundPlayer>(SoundStream::Music);
}

}

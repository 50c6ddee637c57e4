/*
 * Constructs the media-player component, which takes ownership of the sound player passed in.
 */
#include "objects/TMediaPlayer.h"

namespace autorun {

TMediaPlayer::TMediaPlayer(QObject* window, std::unique_ptr<platform::SoundPlayer> player)
    : QObject(window), Component(ComponentKind::MediaPlayer), m_player(std::move(player))
{
}

}

/*
 * Keeps the file name and both playback switches itself until the first open() creates the
 * platform's player, then passes each later setting on as well.
 */
#include "model/TMediaPlayer.h"

namespace autorun {

TMediaPlayer::TMediaPlayer(PlayerFactory createPlayer)
    : Component(ComponentKind::MediaPlayer), m_createPlayer(std::move(createPlayer))
{
}

void TMediaPlayer::setFileName(std::string_view fileName)
{
    m_fileName = fileName;
    if (m_player)
        m_player->setFileName(fileName);
}

void TMediaPlayer::setAutoRewind(bool autoRewind)
{
    m_autoRewind = autoRewind;
    if (m_player)
        m_player->setAutoRewind(autoRewind);
}

void TMediaPlayer::setLooping(bool looping)
{
    m_looping = looping;
    if (m_player)
        m_player->setLooping(looping);
}

void TMediaPlayer::open()
{
    // A new player has missed the switches set before it existed, so they are replayed once; the
    // file name is handed over at each open.
    if (!m_player) {
        m_player = m_createPlayer();
        m_player->setAutoRewind(m_autoRewind);
        m_player->setLooping(m_looping);
    }
    m_player->setFileName(m_fileName);
    m_player->open();
}

void TMediaPlayer::play()
{
    // Before the first open() the request is dropped, not remembered.
    if (m_player)
        m_player->play();
}

void TMediaPlayer::stop()
{
    if (m_player)
        m_player->stop();
}

}

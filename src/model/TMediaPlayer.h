#pragma once

#include "model/Component.h"
#include "toolkit/SoundPlayer.h"

#include <functional>
#include <memory>

namespace autorun {

// A multimedia player of the window (`MediaPlayer1` for the music, `m_klik` for clicks).
// The platform's player, and with it the audio device, is created only when a file is first
// opened: a menu without sound never opens the device, and start-up does not wait for it.
class TMediaPlayer : public Component, private SoundPlayer {
public:
    using PlayerFactory = std::function<std::unique_ptr<SoundPlayer>()>;

    explicit TMediaPlayer(PlayerFactory createPlayer);

    SoundPlayer& player() { return *this; }
    // The platform's player once a file was opened; null before.
    SoundPlayer* loadedPlayer() { return m_player.get(); }

private:
    void setFileName(std::string_view fileName) override;
    const std::string& fileName() const override { return m_fileName; }
    void setAutoRewind(bool autoRewind) override;
    void setLooping(bool looping) override;
    void open() override;
    void play() override;
    void stop() override;

    PlayerFactory m_createPlayer;
    std::unique_ptr<SoundPlayer> m_player;
    std::string m_fileName;
    bool m_autoRewind { false };
    bool m_looping { false };
};

}

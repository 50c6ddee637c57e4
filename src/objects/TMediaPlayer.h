#pragma once

#include "objects/Component.h"
#include "platform/SoundPlayer.h"

#include <QObject>

#include <functional>
#include <memory>

namespace autorun {

// A multimedia player of the window (`MediaPlayer1` for the music, `m_klik` for clicks).
// The platform's player, and with it the audio device, is created only when a file is first
// opened: a menu without sound never opens the device, and start-up does not wait for it.
class TMediaPlayer : public QObject, public Component, private platform::SoundPlayer {
    Q_OBJECT
public:
    using PlayerFactory = std::function<std::unique_ptr<platform::SoundPlayer>()>;

    TMediaPlayer(QObject* window, PlayerFactory createPlayer);

    QObject& object() override { return *this; }
    platform::SoundPlayer& player() { return *this; }
    // The platform's player once a file was opened; null before.
    platform::SoundPlayer* loadedPlayer() { return m_player.get(); }

private:
    void setFileName(std::string_view fileName) override;
    const std::string& fileName() const override { return m_fileName; }
    void setAutoRewind(bool autoRewind) override;
    void setLooping(bool looping) override;
    void open() override;
    void play() override;
    void stop() override;

    PlayerFactory m_createPlayer;
    std::unique_ptr<platform::SoundPlayer> m_player;
    std::string m_fileName;
    bool m_autoRewind { false };
    bool m_looping { false };
};

// An auxiliary component whose class has no behaviour here: the prototype speed button
// `SpeedButton1`, of another button class than the menu's buttons.
class TAuxiliaryComponent : public QObject, public Component {
    Q_OBJECT
public:
    TAuxiliaryComponent(QObject* window, ComponentKind kind) : QObject(window), Component(kind) { }
    QObject& object() override { return *this; }
};

}

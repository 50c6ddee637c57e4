#pragma once

#include "objects/Component.h"
#include "platform/SoundPlayer.h"

#include <QObject>

#include <memory>

namespace autorun {

// A multimedia player of the window (`MediaPlayer1` for the music, `m_klik` for clicks).
class TMediaPlayer : public QObject, public Component {
    Q_OBJECT
public:
    TMediaPlayer(QObject* window, std::unique_ptr<platform::SoundPlayer> player);

    QObject& object() override { return *this; }
    platform::SoundPlayer& player() { return *m_player; }

private:
    std::unique_ptr<platform::SoundPlayer> m_player;
};

// An auxiliary component whose class has no behaviour here (the prototype speed button, and
// the picture and editor prototypes until their kinds take them over).
class TAuxiliaryComponent : public QObject, public Component {
    Q_OBJECT
public:
    TAuxiliaryComponent(QObject* window, ComponentKind kind) : QObject(window), Component(kind) { }
    QObject& object() override { return *this; }
};

}

#pragma once

#include "model/Component.h"
#include "package/TStreamDirector.h"

namespace autorun {

// `sd`: the package container as a component of the window.
class TStreamDirectorComponent final : public Component {
public:
    TStreamDirectorComponent() : Component(ComponentKind::StreamDirector) { }
    TStreamDirector& director() { return m_director; }

private:
    TStreamDirector m_director;
};

// An auxiliary component whose class has no behaviour here: the prototype speed button
// `SpeedButton1`, of another button class than the menu's buttons.
class TAuxiliaryComponent final : public Component {
public:
    explicit TAuxiliaryComponent(ComponentKind kind) : Component(kind) { }
};

}

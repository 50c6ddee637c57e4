#pragma once

#include "model/Component.h"
#include "package/TStreamDirector.h"

#include <string_view>

namespace autorun {

// The names of the window's own hidden components, in their order (TForm1). They take part
// in the name space: a menu object of one of these names cannot be made.
inline constexpr std::string_view auxiliaryComponentNames[] = {
    "Label1", "kar", "Sh", "SpeedButton1", "m_klik", "MediaPlayer1",
    "RichEdit1", "memo_cif", "memo_numb", "memo_chars", "Timer1", "sd",
};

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

#pragma once

namespace autorun {

// What a component of the main window is. The six object kinds first, in the order of the
// read-outs; then the auxiliary kinds that are never menu objects.
enum class ComponentKind {
    Button, // TLbSpeedButton
    Label, // TLabel
    Picture, // TImage
    Shape, // TShape
    Memo, // TRichEdit
    Timer, // TTimer
    SpeedButton, // the prototype of the buttons' click handler, another class
    MediaPlayer,
    StreamDirector,
};

inline constexpr int auxiliaryTag = 13;

// The kinds a script can address by name and whose properties it reads and assigns: the six
// object kinds, not the prototype speed button, the media players or the container.
constexpr bool isObjectKind(ComponentKind kind)
{
    switch (kind) {
    case ComponentKind::Button:
    case ComponentKind::Label:
    case ComponentKind::Picture:
    case ComponentKind::Shape:
    case ComponentKind::Memo:
    case ComponentKind::Timer:
        return true;
    default:
        return false;
    }
}

}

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

}

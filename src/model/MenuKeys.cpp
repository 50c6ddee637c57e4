/*
 * Hands out, as spans, the key lists, property suffixes and method names that the window, the
 * object kinds and the window's properties hold themselves, so that no second copy has to be kept
 * in step.
 */
#include "model/MenuKeys.h"

#include "model/TForm1.h"
#include "model/TImage.h"
#include "model/TLabel.h"
#include "model/TLbSpeedButton.h"
#include "model/TRichEdit.h"
#include "model/TShape.h"
#include "model/TTimer.h"
#include "model/WindowProperties.h"

#include <array>

namespace autorun::menukeys {

std::span<const Key> mainKeys() { return TForm1::mainKeyList(); }

std::span<const Key> optionsKeys() { return buttonOptionsKeys(); }

std::span<const std::string_view> shapeWords() { return autorun::shapeWords(); }

std::span<const Kind> kinds()
{
    // Built at the first call and kept until the program ends, so the returned span stays valid. A
    // row only views the kind's lists, which must live as long.
    static const std::array<Kind, 6> all = { {
        { "label", labelKeys(), TLabel::assignableSuffixes(), TLabel::methodNames() },
        { "button", buttonKeys(), TLbSpeedButton::assignableSuffixes(), TLbSpeedButton::methodNames() },
        { "memo", memoKeys(), TRichEdit::assignableSuffixes(), TRichEdit::methodNames() },
        { "picture", pictureKeys(), TImage::assignableSuffixes(), TImage::methodNames() },
        { "shape", shapeKeys(), TShape::assignableSuffixes(), TShape::methodNames() },
        { "timer", timerKeys(), TTimer::assignableSuffixes(), TTimer::methodNames() },
    } };
    return all;
}

std::span<const std::string_view> formProperties() { return windowPropertyNames(); }

}

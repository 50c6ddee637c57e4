#pragma once

#include "toolkit/ControlPeer.h"
#include "toolkit/Geometry.h"
#include "toolkit/ImagePeer.h"
#include "toolkit/MemoPeer.h"
#include "toolkit/MenuFont.h"
#include "toolkit/PictureData.h"
#include "toolkit/TimerPeer.h"
#include "toolkit/WindowPeer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace autorun {

// The object kinds whose state a peer draws from (declared by the model).
class TImage;
class TLabel;
class TLbSpeedButton;
class TRichEdit;
class TShape;

// What the object model asks of a toolkit: the window and its controls, timers, text
// measurement, pictures, and the machine the program runs on. Message boxes, the shell and
// the sound players come from the program's environment, so tests can replace them.
class Toolkit {
public:
    virtual ~Toolkit() = default;

    // The one main window; every control is made on it.
    virtual std::unique_ptr<WindowPeer> createWindow(WindowEvents& events) = 0;
    virtual std::unique_ptr<ControlPeer> createButton(WindowPeer& window, TLbSpeedButton& button) = 0;
    virtual std::unique_ptr<ControlPeer> createLabel(WindowPeer& window, TLabel& label) = 0;
    virtual std::unique_ptr<ImagePeer> createImage(WindowPeer& window, TImage& image) = 0;
    virtual std::unique_ptr<ControlPeer> createShape(WindowPeer& window, TShape& shape) = 0;
    virtual std::unique_ptr<MemoPeer> createMemo(WindowPeer& window, TRichEdit& memo) = 0;
    virtual std::unique_ptr<TimerPeer> createTimer(std::function<void()> onTimeout) = 0;

    // A caption as a label draws it ("&" underlines the next character and is not drawn):
    // its extent on one line, or as a block broken into lines no wider than `wrapWidth`.
    virtual Size measureCaption(WindowPeer& window, const MenuFont& font, std::string_view caption,
        std::optional<int> wrapWidth) = 0;

    // The picture loader: the decoder follows the extension, its letter case ignored. Raises
    // "Unknown picture file extension (.%s)", "Cannot open file \"%s\". %s" and the decoder's
    // own error for a damaged file.
    virtual std::shared_ptr<const PictureData> loadPicture(std::string_view menuPath) = 0;
    // As loadPicture, but a path that names no existing file gives null.
    virtual std::shared_ptr<const PictureData> loadPictureIfExists(std::string_view menuPath) = 0;
    // A button's glyph: nothing when no file exists at the path, null for an extension the
    // glyphs do not know, the still picture otherwise.
    virtual std::optional<std::shared_ptr<const PictureData>> loadGlyph(std::string_view menuPath) = 0;
    // From now on, the decoders that the toolkit runs in a child process, where it can stop
    // them, share this much time in all, and fail as damaged files once it is spent; none
    // lifts it. A toolkit without such decoders has nothing to do.
    virtual void setIsolatedDecodeAllowance(std::optional<std::chrono::milliseconds> allowance) { (void)allowance; }

    virtual Size screenSize() const = 0;
    virtual Point pointerPosition() const = 0;
    // The system's long time and short date formats, as $time$ and $date$ give them.
    virtual std::string currentTime() const = 0;
    virtual std::string currentDate() const = 0;

    // Delivers the events that are waiting, once.
    virtual void processPendingEvents() = 0;
    // Runs `task` from the event loop, after the event being handled.
    virtual void post(std::function<void()> task) = 0;
};

}

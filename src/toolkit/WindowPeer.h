#pragma once

#include "toolkit/Geometry.h"
#include "toolkit/MenuFont.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace autorun {

class ControlPeer;

// Whether the focused control shows its ring: only once the keyboard is in use.
enum class FocusRing { Hidden, Shown };

// The keys that work the window without a pointer.
enum class WindowKey { Tab, BackTab, Return, Space, Escape };

// What the window's user does, as the model hears it.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // The pointer moved over the window's own client area (not over a control).
    virtual void windowMouseMoved(int x, int y) = 0;
    // A character key (one Windows-1251 byte) that no control took; true when it was used.
    virtual bool windowKeyTyped(char key) = 0;
    // One of the keys that work the window, pressed where no control used it (a memo keeps
    // its Return and Space); true when it was used.
    virtual bool windowKeyPressed(WindowKey key) = 0;
    // The user put the input focus on a control (clicked into a memo).
    virtual void windowControlFocused(ControlPeer& control) = 0;
    // The user closes the window.
    virtual void windowClosing() = 0;
};

// The frames a menu can give its window ("window" key of [main]); none of them lets the user
// resize it.
enum class FrameStyle {
    Single = 0, // the title bar with the system menu and the minimise button
    Dialog = 1,
    None = 2,
    ToolWindow = 3,
};

// The main window as the toolkit shows it.
class WindowPeer {
public:
    virtual ~WindowPeer() = default;

    // The outer frame, title bar included, on the screen: what "form.x" ... "form.h" give.
    virtual Rect outerGeometry() const = 0;
    virtual Size clientSize() const = 0;
    virtual void setOuterSize(int width, int height) = 0;
    virtual void moveTo(int left, int top) = 0;
    virtual void setFrameStyle(FrameStyle style) = 0;

    virtual void setTitle(std::string_view title) = 0;
    virtual std::string title() const = 0;
    virtual void setColor(int32_t menuColor) = 0;
    // 0 (invisible) to 255 (opaque).
    virtual void setAlpha(int alpha) = 0;
    // The window's font, which the controls take what the menu cannot set from.
    virtual void setFont(const MenuFont& font) = 0;
    virtual void setCursor(int16_t number) = 0;
    // With a key, the pixels of that menu colour become holes that show and take what lies
    // behind the window; recomputed now and whenever updateColorKey is called.
    virtual void setColorKey(std::optional<int32_t> menuColor) = 0;
    virtual void updateColorKey() = 0;

    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual void showMinimized() = 0;
    // Gives the input focus to the control and draws the focus ring around it (when shown);
    // null takes the ring away and leaves the input focus where it is. A ring follows its
    // control's moves.
    virtual void showFocus(ControlPeer* control, FocusRing ring) = 0;
    // Paints now, synchronously, what the controls marked since the last paint, and nothing
    // when nothing is marked. False when the window paints nothing because it is not shown
    // yet. How often is the model's (FramePacer).
    virtual bool paintChanges() = 0;
};

}

#pragma once

#include "toolkit/WindowPeer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace autorun {

class Component;
class ComponentRegistry;
class TControl;
class TVirtualIniFile;

// Which objects the keyboard reaches and which one holds the focus: the objects that do
// something when clicked (buttons; labels and pictures whose section has a script; memos that
// take input), shown and enabled, in the menu's object order. The focus is kept as an object
// number, so a menu switch keeps it on the object of the same number when the new menu has
// one the keys reach. The window moves the input focus and draws the ring where it is told;
// the ring shows only once the keyboard is in use, so a pointer's user sees the menu as ever.
class KeyboardFocus {
public:
    enum class Step { Next, Previous };

    KeyboardFocus(const ComponentRegistry& components, WindowPeer& window);

    // Whether the keys reach this object.
    static bool takesFocus(const Component& component);
    // The objects the keys reach, by object number (the order of the menu's sections).
    std::vector<TControl*> chain() const;

    // The object that holds the focus, or null when none does.
    TControl* focused() const;
    std::optional<int32_t> focusedNumber() const { return m_number; }
    bool ringShown() const { return m_ring == FocusRing::Shown; }
    // Tab and Shift+Tab: the next or the previous object, wrapping at either end.
    void step(Step direction);
    // A key worked the window: the ring shows from now on.
    void keyboardUsed();
    // A menu was applied: marks which objects have a script, then keeps the focus on the same
    // object number if the keys reach it, else gives it to the first object they reach.
    void restore(const TVirtualIniFile& menu);
    // After a script ran: an object that the keys no longer reach (hidden, disabled, freed)
    // gives the focus to the first object they reach; otherwise nothing changes.
    void settle();
    // The user put the input focus on this object (a click into a memo).
    void follow(TControl& control);

private:
    void focus(TControl* control);

    const ComponentRegistry& m_components;
    WindowPeer& m_window;
    std::optional<int32_t> m_number;
    FocusRing m_ring { FocusRing::Hidden };
};

// What the keyboard's Return and Space, and a screen reader's default action, do to an
// object: what the pointer's click does (a memo takes its keys itself).
void clickAsPointer(TControl& control);

// What a screen reader is told of an object: clickable objects are push buttons named by
// their caption (a picture by its "alt"), a label is static text, a memo an editable or a
// read-only document. Names in Windows-1251, without the caption's "&".
struct AccessibleDescription {
    enum class Role { PushButton, StaticText, Graphic, EditableText, ReadOnlyText, None };
    Role role { Role::None };
    std::string name;
};
AccessibleDescription describeForScreenReaders(const TControl& control);

}

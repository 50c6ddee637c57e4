/*
 * Builds table rows that tie a property suffix to a getter and a setter for any type with the
 * matching accessors. Getters turn the object's state into menu text, and setters turn assigned
 * text back into a call on the object. Rows that own only part of a setting, such as one
 * coordinate or one font attribute, read the current whole, alter their part and hand it all back.
 */
#pragma once

#include "model/AssignedValue.h"
#include "model/MenuText.h"
#include "model/PropertyTable.h"
#include "toolkit/MenuFont.h"

#include <string>
#include <string_view>

namespace autorun {

// The property rows that several kinds share, built once; each kind lists them in its own
// order. A setter converts the value before it touches the object.
namespace rows {

// An object at (3, 40) assigned "10+5" here gets move(15, 40).
template<class T>
constexpr Property<T> x()
{
    return { ".x", [](const T& c) { return menuInteger(c.x()); },
        [](T& c, std::string_view v) { c.move(assignedInteger(v), c.y()); } };
}

template<class T>
constexpr Property<T> y()
{
    return { ".y", [](const T& c) { return menuInteger(c.y()); },
        [](T& c, std::string_view v) { c.move(c.x(), assignedInteger(v)); } };
}

template<class T>
constexpr Property<T> w()
{
    return { ".w", [](const T& c) { return menuInteger(c.width()); },
        [](T& c, std::string_view v) { c.resize(assignedInteger(v), c.height()); } };
}

template<class T>
constexpr Property<T> h()
{
    return { ".h", [](const T& c) { return menuInteger(c.height()); },
        [](T& c, std::string_view v) { c.resize(c.width(), assignedInteger(v)); } };
}

// For a Component the setter ends in the registry's setName, so a refused name raises from the
// assignment; once the component has left the registry, assigning does nothing.
template<class T>
constexpr Property<T> name()
{
    return { ".name", [](const T& c) { return c.name(); }, [](T& c, std::string_view v) { c.rename(v); } };
}

template<class T>
constexpr Property<T> visible()
{
    return { ".visible", [](const T& c) { return menuBoolean(c.isVisible()); },
        [](T& c, std::string_view v) { c.setVisible(assignedBoolean(v)); } };
}

template<class T>
constexpr Property<T> enabled()
{
    return { ".enabled", [](const T& c) { return menuBoolean(c.isEnabled()); },
        [](T& c, std::string_view v) { c.setEnabled(assignedBoolean(v)); } };
}

// The hint, which the menus call the object's group.
template<class T>
constexpr Property<T> group()
{
    return { ".group", [](const T& c) { return c.hint(); }, [](T& c, std::string_view v) { c.setHint(std::string(v)); } };
}

// Assigned only, for the kinds whose hint is not among the read-outs.
template<class T>
constexpr Property<T> groupAssignedOnly()
{
    return { ".group", nullptr, [](T& c, std::string_view v) { c.setHint(std::string(v)); } };
}

// ".length": the caption's or text's length in bytes.
template<class T>
constexpr Property<T> length()
{
    return { ".length", [](const T& c) { return menuInteger(static_cast<int64_t>(c.caption().size())); } };
}

// Works on a copy and hands it back in one setMenuFont call, so the control learns of the change,
// and an error raised by change leaves its font as it was. Since change is a plain function
// pointer, the lambdas passed in cannot capture, which is why the value travels as an argument.
template<class T>
void changeFont(T& control, void (*change)(MenuFont&, std::string_view), std::string_view value)
{
    MenuFont font = control.menuFont();
    change(font, value);
    control.setMenuFont(font);
}

template<class T>
constexpr Property<T> fontName()
{
    // The name is taken as it comes, with no conversion that could raise.
    return { ".font.name", [](const T& c) { return c.menuFont().name; },
        [](T& c, std::string_view v) { changeFont(c, [](MenuFont& f, std::string_view s) { f.name = s; }, v); } };
}

template<class T>
constexpr Property<T> fontSize()
{
    return { ".font.size", [](const T& c) { return menuInteger(c.menuFont().size); },
        [](T& c, std::string_view v) {
            // The conversion runs inside the callback, yet still ahead of setMenuFont, so text
            // that is no integer leaves the control alone.
            changeFont(c, [](MenuFont& f, std::string_view s) { f.size = assignedInteger(s); }, v);
        } };
}

template<class T>
constexpr Property<T> fontColor()
{
    return { ".font.color", [](const T& c) { return menuInteger(c.menuFont().color); },
        [](T& c, std::string_view v) {
            // Red is the low byte of a plain colour: 255 is pure red and 16711680 pure blue.
            changeFont(c, [](MenuFont& f, std::string_view s) { f.color = assignedInteger(s); }, v);
        } };
}

}

}

/*
 * Setter templates that turn a script's text value into a call on the control. Each matches the
 * setter signature of a property table row, so a kind can list it directly or wrap it in a lambda
 * with extra steps. A control needs only the members its chosen setters call.
 */
#pragma once

#include "objects/AssignedValue.h"
#include "objects/MenuFont.h"

#include <string>
#include <string_view>

namespace autorun {

// The assignments that several kinds share, as setters of the kinds' property tables. Each
// converts the value before it touches the object.
namespace setters {

// The control moves by both coordinates at once, so the current y is passed back unchanged.
template<class T>
void left(T& control, std::string_view value) { control.move(assignedInteger(value), control.y()); }

template<class T>
void top(T& control, std::string_view value) { control.move(control.x(), assignedInteger(value)); }

template<class T>
void width(T& control, std::string_view value) { control.resize(assignedInteger(value), control.height()); }

// A control of 80 by 20 given "30" becomes 80 by 30.
template<class T>
void height(T& control, std::string_view value) { control.resize(control.width(), assignedInteger(value)); }

// Changes one field in a copy and hands the whole font back, so the control can refresh whatever
// it derives from it.
template<class T>
void fontSize(T& control, std::string_view value)
{
    MenuFont font = control.menuFont();
    font.size = assignedInteger(value);
    control.setMenuFont(font);
}

template<class T>
void fontColor(T& control, std::string_view value)
{
    MenuFont font = control.menuFont();
    font.color = assignedInteger(value);
    control.setMenuFont(font);
}

template<class T>
void fontName(T& control, std::string_view value)
{
    MenuFont font = control.menuFont();
    font.name = value;
    control.setMenuFont(font);
}

template<class T>
void hint(T& component, std::string_view value) { component.setHint(std::string(value)); }

template<class T>
void name(T& component, std::string_view value) { component.rename(value); }

template<class T>
void visible(T& control, std::string_view value) { control.setVisible(assignedBoolean(value)); }

template<class T>
void enabled(T& component, std::string_view value) { component.setEnabled(assignedBoolean(value)); }

}

}

#pragma once

#include "model/MethodTable.h"
#include "model/ObjectMethodContext.h"
#include "model/TControl.h"

namespace autorun {

// The methods that every visual kind shares, as rows of the kinds' method tables.
namespace controlMethods {

template<class T>
constexpr Method<T> repaint(std::string_view name) { return { name, [](T& c, ObjectMethodContext&) { c.repaint(); } }; }

template<class T>
constexpr Method<T> toFront() { return { "tofront", [](T& c, ObjectMethodContext&) { c.bringToFront(); } }; }

template<class T>
constexpr Method<T> toBack() { return { "toback", [](T& c, ObjectMethodContext&) { c.sendToBack(); } }; }

template<class T>
constexpr Method<T> show() { return { "show", [](T& c, ObjectMethodContext&) { c.show(); } }; }

template<class T>
constexpr Method<T> hide() { return { "hide", [](T& c, ObjectMethodContext&) { c.hide(); } }; }

// Somewhere within the window's outer size, which may leave the control partly outside the
// client area: menus use it for a bouncing toy, not for layout.
template<class T>
constexpr Method<T> jump()
{
    return { "jump", [](T& c, ObjectMethodContext& context) {
        const int32_t left = context.random(context.windowOuterWidth());
        const int32_t top = context.random(context.windowOuterHeight());
        c.move(left, top);
    } };
}

}

}

#pragma once

#include "objects/MethodTable.h"
#include "objects/ObjectMethodContext.h"
#include "objects/Stacking.h"

#include <QWidget>

namespace autorun {

// The methods that every visual kind shares, as rows of the kinds' method tables.
namespace controlMethods {

template<class T>
void repaint(T& control, ObjectMethodContext&) { control.repaint(); }

template<class T>
void toFront(T& control, ObjectMethodContext&) { bringToFront(control); }

template<class T>
void toBack(T& control, ObjectMethodContext&) { sendToBack(control); }

template<class T>
void show(T& control, ObjectMethodContext&) { control.show(); }

template<class T>
void hide(T& control, ObjectMethodContext&) { control.hide(); }

// Somewhere within the window's outer size, which may leave the control partly outside the
// client area: menus use it for a bouncing toy, not for layout.
template<class T>
void jump(T& control, ObjectMethodContext& context)
{
    const int32_t left = context.random(context.windowOuterWidth());
    const int32_t top = context.random(context.windowOuterHeight());
    control.move(left, top);
}

}

}

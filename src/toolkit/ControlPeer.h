#pragma once

#include "toolkit/Geometry.h"

#include <cstdint>

namespace autorun {

// A control of the window as the toolkit shows it. The model keeps the control's state and
// tells its peer each change; the peer draws from the model's state and reports the user's
// input back to the model. The model owns the peer.
class ControlPeer {
public:
    virtual ~ControlPeer() = default;

    virtual void setGeometry(const Rect& bounds) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setEnabled(bool enabled) = 0;
    // A cursor number of the menus (0: the window's own, -21: the pointing hand, ...).
    virtual void setCursor(int16_t number) = 0;
    // The control's look changed: draw it anew with the next paint.
    virtual void update() = 0;
    // Draw it now.
    virtual void repaint() = 0;

    // The stacking order among the window's controls; the model decides it (memos above the
    // graphic controls) and the peer follows.
    virtual void raise() = 0;
    virtual void lower() = 0;
    virtual void stackUnder(ControlPeer& above) = 0;
};

}

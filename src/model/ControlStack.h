#pragma once

#include <vector>

namespace autorun {

class TControl;

// The stacking order of the window's controls, bottom first, which the toolkit's controls
// follow. Memos are windows of their own on the platform and so always lie above the
// graphic controls (labels, buttons, pictures, shapes), whatever the order of creation.
class ControlStack {
public:
    // A new control starts on top, as a new window does.
    void push(TControl& control);
    void remove(TControl& control);
    // Forgets the order when the window and all its controls go at once, so that they leave
    // it without a search each.
    void clear() { m_order.clear(); }

    // A new graphic control goes to the top of the graphic controls, just under the lowest
    // memo object.
    void placeBelowMemos(TControl& control);
    // "tofront" and "toback" within the control's layer: a memo moves among the memos, a
    // graphic control among the graphic controls, so memos stay above.
    void bringToFront(TControl& control);
    void sendToBack(TControl& control);

    const std::vector<TControl*>& bottomToTop() const { return m_order; }

private:
    void raise(TControl& control);
    void lower(TControl& control);
    void stackUnder(TControl& control, TControl& above);

    std::vector<TControl*> m_order;
};

}

#include "model/ControlStack.h"

#include "model/TControl.h"

#include <algorithm>

namespace autorun {

namespace {

bool isMemoObject(const TControl& control) { return control.kind() == ComponentKind::Memo && !control.isAuxiliary(); }

}

void ControlStack::push(TControl& control) { m_order.push_back(&control); }

void ControlStack::remove(TControl& control) { std::erase(m_order, &control); }

void ControlStack::raise(TControl& control)
{
    remove(control);
    m_order.push_back(&control);
    control.peer().raise();
}

void ControlStack::lower(TControl& control)
{
    remove(control);
    m_order.insert(m_order.begin(), &control);
    control.peer().lower();
}

void ControlStack::stackUnder(TControl& control, TControl& above)
{
    remove(control);
    m_order.insert(std::find(m_order.begin(), m_order.end(), &above), &control);
    control.peer().stackUnder(above.peer());
}

void ControlStack::placeBelowMemos(TControl& control)
{
    // The memo objects form the top of the order, so the walk from the top ends at the first
    // graphic control instead of visiting every object. The hidden auxiliary controls lie at
    // the bottom and do not count.
    TControl* lowestMemo = nullptr;
    for (auto other = m_order.crbegin(); other != m_order.crend(); ++other) {
        if (*other == &control || (*other)->isAuxiliary())
            continue;
        if (!isMemoObject(**other))
            break;
        lowestMemo = *other;
    }
    if (lowestMemo)
        stackUnder(control, *lowestMemo);
}

void ControlStack::bringToFront(TControl& control)
{
    raise(control);
    if (!isMemoObject(control))
        placeBelowMemos(control);
}

void ControlStack::sendToBack(TControl& control)
{
    if (!isMemoObject(control)) {
        lower(control);
        return;
    }
    for (TControl* other : m_order) {
        if (other != &control && isMemoObject(*other)) {
            stackUnder(control, *other);
            return;
        }
    }
}

}

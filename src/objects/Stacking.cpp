#include "objects/Stacking.h"

#include "objects/MemoComponent.h"

#include <QWidget>

namespace autorun {

void placeBelowMemos(QWidget& window, QWidget& control)
{
    // The memo objects form the top of the window's children, so the walk from the top ends
    // at the first graphic control instead of visiting every object. The hidden auxiliary
    // editors lie at the bottom and do not count.
    const QObjectList& children = window.children();
    QWidget* lowestMemo = nullptr;
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (*child == &control || !(*child)->isWidgetType())
            continue;
        auto* memo = qobject_cast<MemoComponent*>(*child);
        if (memo && memo->isAuxiliary())
            continue;
        if (!memo) {
            if (const auto* component = dynamic_cast<const Component*>(*child); component && component->isAuxiliary())
                continue;
            break;
        }
        lowestMemo = memo;
    }
    if (lowestMemo)
        control.stackUnder(lowestMemo);
}

}

namespace autorun {

namespace {

bool isMemoObject(const QObject* object)
{
    const auto* memo = qobject_cast<const MemoComponent*>(object);
    return memo && !memo->isAuxiliary();
}

}

void bringToFront(QWidget& control)
{
    control.raise();
    if (QWidget* window = control.parentWidget(); window && !isMemoObject(&control))
        placeBelowMemos(*window, control);
}

void sendToBack(QWidget& control)
{
    QWidget* window = control.parentWidget();
    if (!window || !isMemoObject(&control)) {
        control.lower();
        return;
    }
    for (QObject* child : window->children()) {
        if (child != &control && isMemoObject(child)) {
            control.stackUnder(static_cast<QWidget*>(child));
            return;
        }
    }
}

}

#include "qt/QtAccessible.h"

#include "model/KeyboardFocus.h"
#include "model/TControl.h"
#include "qt/QtText.h"
#include "qt/QtWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace autorun {

namespace {

using Role = AccessibleDescription::Role;

QAccessible::Role qtRoleOf(Role role)
{
    switch (role) {
    case Role::PushButton: return QAccessible::Button;
    case Role::StaticText: return QAccessible::StaticText;
    case Role::Graphic: return QAccessible::Graphic;
    case Role::EditableText:
    case Role::ReadOnlyText: return QAccessible::EditableText;
    case Role::None: break;
    }
    return QAccessible::Client;
}

class AccessibleControl final : public QAccessibleWidget {
public:
    AccessibleControl(QWidget* widget, QtDescribedControl& described)
        : QAccessibleWidget(widget, QAccessible::Client), m_described(described)
    {
    }

    QAccessible::Role role() const override { return qtRoleOf(description().role); }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return toQString(description().name);
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (description().role == Role::PushButton)
            state.focusable = true;
        return state;
    }

    QStringList actionNames() const override
    {
        if (description().role == Role::PushButton)
            return { pressAction() };
        return {};
    }

    // The click runs from the event loop: a script that waits in a message box must not hold
    // the screen reader's call.
    void doAction(const QString& name) override
    {
        if (name != pressAction() || description().role != Role::PushButton)
            return;
        QPointer<QWidget> target = widget();
        QTimer::singleShot(0, target, [target] {
            if (auto* described = dynamic_cast<QtDescribedControl*>(target.data()))
                clickAsPointer(described->describedControl());
        });
    }

private:
    AccessibleDescription description() const { return describeForScreenReaders(m_described.describedControl()); }

    QtDescribedControl& m_described;
};

QAccessibleInterface* accessibleControl(const QString&, QObject* object)
{
    // The menu window is a frame named by its caption, a screen reader's first stop.
    if (auto* window = qobject_cast<QtWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    auto* widget = qobject_cast<QWidget*>(object);
    auto* described = dynamic_cast<QtDescribedControl*>(object);
    if (!widget || !described)
        return nullptr;
    return new AccessibleControl(widget, *described);
}

}

void installAccessibleControls()
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleControl);
        return true;
    }();
    (void)installed;
}

}

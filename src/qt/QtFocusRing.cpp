#include "qt/QtFocusRing.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

namespace autorun {

namespace {

// The ring's two lines lie this far outside the control, one pixel apart from it.
constexpr int ringMargin = 3;

void drawDottedFrame(QPainter& painter, const QRect& frame, const QColor& ground, const QColor& dots)
{
    painter.setPen(QPen(ground, 1, Qt::SolidLine));
    painter.drawRect(frame);
    QPen dotted(dots, 1, Qt::CustomDashLine);
    dotted.setDashPattern({ 2, 2 });
    painter.setPen(dotted);
    painter.drawRect(frame);
}

}

QtFocusRing::QtFocusRing(QWidget* window) : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void QtFocusRing::follow(QWidget* control)
{
    if (m_control != control) {
        if (m_control)
            m_control->removeEventFilter(this);
        m_control = control;
        if (m_control)
            m_control->installEventFilter(this);
    }
    place();
}

void QtFocusRing::place()
{
    if (!m_control || !m_control->isVisibleTo(parentWidget())) {
        hide();
        return;
    }
    setGeometry(m_control->geometry().adjusted(-ringMargin, -ringMargin, ringMargin, ringMargin));
    raise();
    show();
    update();
}

bool QtFocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QtFocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    drawDottedFrame(painter, outer, Qt::white, Qt::black);
    drawDottedFrame(painter, outer.adjusted(1, 1, -1, -1), Qt::black, Qt::white);
}

}

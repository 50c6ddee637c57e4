#include "qt/FramePainter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace autorun {

FramePainter::FramePainter(QWidget& window) : m_window(window) { }

void FramePainter::paintChanges()
{
    if (m_sinceLastPaint.isValid() && m_sinceLastPaint.elapsed() < framePeriodMs)
        return;
    // A control's update() posts one update request to its window; delivering it now paints
    // the marked regions and flushes them. With nothing marked there is no request and
    // nothing is painted. Looking for the request costs a walk of the posted events, so it
    // too happens at most once per frame.
    QCoreApplication::sendPostedEvents(&m_window, QEvent::UpdateRequest);
    m_sinceLastPaint.start();
}

}

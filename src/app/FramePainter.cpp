#include "app/FramePainter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace autorun {

FramePainter::FramePainter(QWidget& window) : m_window(window)
{
    window.installEventFilter(this);
}

void FramePainter::paintChanges()
{
    if (m_sinceLastPaint.isValid() && m_sinceLastPaint.elapsed() < framePeriodMs)
        return;
    // A control's update() posts one update request to its window; delivering it now paints
    // the marked regions and flushes them. With nothing marked there is no request, and the
    // frame stays open for the next line that changes something.
    m_painted = false;
    QCoreApplication::sendPostedEvents(&m_window, QEvent::UpdateRequest);
    if (m_painted)
        m_sinceLastPaint.start();
}

bool FramePainter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && event->type() == QEvent::UpdateRequest)
        m_painted = true;
    return false;
}

}

/*
 * Runs a stored callback from a Qt timer; the single-shot mode is set before each start, so
 * restarting may change it.
 */
#include "qt/QtTimer.h"

namespace autorun {

QtTimer::QtTimer(std::function<void()> onTimeout) : m_onTimeout(std::move(onTimeout))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { m_onTimeout(); });
}

void QtTimer::start(int milliseconds, Repeat repeat)
{
    m_timer.setSingleShot(repeat == Repeat::Once);
    m_timer.start(milliseconds);
}

}

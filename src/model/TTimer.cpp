#include "model/TTimer.h"

#include "model/MenuText.h"
#include "model/MethodTable.h"
#include "model/CommonRows.h"
#include "toolkit/Toolkit.h"
#include "model/PropertyTable.h"

#include <limits>

#include <vector>

namespace autorun {

namespace {

// Intervals are unsigned: a negative value wraps round as the platform's does, and a product
// beyond 32 bits keeps its low bits.
void setIntervalIn(TTimer& timer, std::string_view value, uint32_t unit)
{
    timer.setInterval(static_cast<uint32_t>(assignedInteger(value)) * unit);
}

constexpr Property<TTimer> timerRows[] = {
    { ".interval.sek", [](const TTimer& t) { return menuInteger(t.interval() / 1000); },
        [](TTimer& t, std::string_view v) { setIntervalIn(t, v, 1000); } },
    { ".interval.min", [](const TTimer& t) { return menuInteger(t.interval() / 60000); },
        [](TTimer& t, std::string_view v) { setIntervalIn(t, v, 60000); } },
    { ".interval", [](const TTimer& t) { return menuInteger(t.interval()); },
        [](TTimer& t, std::string_view v) { setIntervalIn(t, v, 1); } },
    rows::enabled<TTimer>(),
    rows::name<TTimer>(),
};
constexpr auto timerProperties = makePropertyTable(timerRows);

constexpr Method<TTimer> timerMethods[] = {
    { "interval.min", [](TTimer& t, ObjectMethodContext&) { t.setInterval(1); } },
};

constexpr uint32_t longestStep = static_cast<uint32_t>(std::numeric_limits<int>::max());

}

TTimer::TTimer(Toolkit& toolkit) : TabledKind(ComponentKind::Timer), m_timer(toolkit.createTimer([this] { handleTimeout(); }))
{
}

const KindTables<TTimer>& TTimer::tables()
{
    static const KindTables<TTimer> bound = bindTables<timerProperties, timerMethods>();
    return bound;
}

void TTimer::retire()
{
    m_enabled = false;
    m_timer->stop();
}

// Only a change restarts the countdown: a script that keeps assigning the value a timer
// already has (from a faster timer, say) must not keep it from ever ticking.
void TTimer::setInterval(uint32_t milliseconds)
{
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    restart();
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void TTimer::setOnTimer(std::function<void(TTimer&)> handler)
{
    m_onTimer = std::move(handler);
    restart();
}

void TTimer::restart()
{
    m_timer->stop();
    if (!m_enabled || m_interval == 0 || !m_onTimer)
        return;
    m_remaining = m_interval;
    armNextStep();
}

void TTimer::armNextStep()
{
    const uint32_t step = std::min(m_remaining, longestStep);
    m_timer->start(static_cast<int>(step), m_remaining > longestStep ? TimerPeer::Repeat::Once : TimerPeer::Repeat::Always);
}

void TTimer::handleTimeout()
{
    if (m_remaining > longestStep) {
        m_remaining -= longestStep;
        armNextStep();
        return;
    }
    if (m_interval > longestStep) {
        m_remaining = m_interval;
        armNextStep();
    }
    // The handler may stop, change or retire this timer; nothing here touches it afterwards.
    if (m_onTimer)
        m_onTimer(*this);
}

}

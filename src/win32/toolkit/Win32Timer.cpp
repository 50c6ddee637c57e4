#include "win32/toolkit/Win32Timer.h"

#include <algorithm>
#include <unordered_set>

namespace autorun::win32 {

namespace {

// A WM_TIMER already queued when its countdown was killed still arrives: only a live
// countdown is called.
std::unordered_set<const Win32Timer*>& liveTimers()
{
    static std::unordered_set<const Win32Timer*> timers;
    return timers;
}

}

Win32Timer::Win32Timer(HWND messages, std::function<void()> onTimeout)
    : m_messages(messages), m_onTimeout(std::move(onTimeout))
{
    liveTimers().insert(this);
}

Win32Timer::~Win32Timer()
{
    stop();
    liveTimers().erase(this);
}

void Win32Timer::start(int milliseconds, Repeat repeat)
{
    m_interval = std::max(milliseconds, 0);
    m_repeat = repeat;
    m_due = GetTickCount64() + static_cast<uint64_t>(m_interval);
    // A new start replaces a running countdown of the same id.
    m_active = SetTimer(m_messages, id(), static_cast<UINT>(std::max(m_interval, static_cast<int>(USER_TIMER_MINIMUM))), nullptr) != 0;
}

void Win32Timer::stop()
{
    if (!m_active)
        return;
    KillTimer(m_messages, id());
    m_active = false;
}

int Win32Timer::remainingTime() const
{
    if (!m_active)
        return -1;
    const uint64_t now = GetTickCount64();
    return now >= m_due ? 0 : static_cast<int>(m_due - now);
}

void Win32Timer::fired(UINT_PTR id)
{
    auto* timer = reinterpret_cast<Win32Timer*>(id);
    if (liveTimers().contains(timer))
        timer->timeout();
}

void Win32Timer::timeout()
{
    if (!m_active)
        return;
    if (m_repeat == Repeat::Once)
        stop();
    else
        m_due = GetTickCount64() + static_cast<uint64_t>(m_interval);
    // The handler may stop, restart or delete this countdown: nothing of it is used after.
    m_onTimeout();
}

}

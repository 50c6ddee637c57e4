#pragma once

#include "model/KindTables.h"
#include "model/Component.h"
#include "toolkit/TimerPeer.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace autorun {

class Toolkit;

// A timer object: not visual. Ticks every Interval milliseconds while it is enabled, its
// interval is not 0 and a tick handler is attached. Any change restarts the countdown;
// assigning the value it already has changes nothing.
class TTimer : public TabledKind<TTimer, Component> {
public:
    explicit TTimer(Toolkit& toolkit);

    static const KindTables<TTimer>& tables();

    void retire() override;

    uint32_t interval() const { return m_interval; }
    void setInterval(uint32_t milliseconds);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // The tick handler (Timer1Timer); attaching it restarts the countdown.
    void setOnTimer(std::function<void(TTimer&)> handler);
    bool isRunning() const { return m_timer->isActive(); }
    // Milliseconds left of the countdown's current step; -1 when not running.
    int remainingTime() const { return m_timer->remainingTime(); }

private:
    void restart();
    void armNextStep();
    void handleTimeout();

    std::unique_ptr<TimerPeer> m_timer;
    uint32_t m_interval { 1000 };
    bool m_enabled { true };
    // Intervals above what a toolkit's countdown takes (int milliseconds) are counted down
    // in steps.
    uint32_t m_remaining { 0 };
    std::function<void(TTimer&)> m_onTimer;
};

}

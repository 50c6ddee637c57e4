#pragma once

#include "toolkit/TimerPeer.h"

#include <QTimer>

#include <functional>

namespace autorun {

// A countdown of Qt's event loop, precise to the millisecond as the menus' timers are.
class QtTimer final : public TimerPeer {
public:
    explicit QtTimer(std::function<void()> onTimeout);

    void start(int milliseconds, Repeat repeat) override;
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    int remainingTime() const override { return m_timer.remainingTime(); }

private:
    QTimer m_timer;
    std::function<void()> m_onTimeout;
};

}

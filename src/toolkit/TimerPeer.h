#pragma once

namespace autorun {

// A countdown of the toolkit's event loop; it calls back the handler it was made with.
class TimerPeer {
public:
    virtual ~TimerPeer() = default;
    // Starts counting `milliseconds` (up to the largest int) from now, once or repeatedly.
    enum class Repeat { Once, Always };
    virtual void start(int milliseconds, Repeat repeat) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Milliseconds left of the running countdown; -1 when it is not running.
    virtual int remainingTime() const = 0;
};

}

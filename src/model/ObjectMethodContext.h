#pragma once

#include <cstdint>
#include <string>

namespace autorun {

class TLbSpeedButton;

// What the objects' methods need of the window and the running program.
class ObjectMethodContext {
public:
    virtual ~ObjectMethodContext() = default;

    // The window's outer size, title bar and frame included ("form.w", "form.h").
    virtual int windowOuterWidth() const = 0;
    virtual int windowOuterHeight() const = 0;
    // Menu text ending in a separator.
    virtual std::string programDir() const = 0;
    // The system's long time and short date formats, as $time$ and $date$ give them.
    virtual std::string currentTime() const = 0;
    virtual std::string currentDate() const = 0;
    // A pseudo-random integer from 0 up to, not including, `bound`; 0 when bound is not
    // positive.
    virtual int32_t random(int32_t bound) = 0;
    // The button's click handling, nested in the running script: its errors travel out.
    virtual void click(TLbSpeedButton& button) = 0;
};

}

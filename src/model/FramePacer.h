#pragma once

#include <chrono>
#include <optional>

namespace autorun {

// When the window paints a script line's changes. Every executed line asks, so a loop that
// moves objects is seen moving; painting after every one of thousands of lines would make
// the loop crawl, so the changes are painted at once at most once per display frame, and
// the marks in between are left to the event loop or to the next line that may paint. What
// is painted is only what the controls marked (a property set to the value it has marks
// nothing), so a line that changed nothing paints nothing: that part is each toolkit's
// `WindowPeer::paintChanges`.
class FramePacer {
public:
    // A display frame: changes are painted at once no more often.
    static constexpr std::chrono::milliseconds framePeriod { 16 };

    // Calls `paint` unless a paint happened less than a frame ago; `paint` tells whether it
    // painted (a window not shown does not, and so leaves the frame to the next line).
    template<typename Paint>
    void paintChanges(Paint&& paint)
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_lastPaint && now - *m_lastPaint < framePeriod)
            return;
        if (paint())
            m_lastPaint = now;
    }

private:
    std::optional<std::chrono::steady_clock::time_point> m_lastPaint;
};

}

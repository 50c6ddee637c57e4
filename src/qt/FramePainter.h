#pragma once

#include <QElapsedTimer>

class QWidget;

namespace autorun {

// Shows the changes of a script line at once: the controls mark what they change (a
// property set to the value it has marks nothing), and paintChanges paints just the marked
// regions, synchronously, so a loop that moves objects is seen moving. Painting after every
// one of thousands of lines would make the loop crawl, so it paints at once at most once
// per display frame and leaves the marks in between to the event loop (or the next line's
// paint). A line that changed nothing paints nothing and sends nothing to the display.
class FramePainter {
public:
    // A display frame: changes are painted at once no more often.
    static constexpr qint64 framePeriodMs = 16;

    explicit FramePainter(QWidget& window);

    void paintChanges();

private:
    QWidget& m_window;
    QElapsedTimer m_sinceLastPaint;
};

}

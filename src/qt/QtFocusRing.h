#pragma once

#include <QPointer>
#include <QWidget>

namespace autorun {

// The ring around the control that holds the keyboard's focus: two lines of alternating
// black and white dots just outside the control, seen on any colour and on any see-through
// colour key. It lies above the controls, lets the pointer through, and follows its
// control's moves and visibility.
class QtFocusRing final : public QWidget {
public:
    explicit QtFocusRing(QWidget* window);

    // Null hides the ring.
    void follow(QWidget* control);
    QWidget* control() const { return m_control; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_control;
};

}

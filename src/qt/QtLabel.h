#pragma once

#include "qt/QtCaptionControl.h"

#include <QWidget>

namespace autorun {

class TLabel;

// Draws a label object's caption and hands a released mouse button to it.
class QtLabel final : public QtCaptionControl<QWidget, TLabel> {
public:
    QtLabel(QWidget* window, TLabel& label);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Over a label the window's own mouse-move handler does not see the pointer.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int textFlags() const;
};

}

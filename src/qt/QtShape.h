#pragma once

#include "qt/QtControl.h"

#include <QWidget>

namespace autorun {

class TShape;

// Draws a shape object's figure.
class QtShape final : public QtControl<QWidget> {
public:
    QtShape(QWidget* window, const TShape& shape);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Over a shape the window's own mouse-move handler does not see the pointer.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const TShape& m_shape;
};

}

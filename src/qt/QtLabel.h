#pragma once

#include "qt/QtControl.h"
#include "toolkit/MenuFont.h"

#include <QWidget>

namespace autorun {

class TLabel;

// Draws a label object's caption and hands a released mouse button to it.
class QtLabel final : public QtControl<QWidget> {
public:
    QtLabel(QWidget* window, TLabel& label);

    // The model marks a new font with an update, so the widget takes the font first.
    void update() override;
    void repaint() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Over a label the window's own mouse-move handler does not see the pointer.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void takeFont();
    int textFlags() const;

    TLabel& m_label;
    MenuFont m_font;
};

}

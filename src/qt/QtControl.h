#pragma once

#include "qt/QtCursors.h"
#include "toolkit/ControlPeer.h"

#include <QWidget>

namespace autorun {

// A Qt widget as the peer of a model control: what every control does with the model's
// bounds, visibility, enabled state, cursor and stacking order.
template<class Widget, class Peer = ControlPeer>
class QtControl : public Widget, public Peer {
public:
    explicit QtControl(QWidget* window) : Widget(window) { Widget::setMouseTracking(true); }

    void setGeometry(const Rect& bounds) override { Widget::setGeometry(bounds.x, bounds.y, bounds.width, bounds.height); }
    void setVisible(bool visible) override { Widget::setVisible(visible); }
    void setEnabled(bool enabled) override { Widget::setEnabled(enabled); }
    void setCursor(int16_t number) override { applyCursor(*this, number); }
    void update() override { Widget::update(); }
    void repaint() override { Widget::repaint(); }
    void raise() override { Widget::raise(); }
    void lower() override { Widget::lower(); }
    void stackUnder(ControlPeer& above) override { Widget::stackUnder(&dynamic_cast<QWidget&>(above)); }
};

}

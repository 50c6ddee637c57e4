#pragma once

#include "model/TControl.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"
#include "support/ModelFixture.h"

#include <QWidget>

namespace autorun::test {

// The model's objects on a Qt window of fixed colours; the handlers record what the
// objects fired.
class ObjectFixture : public ModelFixture<QtToolkit> {
protected:
    ObjectFixture()
    {
        window.resize(400, 300);
        QPalette shades = window.palette();
        shades.setColor(QPalette::Window, QColor(10, 20, 30));
        window.setPalette(shades);
        windowFont.name = "Verdana";
        windowFont.size = 9;
    }

    // The Qt widget that draws a control.
    static QWidget& widgetOf(const TControl& control) { return dynamic_cast<QWidget&>(control.peer()); }
    static QRect geometryOf(const TControl& control)
    {
        return { control.x(), control.y(), control.width(), control.height() };
    }

    QtWindow& window { QtToolkit::windowOf(*windowPeer) };
};

}

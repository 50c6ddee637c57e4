#pragma once

#include "qt/QtAccessible.h"
#include "qt/QtControl.h"
#include "qt/QtFont.h"
#include "toolkit/MenuFont.h"

#include <QWidget>

namespace autorun {

// A control that draws its model's caption in the model's font (labels, buttons). The model
// marks a new font with an update or a repaint, so the widget takes the font first.
template<class Widget, class Model>
class QtCaptionControl : public QtControl<Widget>, public QtDescribedControl {
public:
    QtCaptionControl(QWidget* window, Model& model) : QtControl<Widget>(window), m_model(model), m_font(model.menuFont())
    {
        Widget::setFont(toQFont(m_font, window->font()));
    }

    void update() override
    {
        takeFont();
        QtControl<Widget>::update();
    }

    void repaint() override
    {
        takeFont();
        QtControl<Widget>::repaint();
    }

    TControl& describedControl() const override { return m_model; }

protected:
    Model& m_model;

private:
    void takeFont()
    {
        if (m_font == m_model.menuFont())
            return;
        m_font = m_model.menuFont();
        Widget::setFont(toQFont(m_font, Widget::parentWidget()->font()));
    }

    MenuFont m_font;
};

}

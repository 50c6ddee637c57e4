/*
 * Paints one figure from the model's current geometry and colours, with nothing cached between
 * paints. Outline and fill are set once on the painter, then the figure's kind picks the drawing
 * call. Square and circle share the calls of rectangle and ellipse, so their equal sides must
 * already be in the figure box.
 */
#include "qt/QtShape.h"

#include "model/TShape.h"
#include "qt/QtColors.h"

#include <QMouseEvent>
#include <QPainter>

namespace autorun {

QtShape::QtShape(QWidget* window, const TShape& shape) : QtControl(window), m_shape(shape) { }

void QtShape::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void QtShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    using Figure = TShape::Figure;
    const Figure figure = m_shape.figure();
    const int penWidth = std::max(m_shape.penWidth(), 0);
    const Rect figureBox = m_shape.figureBox();
    if (figureBox.isEmpty())
        return;
    const int left = figureBox.x;
    const int top = figureBox.y;
    const int w = figureBox.width;
    const int h = figureBox.height;

    QPen pen(colorFromMenu(m_shape.penColor()));
    pen.setWidth(penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    // Qt draws a pen of width 0 as a one-pixel line, so a shape without an outline needs NoPen.
    if (penWidth == 0)
        pen.setStyle(Qt::NoPen);
    painter.setPen(pen);
    painter.setBrush(colorFromMenu(m_shape.brushColor()));
    if (figure == Figure::Ellipse || figure == Figure::Circle)
        painter.setRenderHint(QPainter::Antialiasing);

    // The figure spans [left, left + w) like the platform's drawing calls, whose right and
    // bottom edges are exclusive; Qt's outline covers one pixel more, hence the - 1.
    const QRect box(left, top, w - 1, h - 1);
    switch (figure) {
    case Figure::Rectangle:
    case Figure::Square:
        painter.drawRect(box);
        break;
    case Figure::RoundRect:
    case Figure::RoundSquare: {
        // An eighth of the shorter side: a box of 80 by 40 gets a radius of 5.
        const double radius = std::min(w, h) / 8.0;
        painter.drawRoundedRect(box, radius, radius);
        break;
    }
    case Figure::Ellipse:
    case Figure::Circle:
        painter.drawEllipse(box);
        break;
    }
}

}

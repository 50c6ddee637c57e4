#include "objects/TShape.h"

#include "objects/Colors.h"
#include "objects/Cursors.h"
#include "objects/MenuText.h"
#include "objects/PropertyTable.h"

#include <QMouseEvent>
#include <QPainter>

namespace autorun {

namespace {

constexpr Property<TShape> shapeRows[] = {
    { ".x", [](const TShape& s) { return menuInteger(s.x()); } },
    { ".y", [](const TShape& s) { return menuInteger(s.y()); } },
    { ".w", [](const TShape& s) { return menuInteger(s.width()); } },
    { ".h", [](const TShape& s) { return menuInteger(s.height()); } },
    { ".pen.size", [](const TShape& s) { return menuInteger(s.penWidth()); } },
    { ".pen.color", [](const TShape& s) { return menuInteger(s.penColor()); } },
    { ".color", [](const TShape& s) { return menuInteger(s.brushColor()); } },
    { ".name", [](const TShape& s) { return s.name(); } },
    { ".enabled", [](const TShape& s) { return menuBoolean(s.isEnabled()); } },
    { ".visible", [](const TShape& s) { return menuBoolean(!s.isHidden()); } },
};
constexpr auto shapeProperties = makePropertyTable(shapeRows);

}

TShape::TShape(QWidget* window) : QWidget(window), Component(ComponentKind::Shape), m_brushColor(clWhite)
{
    setMouseTracking(true);
}

std::span<const std::string_view> TShape::readOutSuffixes() const { return shapeProperties.suffixes; }

std::string TShape::readOut(size_t suffixIndex) const
{
    return suffixIndex < shapeProperties.rows.size() ? shapeProperties.rows[suffixIndex].get(*this) : std::string();
}

void TShape::setFigure(Figure figure) { m_figure = figure; update(); }
void TShape::setBrushColor(int32_t color) { m_brushColor = color; update(); }
void TShape::setPenColor(int32_t color) { m_penColor = color; update(); }
void TShape::setPenWidth(int32_t width) { m_penWidth = width; update(); }

void TShape::setCursorNumber(int16_t number)
{
    m_cursor = number;
    applyCursor(*this, number);
}

void TShape::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int penWidth = std::max(m_penWidth, 0);
    // The pen is drawn inside the rectangle: its centre line lies half a pen inward.
    const int inset = penWidth / 2;
    int left = inset;
    int top = inset;
    int w = width() - penWidth + 1;
    int h = height() - penWidth + 1;
    if (penWidth == 0) {
        w = width();
        h = height();
    }
    const bool square = m_figure == Figure::Square || m_figure == Figure::RoundSquare || m_figure == Figure::Circle;
    if (square) {
        const int side = std::min(w, h);
        left += (w - side) / 2;
        top += (h - side) / 2;
        w = h = side;
    }
    if (w <= 0 || h <= 0)
        return;

    QPen pen(colorFromMenu(m_penColor));
    pen.setWidth(penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    if (penWidth == 0)
        pen.setStyle(Qt::NoPen);
    painter.setPen(pen);
    painter.setBrush(colorFromMenu(m_brushColor));
    if (m_figure == Figure::Ellipse || m_figure == Figure::Circle)
        painter.setRenderHint(QPainter::Antialiasing);

    // The figure spans [left, left + w) like the platform's drawing calls, whose right and
    // bottom edges are exclusive; Qt's outline covers one pixel more, hence the - 1.
    const QRect box(left, top, w - 1, h - 1);
    switch (m_figure) {
    case Figure::Rectangle:
    case Figure::Square:
        painter.drawRect(box);
        break;
    case Figure::RoundRect:
    case Figure::RoundSquare: {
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

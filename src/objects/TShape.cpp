/*
 * Draws one of six geometric figures in a widget, with an outline and a fill colour. Property and
 * method texts are resolved through constant tables and end in setters that store a value and
 * request a repaint. paintEvent works the figure out afresh from the current size, pen width and
 * figure kind, so resizing needs no extra bookkeeping.
 */
#include "objects/TShape.h"

#include "objects/ChangedValue.h"
#include "objects/Colors.h"
#include "objects/ControlMethods.h"
#include "objects/Cursors.h"
#include "objects/MenuText.h"
#include "objects/PropertySetters.h"
#include "objects/PropertyTable.h"

#include <QMouseEvent>
#include <QPainter>

namespace autorun {

namespace {

// Pen and brush rows pass through the setters below, so an assignment that changes nothing causes
// no repaint. The figure kind has no row and is set only through setFigure.
constexpr Property<TShape> shapeRows[] = {
    { ".x", [](const TShape& s) { return menuInteger(s.x()); }, setters::left<TShape> },
    { ".y", [](const TShape& s) { return menuInteger(s.y()); }, setters::top<TShape> },
    { ".w", [](const TShape& s) { return menuInteger(s.width()); }, setters::width<TShape> },
    { ".h", [](const TShape& s) { return menuInteger(s.height()); }, setters::height<TShape> },
    { ".pen.size", [](const TShape& s) { return menuInteger(s.penWidth()); },
        [](TShape& s, std::string_view v) { s.setPenWidth(assignedInteger(v)); } },
    { ".pen.color", [](const TShape& s) { return menuInteger(s.penColor()); },
        [](TShape& s, std::string_view v) { s.setPenColor(assignedInteger(v)); } },
    { ".color", [](const TShape& s) { return menuInteger(s.brushColor()); },
        [](TShape& s, std::string_view v) { s.setBrushColor(assignedInteger(v)); } },
    { ".name", [](const TShape& s) { return s.name(); }, setters::name<TShape> },
    { ".enabled", [](const TShape& s) { return menuBoolean(s.isEnabled()); }, setters::enabled<TShape> },
    { ".visible", [](const TShape& s) { return menuBoolean(!s.isHidden()); }, setters::visible<TShape> },
    // Assigned only: the hint is not among the shape's read-outs.
    { ".group", nullptr, setters::hint<TShape> },
};
constexpr auto shapeProperties = makePropertyTable(shapeRows);

// A shape has no caption, cursor method or click: "clear" and the like do nothing.
constexpr Method<TShape> shapeMethods[] = {
    { "repaint", controlMethods::repaint<TShape> },
    { "refresh", controlMethods::repaint<TShape> },
    { "tofront", controlMethods::toFront<TShape> },
    { "toback", controlMethods::toBack<TShape> },
    { "show", controlMethods::show<TShape> },
    { "hide", controlMethods::hide<TShape> },
    { "jump", controlMethods::jump<TShape> },
};

}

// The brush colour has no default in the initialisers of this class's other members to rely on
// here, so white is set explicitly.
TShape::TShape(QWidget* window) : QWidget(window), Component(ComponentKind::Shape), m_brushColor(clWhite)
{
    setMouseTracking(true);
}

std::span<const std::string_view> TShape::readOutSuffixes() const { return shapeProperties.readOutSuffixes(); }
std::string TShape::readOut(size_t suffixIndex) const { return shapeProperties.readOut(*this, suffixIndex); }
bool TShape::assign(std::string_view suffix, std::string_view value) { return shapeProperties.assign(*this, suffix, value); }

bool TShape::callMethod(std::string_view method, ObjectMethodContext& context)
{
    return autorun::callMethod(shapeMethods, *this, method, context);
}

void TShape::setFigure(Figure figure) { if (assignChanged(m_figure, figure)) update(); }
void TShape::setBrushColor(int32_t color) { if (assignChanged(m_brushColor, color)) update(); }
void TShape::setPenColor(int32_t color) { if (assignChanged(m_penColor, color)) update(); }
void TShape::setPenWidth(int32_t width) { if (assignChanged(m_penWidth, width)) update(); }

void TShape::setCursorNumber(int16_t number)
{
    m_cursor = number;
    applyCursor(*this, number);
}

// Accepting the move keeps Qt from passing it on to the parent widget.
void TShape::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A negative width is stored unchanged and still reads back through .pen.size, but it paints
    // like 0.
    const int penWidth = std::max(m_penWidth, 0);
    // The pen is drawn inside the rectangle: its centre line lies half a pen inward.
    const int inset = penWidth / 2;
    int left = inset;
    int top = inset;
    // Example: a 100 by 50 shape with a pen of 3 has an inset of 1 and gives w = 98 and h = 48.
    // The box is then 97 by 47 at (1, 1), and the outline, one pixel thicker on each side of its
    // centre line, fills columns 0 to 99 exactly.
    int w = width() - penWidth + 1;
    int h = height() - penWidth + 1;
    if (penWidth == 0) {
        w = width();
        h = height();
    }
    const bool square = m_figure == Figure::Square || m_figure == Figure::RoundSquare || m_figure == Figure::Circle;
    // These three figures keep equal sides: the shorter side wins and the rest is split evenly.
    // With w = 98 and h = 48 the side is 48 and left moves from 1 to 26.
    if (square) {
        const int side = std::min(w, h);
        left += (w - side) / 2;
        top += (h - side) / 2;
        w = h = side;
    }
    // Reached when the pen is wider than the widget, as with a pen of 11 on a width of 10, or when
    // the widget has no area.
    if (w <= 0 || h <= 0)
        return;

    QPen pen(colorFromMenu(m_penColor));
    pen.setWidth(penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    // Qt draws a pen of width 0 as a one-pixel line, so having no outline needs the style as well.
    if (penWidth == 0)
        pen.setStyle(Qt::NoPen);
    painter.setPen(pen);
    painter.setBrush(colorFromMenu(m_brushColor));
    // Smoothing is switched on for the ellipse and circle only; rectangles, rounded ones included,
    // are drawn without it.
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
        // The corner radius follows the shorter side, after any squaring: a side of 48 gives 6.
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

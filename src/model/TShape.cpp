/*
 * Ties a drawn figure to its script properties and methods and works out where its outline runs.
 * Each setter calls update() only when assignChanged() reports a new value. figureBox() derives
 * its result afresh from the control's size, the pen width and the figure, so no stored box has to
 * be kept in step.
 */
#include "model/TShape.h"

#include "model/ChangedValue.h"
#include "model/Colors.h"
#include "model/CommonRows.h"
#include "model/ControlMethods.h"
#include "toolkit/Toolkit.h"

#include <algorithm>

#include <vector>

namespace autorun {

namespace {

// The figure itself has no row, so scripts cannot change it through this table.
constexpr Property<TShape> shapeRows[] = {
    rows::x<TShape>(),
    rows::y<TShape>(),
    rows::w<TShape>(),
    rows::h<TShape>(),
    { ".pen.size", [](const TShape& s) { return menuInteger(s.penWidth()); },
        [](TShape& s, std::string_view v) { s.setPenWidth(assignedInteger(v)); } },
    { ".pen.color", [](const TShape& s) { return menuInteger(s.penColor()); },
        [](TShape& s, std::string_view v) { s.setPenColor(assignedInteger(v)); } },
    { ".color", [](const TShape& s) { return menuInteger(s.brushColor()); },
        [](TShape& s, std::string_view v) { s.setBrushColor(assignedInteger(v)); } },
    rows::name<TShape>(),
    rows::enabled<TShape>(),
    rows::visible<TShape>(),
    rows::groupAssignedOnly<TShape>(),
};
constexpr auto shapeProperties = makePropertyTable(shapeRows);

// A shape has no caption, cursor method or click: "clear" and the like do nothing.
constexpr Method<TShape> shapeMethods[] = {
    controlMethods::repaint<TShape>("repaint"),
    controlMethods::repaint<TShape>("refresh"),
    controlMethods::toFront<TShape>(),
    controlMethods::toBack<TShape>(),
    controlMethods::show<TShape>(),
    controlMethods::hide<TShape>(),
    controlMethods::jump<TShape>(),
};

}

TShape::TShape(const ControlSite& site) : TabledKind(ComponentKind::Shape, site), m_brushColor(clWhite)
{
    // The peer receives this shape during construction; the shape's own fields already hold their
    // initial values here.
    attachPeer(site.toolkit.createShape(site.window, *this));
}

const KindTables<TShape>& TShape::tables()
{
    static const KindTables<TShape> bound = bindTables<shapeProperties, shapeMethods>();
    return bound;
}

void TShape::setFigure(Figure figure) { if (assignChanged(m_figure, figure)) update(); }
void TShape::setBrushColor(int32_t color) { if (assignChanged(m_brushColor, color)) update(); }
void TShape::setPenColor(int32_t color) { if (assignChanged(m_penColor, color)) update(); }
void TShape::setPenWidth(int32_t width) { if (assignChanged(m_penWidth, width)) update(); }

Rect TShape::figureBox() const
{
    // setPenWidth() accepts negative widths; they count as no pen. With a pen of 4, a 100 by 60
    // control gives a box at 2, 2 that is 97 wide and 57 high.
    const int pen = std::max(m_penWidth, 0);
    // The pen is drawn inside the rectangle: its centre line lies half a pen inward.
    Rect box { pen / 2, pen / 2, pen == 0 ? width() : width() - pen + 1, pen == 0 ? height() : height() - pen + 1 };
    if (m_figure == Figure::Square || m_figure == Figure::RoundSquare || m_figure == Figure::Circle) {
        // The shorter side decides, and the longer one's surplus is halved: the 97 by 57 box
        // becomes 57 by 57 and moves from x 2 to x 22.
        const int side = std::min(box.width, box.height);
        box.x += (box.width - side) / 2;
        box.y += (box.height - side) / 2;
        box.width = box.height = side;
    }
    // A pen wider than the control brings a side to 0 or below; the offsets computed above are
    // then dropped too.
    return box.isEmpty() ? Rect {} : box;
}

}

#pragma once

#include "model/KindTables.h"
#include "model/TControl.h"

#include <cstdint>

namespace autorun {

// A filled figure drawn within the control's rectangle; it takes no mouse clicks of its own.
class TShape : public TabledKind<TShape, TControl> {
public:
    enum class Figure { Rectangle, Square, RoundRect, RoundSquare, Ellipse, Circle };

    explicit TShape(const ControlSite& site);

    static const KindTables<TShape>& tables();


    Figure figure() const { return m_figure; }
    void setFigure(Figure figure);
    int32_t brushColor() const { return m_brushColor; }
    void setBrushColor(int32_t color);
    int32_t penColor() const { return m_penColor; }
    void setPenColor(int32_t color);
    int32_t penWidth() const { return m_penWidth; }
    void setPenWidth(int32_t width);
    // Where the figure's outline runs, in the control's own coordinates: half a pen inside
    // the control's rectangle, a square (and circle) centred in it. Empty: nothing to draw.
    Rect figureBox() const;

private:
    Figure m_figure { Figure::Rectangle };
    int32_t m_brushColor;
    int32_t m_penColor { 0 };
    int32_t m_penWidth { 1 };
};

}

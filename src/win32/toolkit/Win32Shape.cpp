/*
 * Draws a shape's figure over the window's background, which is painted first so that the area
 * around the figure matches the window. Colours, pen width and box are read from the model at each
 * paint, and a pen and brush made for that one paint go to the GDI call that suits the figure.
 */
#include "win32/toolkit/Win32Shape.h"

#include "model/TShape.h"
#include "win32/toolkit/Win32Colors.h"
#include "win32/toolkit/Win32Font.h"
#include "win32/toolkit/Win32Toolkit.h"
#include "win32/toolkit/Win32Window.h"

#include <algorithm>

namespace autorun::win32 {

Win32Shape::Win32Shape(Win32Window& window, const TShape& shape)
    : Win32Control(window.handle()), m_window(window), m_shape(shape)
{
}

void Win32Shape::paint(HDC dc, SIZE size)
{
    m_window.paintBackgroundOf(handle(), dc, size);
    using Figure = TShape::Figure;
    const Figure figure = m_shape.figure();
    const int penWidth = std::max(m_shape.penWidth(), 0);
    const Rect figureBox = m_shape.figureBox();
    // An empty box leaves just the background, and returns before any GDI object is made.
    if (figureBox.isEmpty())
        return;
    const int left = figureBox.x;
    const int top = figureBox.y;
    const int w = figureBox.width;
    const int h = figureBox.height;

    LOGBRUSH penBrush { BS_SOLID, colorRefFromMenu(m_shape.penColor()), 0 };
    // Width 0 takes the stock null pen, so no outline is drawn; negative widths were raised to 0
    // above.
    HPEN pen = penWidth == 0 ? static_cast<HPEN>(GetStockObject(NULL_PEN))
                             : ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_JOIN_MITER, static_cast<DWORD>(penWidth), &penBrush, 0, nullptr);
    HBRUSH brush = CreateSolidBrush(colorRefFromMenu(m_shape.brushColor()));
    {
        const SelectedObject selectedPen(dc, pen);
        const SelectedObject selectedBrush(dc, brush);
        // Without a pen GDI leaves the right and bottom edges out of the fill.
        const int extra = penWidth == 0 ? 1 : 0;
        // Without a pen, a box at 0 that is 10 wide passes 11 as its right edge and fills pixels 0
        // to 9.
        const int right = left + w + extra;
        const int bottom = top + h + extra;
        switch (figure) {
        case Figure::Rectangle:
        case Figure::Square:
            Rectangle(dc, left, top, right, bottom);
            break;
        case Figure::RoundRect:
        case Figure::RoundSquare: {
            // An 80 by 40 box gets corner ellipses 10 wide and 10 high.
            const int corner = std::min(w, h) / 4;
            RoundRect(dc, left, top, right, bottom, corner, corner);
            break;
        }
        case Figure::Ellipse:
        case Figure::Circle:
            Ellipse(dc, left, top, right, bottom);
            break;
        }
    }
    // Deleted after the inner scope, because GDI does not delete an object still selected into a
    // DC. The stock pen is left alone.
    DeleteObject(brush);
    if (penWidth != 0)
        DeleteObject(pen);
}

std::unique_ptr<ControlPeer> Win32Toolkit::createShape(WindowPeer& window, TShape& shape)
{
    return std::make_unique<Win32Shape>(windowOf(window), shape);
}

}

#include "qt/QtCursors.h"

#include <QWidget>

#include <array>

namespace autorun {

namespace {

// Index i holds the shape of cursor number -i.
constexpr std::array<Qt::CursorShape, 23> cursorShapes = {
    Qt::ArrowCursor, // 0, only for the window itself
    Qt::BlankCursor, // -1 none
    Qt::ArrowCursor, // -2 arrow
    Qt::CrossCursor, // -3
    Qt::IBeamCursor, // -4
    Qt::SizeAllCursor, // -5
    Qt::SizeBDiagCursor, // -6 north-east to south-west
    Qt::SizeVerCursor, // -7
    Qt::SizeFDiagCursor, // -8 north-west to south-east
    Qt::SizeHorCursor, // -9
    Qt::UpArrowCursor, // -10
    Qt::WaitCursor, // -11 hourglass
    Qt::DragMoveCursor, // -12 drag
    Qt::ForbiddenCursor, // -13 no drop
    Qt::SplitHCursor, // -14 horizontal split
    Qt::SplitVCursor, // -15 vertical split
    Qt::DragCopyCursor, // -16 multiple drag
    Qt::WaitCursor, // -17 database wait
    Qt::ForbiddenCursor, // -18 not allowed
    Qt::BusyCursor, // -19 application starting
    Qt::WhatsThisCursor, // -20 help
    Qt::PointingHandCursor, // -21
    Qt::SizeAllCursor, // -22
};

}

void applyCursor(QWidget& widget, int16_t number)
{
    if (number == 0 && !widget.isWindow()) {
        widget.unsetCursor();
        return;
    }
    const int index = -number;
    widget.setCursor(index >= 0 && index < static_cast<int>(cursorShapes.size()) ? cursorShapes[index]
                                                                                  : Qt::ArrowCursor);
}

}

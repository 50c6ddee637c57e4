#include "qt/QtColors.h"

#include <array>

namespace autorun {

namespace {

// The system colours by their Windows index, with the values of the classic Windows 10
// scheme: menus written on Windows expect a light grey button face and black text, and a
// fixed table keeps their look the same on every desktop theme.
constexpr std::array<QRgb, 31> systemColors = {
    0xFFC8C8C8, // 0 scroll bar
    0xFF000000, // 1 desktop background
    0xFF99B4D1, // 2 active caption
    0xFFBFCDDB, // 3 inactive caption
    0xFFF0F0F0, // 4 menu
    0xFFFFFFFF, // 5 window
    0xFF646464, // 6 window frame
    0xFF000000, // 7 menu text
    0xFF000000, // 8 window text
    0xFF000000, // 9 caption text
    0xFFB4B4B4, // 10 active border
    0xFFF4F7FC, // 11 inactive border
    0xFFABABAB, // 12 application workspace
    0xFF0078D7, // 13 highlight
    0xFFFFFFFF, // 14 highlight text
    0xFFF0F0F0, // 15 button face
    0xFFA0A0A0, // 16 button shadow
    0xFF6D6D6D, // 17 grey text
    0xFF000000, // 18 button text
    0xFF000000, // 19 inactive caption text
    0xFFFFFFFF, // 20 button highlight
    0xFF696969, // 21 3D dark shadow
    0xFFE3E3E3, // 22 3D light
    0xFF000000, // 23 tooltip text
    0xFFFFFFE1, // 24 tooltip background
    0xFF000000, // 25 unused
    0xFF0066CC, // 26 hot-tracked item
    0xFFB9D1EA, // 27 active caption gradient
    0xFFD7E4F2, // 28 inactive caption gradient
    0xFF3399FF, // 29 menu highlight
    0xFFF0F0F0, // 30 menu bar
};

}

QColor colorFromMenu(int32_t color)
{
    if (color < 0) {
        const auto index = static_cast<uint32_t>(color) & 0xFF;
        // The system reports black for an index it does not know.
        return QColor::fromRgb(index < systemColors.size() ? systemColors[index] : 0xFF000000);
    }
    const auto bits = static_cast<uint32_t>(color);
    return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
        static_cast<int>((bits >> 16) & 0xFF));
}

}

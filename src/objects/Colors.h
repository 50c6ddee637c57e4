#pragma once

#include <QColor>

#include <cstdint>

namespace autorun {

// Menu colours: 0x00BBGGRR for plain colours, 0xFF000000 plus an index for the system's
// colours.
inline constexpr int32_t clBtnFace = -16777201;
inline constexpr int32_t clWindowText = -16777208;
inline constexpr int32_t clSilver = 0xC0C0C0;
inline constexpr int32_t clWhite = 0xFFFFFF;
inline constexpr int32_t clBlack = 0;

QColor colorFromMenu(int32_t color);

}

#pragma once

#include <cstdint>

namespace autorun {

// Menu colours: 0x00BBGGRR for plain colours, 0xFF000000 plus an index for the system's
// colours (each toolkit turns them into its own).
inline constexpr int32_t clBtnFace = -16777201;
inline constexpr int32_t clWindowText = -16777208;
inline constexpr int32_t clBtnHighlight = -16777196;
inline constexpr int32_t clBtnShadow = -16777200;
inline constexpr int32_t clGrayText = -16777199;
inline constexpr int32_t clSilver = 0xC0C0C0;
inline constexpr int32_t clWhite = 0xFFFFFF;
inline constexpr int32_t clBlack = 0;

}

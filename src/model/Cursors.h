#pragma once

#include <cstdint>

namespace autorun {

// The pointing hand of "cursor.hand".
inline constexpr int16_t crHandPoint = -21;

// The low 16 bits of a cursor key, as a signed number.
constexpr int16_t cursorNumberFromKey(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF));
}

}

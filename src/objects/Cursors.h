#pragma once

#include <cstdint>

class QWidget;

namespace autorun {

// The pointing hand of "cursor.hand".
inline constexpr int16_t crHandPoint = -21;

// The low 16 bits of a cursor key, as a signed number.
int16_t cursorNumberFromKey(int32_t value);

// Shows cursor `number` over `widget`. 0 is the window's own cursor: a child then takes its
// window's, the window itself the arrow.
void applyCursor(QWidget& widget, int16_t number);

}

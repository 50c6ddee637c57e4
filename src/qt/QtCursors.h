#pragma once

#include <cstdint>

class QWidget;

namespace autorun {

// Shows cursor `number` over `widget`. 0 is the window's own cursor: a child then takes its
// window's, the window itself the arrow.
void applyCursor(QWidget& widget, int16_t number);

}

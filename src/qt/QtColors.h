#pragma once

#include <QColor>

#include <cstdint>

namespace autorun {

// A menu colour (0x00BBGGRR, or a system colour's index) as Qt draws it: the system colours
// from a fixed table, so menus look the same on every desktop theme.
QColor colorFromMenu(int32_t color);

}

#pragma once

#include "toolkit/MenuFont.h"

#include <QFont>

namespace autorun {

// The menu's font as Qt draws it; `base` supplies what the menu cannot set (the window's
// font).
QFont toQFont(const MenuFont& font, const QFont& base);
// The window's font (12 pixels high) in point terms, as a new label or button starts.
MenuFont menuFontOf(const QFont& font);

}

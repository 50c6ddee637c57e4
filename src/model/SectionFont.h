#pragma once

#include "toolkit/MenuFont.h"

#include <string_view>

namespace autorun {

class TVirtualIniFile;

// The font keys of a label's or button's section over the font the object has: name, size
// and colour take the keys' values (or their defaults, Verdana 10 black); a style key adds
// its style, and a false value keeps what an earlier menu set.
MenuFont sectionFont(const TVirtualIniFile& menu, std::string_view section, MenuFont font);

}

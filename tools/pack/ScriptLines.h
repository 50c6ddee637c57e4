#pragma once

#include "MenuModel.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace autorun::pack {

// The menu switches a script line orders, as the interpreter sees them in the stored text.
enum class SwitchKind { None, Package, File };

struct MenuSwitch {
    SwitchKind kind { SwitchKind::None };
    std::string target; // the quoted argument: a menu name, or a menu file's path
};

// `load_menu("...")` or `load("...")` with a complete quoted argument.
MenuSwitch menuSwitchOf(std::string_view line);

// A byte of a name in a script: a Latin letter, a digit or "_".
bool isWordByte(char c);

// Whether the text holds something the expansion replaces before the line runs (a
// placeholder, a function, a variable), so its literal words say nothing for sure.
bool mayChangeWhenExpanded(std::string_view text);

}

#pragma once

#include "CommandLine.h"
#include "MenuSource.h"

#include <string>
#include <vector>

namespace autorun::pack {

// The player to copy: --player, or the player beside autorun-pack (autorun-player, with
// --windows autorun.exe). Raises when the packer's own path cannot be read, and with
// --windows when no autorun.exe is there.
std::string playerOf(const Options& options);

// The menus of the command line, read and converted. Raises naming the file at fault.
std::vector<MenuEntry> menusOf(const Options& options);

// The package of `menus` in their order, trailer included. Raises when it is too large.
std::string menuPackageOf(const std::vector<MenuEntry>& menus);

}

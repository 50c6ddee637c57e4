#pragma once

#include "CommandLine.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace autorun::pack {

// Each raises autorun::Exception with a one-line message on failure; warnings go to `errors`.
void packMenus(const Options& options, std::ostream& errors);
void listMenus(const Options& options, std::ostream& out);
void extractMenus(const Options& options, std::ostream& errors);
void layOutMedia(const Options& options, std::ostream& out, std::ostream& errors);
// --media --windows: autorun.exe and autorun.inf at the medium's root.
void layOutWindowsMedia(const Options& options, std::ostream& out, std::ostream& errors);

// The player's command line for --run: "--menu NAME=FILE" for each menu, then --watch and
// --trace when given.
std::vector<std::string> playerArguments(const Options& options);
// Replaces this process with the player (AUTORUN_PLAYER, --player, or the autorun-player
// beside autorun-pack); raises only when it cannot be started.
[[noreturn]] void runMenus(const Options& options);

}

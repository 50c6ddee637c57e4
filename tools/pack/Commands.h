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

// --media, --iso: autorun.sha256 at `root`, naming every file under it, and with
// --manifest-key its signature beside it (a signature left from before goes).
void writeMediumManifest(const std::string& root, const Options& options, std::ostream& out);
// --iso: the medium of the current folder laid out in a temporary folder, written as a disc
// image through xorriso.
void makeDiscImage(const Options& options, std::ostream& out, std::ostream& errors);
// --verify: names every difference of the medium from its manifest on `out`, then raises
// when there is any (or the signature does not match --manifest-key).
void verifyMedium(const Options& options, std::ostream& out);

// The player's command line for --run: "--menu NAME=FILE" for each menu, then --watch and
// --trace when given.
std::vector<std::string> playerArguments(const Options& options);
// Replaces this process with the player (AUTORUN_PLAYER, --player, or the autorun-player
// beside autorun-pack); raises only when it cannot be started.
[[noreturn]] void runMenus(const Options& options);

}

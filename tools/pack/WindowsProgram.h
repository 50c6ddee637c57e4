#pragma once

#include "CommandLine.h"
#include "MenuSource.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// The packed copy of a player as it goes onto a medium or into -o OUTPUT: the player
// without its old package and signature, with the author's version information when
// packed for Windows, the menus, and for --sign the signature over all of it.
namespace autorun::pack {

// Raises naming the file or the step at fault (a --version-info FILE, osslsigncode).
std::string packedPlayerOf(const Options& options, std::string_view playerBytes, const std::vector<MenuEntry>& menus,
    std::ostream& errors);

// The texts that --product, --product-version, --company or --version-info FILE set.
// Raises naming the file and line of a --version-info line that is no KEY=VALUE.
std::vector<std::pair<std::string, std::string>> versionTextsOfOptions(const VersionFields& fields);

// The arguments of "osslsigncode" that sign `input` into `output`.
std::vector<std::string> signingArguments(const Signing& signing, const std::string& input, const std::string& output);

}

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace autorun {

// The command line of a player that carries no menus: authors preview a folder of menu
// files with it. A player with a package ignores its command line, as it always did: the
// medium's launcher hands it whatever it was started with.
struct PlayerOptions {
    std::string menuDirectory;              // native; every NAME.ini in it is menu NAME
    std::vector<std::string> menuArguments; // NAME=FILE (or FILE), read as the packer reads them
    bool watch { false };
    bool trace { false };
    std::vector<std::string> traceFilter; // --trace=PATTERN,...: the objects or menus traced
    bool help { false };
    int codePage { 1251 }; // --codepage N: the ANSI code page the previewed menus are written in

    bool preview() const { return !menuDirectory.empty() || !menuArguments.empty(); }
};

// Reads the arguments after the program's name. Raises autorun::Exception with a one-line
// message for an unknown option, a missing value or an argument that is no menu file.
PlayerOptions parsePlayerOptions(const std::vector<std::string>& arguments);

// Whether a path names a menu file: NAME.ini, the extension in any letter case.
bool isMenuFileName(std::string_view path);

// What --help prints.
std::string playerUsage();

}

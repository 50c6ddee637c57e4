#pragma once

#include "CommandLine.h"
#include "core/Utf8Text.h"
#include "package/MenuFile.h"

#include <string>
#include <string_view>

namespace autorun::pack {

// One menu to pack: its entry name and its INI text, both Windows-1251, and the file it
// was read from.
struct MenuEntry {
    std::string name;
    std::string text;
    std::string file;
};

// A MENU argument taken apart (NAME=FILE, or FILE named after the file), by the rule that
// the player's preview shares.
using autorun::MenuArgument;
using autorun::splitMenuArgument;

// Reads a MENU argument (NAME=FILE or FILE) into an entry. Raises autorun::Exception with
// one line naming the file (and the line and column of a character that Windows-1251 lacks).
MenuEntry readMenu(std::string_view argument, Conversion conversion);

// The menu text conversion lives in the engine and the reading in the package library, so
// the player's preview reads menu files exactly as they are packed.
using autorun::menuTextOf;

}

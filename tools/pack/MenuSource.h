#pragma once

#include "CommandLine.h"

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

// A MENU argument taken apart: NAME=FILE, or FILE alone, named after the file without its
// folder and extension (menus/menu1.ini is "menu1"). Both as given (not converted).
struct MenuArgument {
    std::string name;
    std::string file;
};
MenuArgument splitMenuArgument(std::string_view argument);

// Reads a MENU argument (NAME=FILE or FILE) into an entry. Raises autorun::Exception with
// one line naming the file (and the line and column of a character that Windows-1251 lacks).
MenuEntry readMenu(std::string_view argument, Conversion conversion);

// The Windows-1251 form of a UTF-8 text with its byte-order mark dropped; `text` unchanged
// when it is not valid UTF-8. Raises naming `fileName`, line and column for a character that
// the code page cannot hold.
std::string menuTextOf(std::string_view text, std::string_view fileName);

}

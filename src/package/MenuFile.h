#pragma once

#include <string>
#include <string_view>

namespace autorun {

// How a menu file's bytes become the package's menu text.
enum class MenuConversion {
    Utf8ToWindows1251, // a valid UTF-8 file is converted (menuTextOf), any other kept
    Raw,               // the bytes unchanged
};

// Reads a whole file given as a native path; raises "Cannot open file \"%s\". %s".
using MenuFileReader = std::string (*)(const std::string& nativePath);

// One menu read from disk: its entry name and its INI text, both Windows-1251.
struct MenuFile {
    std::string name;
    std::string text;
};

// A menu argument taken apart: NAME=FILE, or FILE alone, named after the file without its
// folder and extension (menus/menu1.ini is "menu1"). Both as given (not converted).
struct MenuArgument {
    std::string name;
    std::string file;
};
MenuArgument splitMenuArgument(std::string_view argument);

// Reads a menu given as NAME=FILE or FILE (NAME then is the file name without its folder and
// extension, letter case kept); a UTF-8 NAME is converted like the text. Both the packer
// and the player's preview read menus this way, so a previewed menu is the packed one.
// Raises autorun::Exception with one line naming the file (and the line and column of a
// character that Windows-1251 lacks).
// The file's bytes come through `read` (the packer's refuses devices and FIFOs).
MenuFile readMenuFile(std::string_view argument, MenuConversion conversion, MenuFileReader read = nullptr);

// The same for a file that is named after itself, whatever characters its path holds.
MenuFile readMenuFileNamedAfterIt(const std::string& file, MenuConversion conversion, MenuFileReader read = nullptr);

}

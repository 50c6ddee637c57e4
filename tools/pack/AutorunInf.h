#pragma once

#include <string>
#include <string_view>

// autorun.inf, the file at a medium's root that tells Windows which program starts the
// medium, its icon and its label. Kept free of the packer's other parts: the Windows tests
// read what it writes with the system's own reader.
namespace autorun::pack {

// The program that the medium starts and whose first icon is the medium's.
constexpr std::string_view WindowsPlayerName = "autorun.exe";

// The file's bytes for a label given as UTF-8: "[autorun]" with open=, icon= and label=, in
// UTF-16LE behind a byte-order mark with CR LF line ends. Windows reads such a file in
// Unicode whatever its code page, so a Cyrillic label shows on any system. Raises when the
// label holds a line break, which would end the line it stands on.
std::string autorunInfOf(std::string_view labelUtf8);

// Valid UTF-8 (the caller's guarantee) as UTF-16LE, as Windows keeps its texts.
std::string utf16leOf(std::string_view utf8);

// The label of a medium whose first menu is `menuText` (Windows-1251 INI text): its [main]
// caption with the player's default, as UTF-8.
std::string labelOfMenu(std::string_view menuText);

}

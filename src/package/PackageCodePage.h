#pragma once

#include <string>
#include <string_view>

namespace autorun {

class TStreamDirector;

// A package of menus written in another ANSI code page than Windows-1251 records the page
// in one more entry of this name, after the menus, holding the page's number in decimal. A
// player that knows nothing of it never loads a menu of that name (no Windows file name
// holds a ':'); a package without it is Windows-1251.
inline constexpr std::string_view CodePageEntryName = ":codepage";

// The page the container records; 1251 without the entry, or for a page this player lacks.
int codePageOf(const TStreamDirector& container);

// Sets the process's menu code page (core/CodePages.h) to the one the package appended to
// the executable records. A missing or unreadable package leaves Windows-1251.
void adoptPackageCodePage(const std::string& executablePath);

}

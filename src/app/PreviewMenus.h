#pragma once

#include "package/MenuFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace autorun {

struct PlayerOptions;

// The menus a preview plays in place of a package, in package order: the --menu arguments
// as given, then the folder's NAME.ini files by file name.
struct PreviewMenus {
    std::vector<MenuFile> menus;
    // Native paths of the menu files read, for the watch.
    std::vector<std::string> files;
    // The folder's NAME.ini files that are no menus (too large, binary, no [section]), with
    // why: the preview leaves them out and says so.
    std::vector<std::string> leftOut;

    // The menu a packed player would unpack for `name` (compared as package entries are, by
    // their Windows-1251 capitals, the first match winning); null when there is none.
    const MenuFile* find(std::string_view name) const;
};

// Reads every menu of the options. Raises autorun::Exception with a one-line message naming
// the folder or file: a folder that does not exist, a menu file that cannot be read or
// converted, and no menu1 among them.
PreviewMenus readPreviewMenus(const PlayerOptions& options);

// The largest NAME.ini of a folder that the preview reads as a menu: a log of a gigabyte
// named so is no menu, and reading it would keep the window away.
inline constexpr size_t mostPreviewMenuBytes = size_t { 64 } << 20;

}

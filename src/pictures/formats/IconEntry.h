#pragma once

#include <string_view>

namespace autorun {

// Which picture of an icon file is shown: the one nearest in size to 32x32, the size of the
// system's icons, and of those the one with the most colours; the first when the directory
// cannot be read. Counted from 0 in the file's directory.
int preferredIconEntry(std::string_view data);

}

#pragma once

#include <string_view>

namespace autorun {

// Whether a script line could name a file at all, by the rules menus name files by (those
// of Windows): no name holds a control character or one of < > " | ? *, a colon only
// follows a drive letter, and a path that ends in a separator names a folder. The
// existence test of every line asks this first, so the labels, conditions and calls that
// make up most lines cost no call into the file system. A path in the "\\?\" or "\\.\"
// namespace is always asked about.
bool mayNameFile(std::string_view path);

}

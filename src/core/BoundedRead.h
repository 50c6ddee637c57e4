#pragma once

#include "core/MenuFiles.h"

#include <cstddef>
#include <string_view>

namespace autorun {

// Reads the file at a menu path, never more than `limit` bytes: a picture or a text that a menu
// names may be a link to an endless device or a file of gigabytes. Raises "Cannot open file
// \"%s\". %s" when the file cannot be opened or read, and when the path names no regular
// file (a device, a FIFO, a folder), which is refused before any byte is read so that an
// endless or blocking source never holds the caller. A file found larger than `limit`
// (already, or grown while read) gives `tooLarge` and leaves the message to the caller.
BoundedFile readFileBounded(std::string_view menuPath, size_t limit);

}

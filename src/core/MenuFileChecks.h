#pragma once

#include <string>
#include <string_view>

// What the readers and writers of MenuFiles look at before they open a path, shared by its
// system branches.
namespace autorun {

// Why the path may not be opened as a file: it names a folder (`folderReason`) or no
// regular file. Empty when it is a file or is not there (opening then says why).
std::string refusalOf(const std::string& nativePath, std::string_view folderReason);

// Raises "Cannot create file" for a folder or a FIFO or device: none is written over as a file.
void refuseAsDestination(const std::string& nativePath, std::string_view shownPath);

// Whether the name is one that temporaryFileName gives a copy being written.
bool isCopyName(std::string_view name);

// A partial copy left this long unchanged, and held by no writer, was left by a writer that
// is gone.
inline constexpr int StaleCopySeconds = 60;

// Where a write to `nativePath` lands: a symbolic link there is written where it points, as
// writing through it would.
std::string resolvedDestination(const std::string& nativePath);

}

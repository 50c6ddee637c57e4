#pragma once

#include <string>
#include <string_view>

namespace autorun {

// "tovik_menu.$$$" in the temp directory (native path), or in the current directory when
// the system has no temp directory.
std::string ScratchFilePath();

// The scratch file's path for a temp directory given as a native path with its trailing
// separator (empty: the current directory).
std::string scratchFilePathIn(std::string_view nativeTempDirectory);

// Replaces the scratch file's content with `bytes`. The temp folder is shared, so the file
// is created readable and writable by its owner only, a symbolic link at its path is never
// followed, and anything but a plain file of our own there (a link, a device, a second hard
// link, another user's file) is refused; a file of ours left with a wider mode is narrowed. Raises "Cannot create file \"%s\". %s" naming the path and the
// reason, also when the write itself fails.
void WriteScratchFile(std::string_view bytes);

// The same safe write to any path; WriteScratchFile uses it on ScratchFilePath().
void writePrivateFile(const std::string& nativePath, std::string_view bytes);

#ifndef _WIN32
// The same write of the file `name` inside the folder open as `folder`, reached through that
// descriptor and never by a path; `nativePath` names it in the messages.
void writePrivateFileAt(int folder, std::string_view name, const std::string& nativePath, std::string_view bytes);
// Reads the regular file `name` inside the folder open as `folder`, a link never followed.
// Raises "Cannot open file \"%s\". %s".
std::string readPrivateFileAt(int folder, std::string_view name, const std::string& nativePath);
#endif

}

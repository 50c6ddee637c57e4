#pragma once

#include "core/MenuFiles.h"

#include <string>

// Native paths travel through the package code as UTF-8 strings; the file-system unit turns
// them into file-system paths (filesystemPath, nativePathOf), and these helpers file errors
// into the messages the user sees, naming the path as menu text.
namespace autorun {

// Reads the whole file. Raises "Cannot open file \"%s\". %s" when it cannot be opened or
// read, or is no regular file.
std::string readNativeFile(const std::string& nativePath);

// Raises `pattern` (CannotOpenFile or CannotCreateFile) with the path as menu text and the
// system's reason for `error`.
[[noreturn]] void raiseFileError(const char* pattern, const std::string& nativePath, int error);

// Same, with a reason of the caller's own.
[[noreturn]] void raiseFileError(const char* pattern, const std::string& nativePath, const std::string& reason);

}

#pragma once

#include <filesystem>
#include <string>

// Native paths travel through the package code as UTF-8 strings; these helpers turn them into
// file-system paths and file errors into the messages the user sees.
namespace autorun {

std::filesystem::path filesystemPath(const std::string& nativePath);
// The reverse: a file-system path as a native (UTF-8) string.
std::string nativePathOf(const std::filesystem::path& path);

// The system's text for an errno value, as the second argument of the file error messages.
std::string systemReason(int error);

// Reads the whole file. Raises "Cannot open file \"%s\". %s" when it cannot be opened or read.
std::string readWholeFile(const std::string& nativePath);

// Raises `pattern` ("Cannot open file..." or "Cannot create file...") with the path as menu
// text and the system's reason for `error`.
[[noreturn]] void raiseFileError(const char* pattern, const std::string& nativePath, int error);

// Same, with a reason of the caller's own.
[[noreturn]] void raiseFileError(const char* pattern, const std::string& nativePath, const std::string& reason);

inline constexpr const char* CannotOpenFile = "Cannot open file \"%s\". %s";
inline constexpr const char* CannotCreateFile = "Cannot create file \"%s\". %s";

}

#pragma once

#include <string>

namespace autorun {

// The temp directory as a native (UTF-8) path ending in the native separator; empty when the
// system has none. On Linux: std::filesystem::temp_directory_path ($TMPDIR and its
// relatives when they name a directory), else /tmp when that is a directory.
std::string nativeTempDir();

// The temp directory as menu text (Windows-1251), with its trailing separator; empty when
// the system has none.
std::string GetTempDir();

// The Windows directory as menu text, without a trailing separator; empty where the system
// has none (always on Linux).
std::string GetWindowsDir();

}

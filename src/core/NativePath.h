#pragma once

#include <string>
#include <string_view>

namespace autorun {

// Menu paths are Windows-1251 bytes written for Windows ("setup\setup.exe"). At every
// file-system call they become native: UTF-8, with "\" read as a path separator.
std::string toNativePath(std::string_view menuPath);

// A native (UTF-8) path as menu text: Windows-1251 where the code page holds every character,
// the bytes unchanged otherwise.
std::string fromNativePath(std::string_view nativePath);

// Takes `nativeFolder` (the start-up directory) as the program folder and returns it as
// menu text with a separator appended, the program's ProgramDir. The folder's name is the
// bytes the system gave: it need not be UTF-8 and may hold a "\" that is no separator, so
// from here on a menu path that begins with that menu text reaches the system with the
// folder's own bytes, and the rest alone is converted (and the reverse for fromNativePath).
// Called at start-up, before any other thread converts paths.
std::string adoptProgramFolder(std::string_view nativeFolder);

// The native path separator, as menu text.
constexpr char nativeSeparator()
{
#ifdef _WIN32
    return '\\';
#else
    return '/';
#endif
}

}

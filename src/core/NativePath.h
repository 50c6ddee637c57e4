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

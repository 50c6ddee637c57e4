#pragma once

#include <string>

namespace autorun::win32 {

// The path of the running program's file (GetModuleFileNameW), native (UTF-8); empty when
// the system cannot tell it.
std::string moduleFilePath();

// The process's current directory (GetCurrentDirectoryW), native (UTF-8); empty when the
// system cannot tell it.
std::string currentDirectoryPath();

// The application's title: the program's file name without its folder, cut before its
// first dot ("autorun" for "D:\autorun.exe"), as menu text.
std::string applicationTitleOf(const std::string& executablePath);

}

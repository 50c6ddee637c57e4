#pragma once

#include "ini/TVirtualIniFile.h"

#include <string>

namespace autorun {
class ScratchFolder;
}

namespace autorun::win32 {

// The path of the running program's file (GetModuleFileNameW), native (UTF-8); empty when
// the system cannot tell it.
std::string moduleFilePath();

// The menu "menu1" of the package at the end of `executablePath`, unpacked through the
// scratch file in `scratch`. Without a package or without that menu the store is empty.
// Raises the scratch file's and the container's errors.
TVirtualIniFile loadStartMenu(const std::string& executablePath, const ScratchFolder& scratch);

// The application's title: the program's file name without its folder, cut before its
// first dot ("autorun" for "D:\autorun.exe"), as menu text.
std::string applicationTitleOf(const std::string& executablePath);

// The [main] keys the first window needs, with their defaults.
struct WindowSettings {
    std::string caption; // menu text
    int width { 0 };
    int height { 0 };
};

WindowSettings windowSettingsOf(const TVirtualIniFile& menu);

}

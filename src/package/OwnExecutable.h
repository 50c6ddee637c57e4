#pragma once

#include <string>

// The file of the running program, which carries the menu package at its end.
namespace autorun {

// The path of the file whose code is running, as the bytes the system holds (neither UTF-8
// nor free of "\" need it be). A program started through the dynamic loader
// ("ld-linux-x86-64.so.2 PLAYER", as a medium without execute bits is started) is still
// found: the system's own "executable" is then the loader. Empty when it cannot be told.
std::string ownExecutablePath();

// The system's executable of the process: the loader when the program was started through
// it. Empty when it cannot be told.
std::string processExecutablePath();

}

#pragma once

#include <string_view>

namespace autorun {

// What the menus ask of the desktop shell. Paths are menu bytes (Windows-1251, "\" allowed).
// Failures are not reported: a menu cannot react to them.
class Shell {
public:
    virtual ~Shell() = default;
    // Opens a document or address with its handler, starts an executable detached, opens a
    // folder in the file manager; an empty target opens the current directory.
    virtual void open(std::string_view target) = 0;
    // Starts a program with a parameter text, split into arguments, never through a shell.
    virtual void run(std::string_view program, std::string_view parameters) = 0;
};

}

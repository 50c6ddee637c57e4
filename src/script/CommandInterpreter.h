#pragma once

#include <string_view>
#include <vector>

namespace autorun {

class ScriptEngine;

// Executes one script line when `RunFlag` is true: expands it, tests it against the commands
// in their fixed order (the first that matches decides), and repaints the window. Raises
// whatever a command raises.
void interpretLine(ScriptEngine& engine, std::string_view line);

// A command as the interpreter recognises it: a line equal to `word` (`wholeLine`) or one
// that begins with it, compared case-sensitively. A line holding "=" is an assignment before
// it reaches a command that comes `afterAssignment`. In the interpreter's order; the tests
// without a word (an existing file, `if`, arrays, assignments, object methods) are left out.
struct CommandWord {
    std::string_view word;
    bool wholeLine;
    bool afterAssignment;
};
std::vector<CommandWord> commandWords();

}

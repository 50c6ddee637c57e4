#pragma once

#include <string_view>

namespace autorun {

class ScriptEngine;

// Executes one script line when `RunFlag` is true: expands it, tests it against the commands
// in their fixed order (the first that matches decides), and repaints the window. Raises
// whatever a command raises.
void interpretLine(ScriptEngine& engine, std::string_view line);

}

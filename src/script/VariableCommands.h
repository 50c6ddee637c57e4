#pragma once

#include <string_view>

namespace autorun {

class ScriptHost;
class VariableStore;

// "name=value", split at the first "=" with neither side trimmed. A name whose part before
// its first "." is an object, or that begins with "form.", goes to ComponentSet; any other
// name is a variable, created on its first assignment.
void assignLine(std::string_view line, VariableStore& variables, ScriptHost& host);

// "array name[a..b]": creates name[a] to name[a+b] with the value " ", keeping existing
// ones. Raises "'%s' is not a valid integer value" for a bound that is no integer and "Out of
// memory" when the elements would not fit in the store; either way before creating any.
void declareArray(std::string_view line, VariableStore& variables);

// Removes the variable of that name, if there is one.
void deleteVariable(std::string_view name, VariableStore& variables);

}

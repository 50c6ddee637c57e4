#pragma once

#include <string>
#include <string_view>

namespace autorun {

enum class LogicWord { Or, And };

// Resolves every "(A)" + word + "(B)" of `word` (")or(", ")||(" or ")and("), first
// occurrence first, to "true" or "false". B is converted only when A does not decide.
// Raises "'%s' is not a valid boolean value" for an operand that is no boolean.
void expandLogicWord(std::string& line, std::string_view word, LogicWord kind);

// Resolves every opener + A + ")" of "!(" or "not(" to the negation of A.
// Raises "'%s' is not a valid boolean value" for an operand that is no boolean.
void expandNegation(std::string& line, std::string_view opener);

}

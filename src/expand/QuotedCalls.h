#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace autorun {

// Resolves the calls that begin with `opener` (the function name, "(" and a double quote),
// first occurrence first: the call text is the opener, the argument and `")`, and every
// occurrence of it takes the result of the first. A call whose argument does not end
// within the line or within the argument limit ends the step and stays as written, with
// everything behind it.
void expandQuotedCalls(std::string& line, std::string_view opener,
    const std::function<std::string(std::string_view argument)>& result);

}

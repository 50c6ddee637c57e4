#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace autorun {

// The sum or difference of two plain decimal integers of at most nine digits ("i+1" once
// its variable is in place, the counting step of most script loops), worked out directly.
// Its text is the one the evaluator gives for the same expression; any other expression
// gives nothing and goes to the evaluator.
std::optional<std::string> simpleSum(std::string_view expression);

}

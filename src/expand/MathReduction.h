#pragma once

#include "expand/MathExpression.h"

#include <string>
#include <vector>

namespace autorun::math {

// Reduces the tokens of a flat text in seven passes: functions, factorial, "^", "/", "*",
// "-", "+". The result is the text of the first token left, with the status of the failing
// reduction if one fails. Both vectors are used as working storage.
Evaluation reduce(std::vector<std::string>& tokens, std::vector<std::string>& scratch);

}

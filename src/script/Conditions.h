#pragma once

#include <optional>
#include <string_view>

namespace autorun {

// Compares two operand texts under one of the six operators ">=", "<=", "<>", ">", "<", "=".
// The pair is read as quoted texts, booleans, 32-bit integers or comma numbers, in that
// order; any other pair counts as two equal values. Raises "'%s' is not a valid floating
// point value" for a number-like operand that is no number (a lone "-").
bool CompareValues(std::string_view left, std::string_view right, std::string_view op);

struct Condition {
    std::string_view left;
    std::string_view op;
    std::string_view right;
};

// The text of a condition line inside its parentheses: everything up to and including the
// first "(" and the last character removed.
std::string_view conditionText(std::string_view line);

// Splits a condition text at the first operator of the fixed order that occurs in it.
// Nothing when it holds no operator.
std::optional<Condition> splitCondition(std::string_view text);

}

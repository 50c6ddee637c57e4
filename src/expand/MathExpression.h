#pragma once

#include <string>
#include <string_view>
#include <vector>

// The arithmetic of calc("..."): groups are evaluated first and written back as "[value]",
// the flat text is cut into tokens and reduced one operator kind at a time, and every
// intermediate value is stored as its 15-digit number text. Reads no global state.
namespace autorun {

// The result text and a status: 0 success, 1 parentheses not balanced, 2 empty
// expression, 3 unknown function, 4 argument outside the domain of ln or sqrt, 5 division
// by zero, 6 operand out of range (factorial of a negative number, negative base with an
// exponent between 0 and 1), 7 an operand of an operator is not a number.
// On a failure the text is what the evaluator held when it stopped.
struct Evaluation {
    std::string text;
    int status = 0;
};

struct FunctionResult {
    long double value = 0;
    int status = 0;
};

// Every function below raises autorun::Exception with "'%s' is not a valid floating point
// value" for a malformed operand, and "Invalid floating point operation", "Floating point
// division by zero" or "Floating point overflow" for an operation without a finite result.

// The result text of Evaluate; the status is dropped.
std::string Calc(std::string_view expression);

// The whole evaluation: balance test, spaces, the constants "pi" and "e", lower case,
// groups, then the flat text.
Evaluation Evaluate(std::string_view expression);

// Normalises, tokenises and reduces a text that holds no parentheses.
Evaluation EvaluateFlat(std::string_view text);

// Replaces each parenthesised group by "[" + its value + "]". Stops at the first group
// that fails; the text then ends with that group's bracket, closed by the brackets of the
// groups around it.
Evaluation FlattenGroups(std::string_view text);

// The function table; the value is 0 whenever the status is not 0.
FunctionResult ApplyFunction(std::string_view name, long double x);

// The names of the functions (lower case), for autorun-pack's checks.
std::vector<std::string_view> FunctionNames();

}

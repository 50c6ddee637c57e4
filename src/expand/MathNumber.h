#pragma once

#include <string>
#include <string_view>

// Number texts and floating-point faults as the evaluator sees them. The evaluator checks
// each result itself instead of relying on the FPU's traps, which are masked here.
namespace autorun::math {

// The value of an operand token; raises the conversion error for a malformed number and
// "Floating point overflow" for one beyond the extended range.
long double operandValue(std::string_view text);

// The 15-digit comma text of a value (formatNumber), with a fast path for small integers.
std::string valueText(long double value);

// Returns `value`, or raises "Invalid floating point operation" for NaN and "Floating
// point overflow" for an infinity.
long double checkedResult(long double value);

[[noreturn]] void raiseInvalidOperation();
[[noreturn]] void raiseDivisionByZero();
[[noreturn]] void raiseOverflow();

}

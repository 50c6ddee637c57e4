#include "expand/MathExpression.h"

#include "expand/MathNumber.h"
#include "expand/MathRandom.h"
#include "expand/MathStatus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace autorun {

namespace {

using math::kOutsideDomain;
using math::kSuccess;
using math::kUnknownFunction;

// 1 / value for the functions defined as reciprocals, where a zero denominator is the
// division by zero of the operation, not an overflow.
long double reciprocal(long double value)
{
    // Only an exact zero raises: ctg of 0 does, while the cosine of half the 15-digit pi is about
    // 1.6e-15, so its secant is a large finite number.
    if (value == 0)
        math::raiseDivisionByZero();
    return 1 / value;
}

// The poles of the logarithms (at 0) and of arctanh (at 1 and -1) are the division by zero
// of the operation, not an overflow.
long double offPoles(long double x, std::initializer_list<long double> poles)
{
    if (std::find(poles.begin(), poles.end(), x) != poles.end())
        math::raiseDivisionByZero();
    return x;
}

long double roundHalfEven(long double x)
{
    // Halving moves a tie off the midpoint: 2.5 becomes 1.25, rounds to 1 and doubles to 2, while
    // 3.5 becomes 1.75, rounds to 2 and doubles to 4. std::round alone would turn 2.5 into 3.
    if (std::fabs(x - std::trunc(x)) == 0.5L)
        return 2 * std::round(x / 2);
    return std::round(x);
}

// Ceil and floor answer 32-bit signed integers; a value beyond that range wraps modulo 2^32
// as the conversion to such an integer does.
long double toInt32(long double whole)
{
    constexpr long double kModulus = 4294967296.0L;
    if (whole >= -2147483648.0L && whole <= 2147483647.0L)
        return whole;
    long double wrapped = std::fmod(whole, kModulus);
    // fmod keeps the sign of its dividend, so a negative remainder is lifted by 2^32 before the
    // upper half is moved down: 3000000000 ends as -1294967296, and -3000000000 as 1294967296.
    if (wrapped < 0)
        wrapped += kModulus;
    if (wrapped >= 2147483648.0L)
        wrapped -= kModulus;
    return wrapped;
}

struct Function {
    std::string_view name;
    FunctionResult (*apply)(long double x);
};

// NaN from a library call raises here instead of giving a status: arcsin of 2 and lg of -1 both
// do, whereas ln of -1 is turned away earlier with the domain status.
FunctionResult ok(long double value)
{
    return { math::checkedResult(value), kSuccess };
}

constexpr std::array kFunctions = {
    Function { "ln", [](long double x) { return x <= 0 ? FunctionResult { 0, kOutsideDomain } : ok(std::log(x)); } },
    Function { "sin", [](long double x) { return ok(std::sin(x)); } },
    Function { "cos", [](long double x) { return ok(std::cos(x)); } },
    Function { "tg", [](long double x) { return ok(std::tan(x)); } },
    Function { "ctg", [](long double x) { return ok(reciprocal(std::tan(x))); } },
    Function { "secant", [](long double x) { return ok(reciprocal(std::cos(x))); } },
    Function { "cosecant", [](long double x) { return ok(reciprocal(std::sin(x))); } },
    Function { "arcsin", [](long double x) { return ok(std::asin(x)); } },
    Function { "arccos", [](long double x) { return ok(std::acos(x)); } },
    Function { "sinh", [](long double x) { return ok(std::sinh(x)); } },
    Function { "cosh", [](long double x) { return ok(std::cosh(x)); } },
    Function { "tanh", [](long double x) { return ok(std::tanh(x)); } },
    Function { "arcsinh", [](long double x) { return ok(std::asinh(x)); } },
    Function { "arccosh", [](long double x) { return ok(std::acosh(x)); } },
    Function { "arctanh", [](long double x) { return ok(std::atanh(offPoles(x, { -1, 1 }))); } },
    Function { "lg", [](long double x) { return ok(std::log10(offPoles(x, { 0 }))); } },
    Function { "log2", [](long double x) { return ok(std::log2(offPoles(x, { 0 }))); } },
    Function { "sqrt", [](long double x) { return x < 0 ? FunctionResult { 0, kOutsideDomain } : ok(std::sqrt(x)); } },
    Function { "abs", [](long double x) { return ok(std::fabs(x)); } },
    Function { "sign", [](long double x) { return ok(x > 0 ? 1.0L : x < 0 ? -1.0L : 0.0L); } },
    Function { "round", [](long double x) { return ok(roundHalfEven(x)); } },
    Function { "trunc", [](long double x) { return ok(std::trunc(x)); } },
    Function { "frac", [](long double x) { return ok(x - std::trunc(x)); } },
    Function { "ceil", [](long double x) { return ok(toInt32(std::ceil(x))); } },
    Function { "floor", [](long double x) { return ok(toInt32(std::floor(x))); } },
    Function { "random", [](long double x) { return ok(math::randomBelow(x)); } },
};

}

FunctionResult ApplyFunction(std::string_view name, long double x)
{
    // The comparison is case-sensitive and the table's names are lower-case; Evaluate lower-cases
    // its text before names get here.
    for (const Function& function : kFunctions) {
        if (function.name == name)
            return function.apply(x);
    }
    return { 0, kUnknownFunction };
}

std::vector<std::string_view> FunctionNames()
{
    std::vector<std::string_view> names;
    for (const Function& function : kFunctions)
        names.push_back(function.name);
    return names;
}

}

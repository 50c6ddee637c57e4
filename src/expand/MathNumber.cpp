#include "expand/MathNumber.h"

#include "core/Exception.h"
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace autorun::math {

namespace {

// Up to 18 decimal digits fit exactly in the 64-bit mantissa, so reading them directly
// gives the same value as the general conversion, only without its cost.
constexpr size_t kFastDigits = 18;

bool parseSmallInteger(std::string_view text, long double& value)
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.size() > kFastDigits)
        return false;
    uint64_t number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    value = negative ? -static_cast<long double>(number) : static_cast<long double>(number);
    return true;
}

}

long double operandValue(std::string_view text)
{
    long double value = 0;
    if (parseSmallInteger(text, value))
        return value;
    value = toNumber(text);
    if (std::isinf(value))
        raiseOverflow();
    return value;
}

std::string valueText(long double value)
{
    // Whole values below 10^15 have at most 15 digits, so their 15-digit text is exact.
    if (value == std::trunc(value) && std::fabs(value) < 1e15L) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int64_t>(value));
        return std::string(buffer, result.ptr);
    }
    return formatNumber(value);
}

long double checkedResult(long double value)
{
    if (std::isnan(value))
        raiseInvalidOperation();
    if (std::isinf(value))
        raiseOverflow();
    return value;
}

void raiseInvalidOperation()
{
    raise("Invalid floating point operation");
}

void raiseDivisionByZero()
{
    raise("Floating point division by zero");
}

void raiseOverflow()
{
    raise("Floating point overflow");
}

}

#include "expand/MathShortcut.h"

#include "core/IntegerText.h"

#include <cstdint>

namespace autorun {

namespace {

// Two numbers of nine digits stay within plus or minus 1999999998, so neither the parsing nor the
// sum can overflow.
constexpr size_t maximumDigits = 9;

// The digits at the front of `text`, consumed; nothing when there are none or too many.
std::optional<int64_t> leadingNumber(std::string_view& text)
{
    size_t length = 0;
    int64_t value = 0;
    while (length < text.size() && isDigit(text[length])) {
        if (++length > maximumDigits)
            return std::nullopt;
        value = value * 10 + (text[length - 1] - '0');
    }
    if (length == 0)
        return std::nullopt;
    text.remove_prefix(length);
    return value;
}

}

std::optional<std::string> simpleSum(std::string_view expression)
{
    std::string_view rest = expression;
    const auto left = leadingNumber(rest);
    if (!left || rest.empty() || (rest.front() != '+' && rest.front() != '-'))
        return std::nullopt;
    const char operation = rest.front();
    rest.remove_prefix(1);
    const auto right = leadingNumber(rest);
    // Text left after the second number, as in "1+2+3", rejects the whole expression.
    if (!right || !rest.empty())
        return std::nullopt;
    return std::to_string(operation == '+' ? *left + *right : *left - *right);
}

}

#include "core/IntegerText.h"

#include "core/Exception.h"

#include <string>

namespace autorun {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

std::optional<int32_t> parseHexDigits(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0 || value > 0x0FFFFFFFu)
            return std::nullopt;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    const auto signedValue = static_cast<int32_t>(value);
    // Negating the most negative value keeps it, as 32-bit arithmetic does.
    return negative ? static_cast<int32_t>(0u - value) : signedValue;
}

std::optional<int32_t> parseDecimalDigits(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > 2147483648ull)
            return std::nullopt;
    }
    if (value == 2147483648ull && !negative)
        return std::nullopt;
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(value)) : static_cast<int32_t>(value);
}

struct SignedText {
    std::string_view rest;
    bool negative { false };
};

SignedText skipBlanksAndSign(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    return { text.substr(pos), negative };
}

}

std::optional<int32_t> parseMenuInteger(std::string_view text)
{
    std::string rewritten;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // Not `rewritten = "$"`: GCC 12 warns falsely on assigning a one-character literal
        // to a string (-Wrestrict, GCC bug 105329).
        rewritten.assign(1, '$');
        rewritten.append(text.substr(2));
        text = rewritten;
    }
    const auto [rest, negative] = skipBlanksAndSign(text);
    if (rest.empty())
        return std::nullopt;
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')
        return parseHexDigits(rest.substr(1), negative);
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        return parseHexDigits(rest.substr(2), negative);
    return parseDecimalDigits(rest, negative);
}

std::optional<int32_t> parsePlatformInteger(std::string_view text)
{
    const auto [rest, negative] = skipBlanksAndSign(text);
    if (rest.empty())
        return std::nullopt;
    if (rest[0] == '$')
        return parseHexDigits(rest.substr(1), negative);
    return parseDecimalDigits(rest, negative);
}

int32_t toInteger(std::string_view text)
{
    if (const auto value = parsePlatformInteger(text))
        return *value;
    raise("'%s' is not a valid integer value", { text });
}

}

#include "core/IntegerText.h"

#include "core/Exception.h"

#include <string>

namespace autorun {

int hexDigitValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

namespace {

enum class Sign { Plus, Minus };

std::optional<int32_t> parseHexDigits(std::string_view digits, Sign sign)
{
    if (digits.empty())
        return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        // Checked before the shift, as a value above 0x0FFFFFFF would lose its top digit.
        // "FFFFFFFF" passes and becomes -1, a ninth F fails, while leading zeros cost nothing.
        if (digit < 0 || value > 0x0FFFFFFFu)
            return std::nullopt;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    const auto signedValue = static_cast<int32_t>(value);
    // Negating the most negative value keeps it, as 32-bit arithmetic does.
    return sign == Sign::Minus ? static_cast<int32_t>(0u - value) : signedValue;
}

std::optional<int32_t> parseDecimalDigits(std::string_view digits, Sign sign)
{
    if (digits.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Stopping here keeps the 64-bit value from overflowing on long input. 2147483648 itself
        // is let through, as it is valid after a minus.
        if (value > 2147483648ull)
            return std::nullopt;
    }
    if (value == 2147483648ull && sign == Sign::Plus)
        return std::nullopt;
    return sign == Sign::Minus ? static_cast<int32_t>(-static_cast<int64_t>(value)) : static_cast<int32_t>(value);
}

struct SignedText {
    std::string_view rest;
    Sign sign { Sign::Plus };
};

// Only spaces are skipped and one sign is taken, so in "--5" the second minus reaches the digit
// parser and fails there.
SignedText skipBlanksAndSign(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    Sign sign = Sign::Plus;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        sign = text[pos] == '-' ? Sign::Minus : Sign::Plus;
        ++pos;
    }
    return { text.substr(pos), sign };
}

// The prefix in either letter case.
constexpr std::string_view hexPrefix = "0x";
constexpr std::string_view upperHexPrefix = "0X";

bool startsWithHexPrefix(std::string_view text)
{
    return text.starts_with(hexPrefix) || text.starts_with(upperHexPrefix);
}

}

std::optional<int32_t> parseMenuInteger(std::string_view text)
{
    // Declared outside the block below because `text`, and later `rest`, point into it. A bare
    // "0x" is too short to be rewritten and fails further down for want of digits.
    std::string rewritten;
    if (text.size() > hexPrefix.size() && startsWithHexPrefix(text)) {
        // Not `rewritten = "$"`: GCC 12 warns falsely on assigning a one-character literal
        // to a string (-Wrestrict, GCC bug 105329).
        rewritten.assign(1, '$');
        rewritten.append(text.substr(hexPrefix.size()));
        text = rewritten;
    }
    const auto [rest, sign] = skipBlanksAndSign(text);
    if (rest.empty())
        return std::nullopt;
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')
        return parseHexDigits(rest.substr(1), sign);
    // Reached when blanks or a sign come before the prefix: "-0x10" is not rewritten above and
    // gives -16 here.
    if (startsWithHexPrefix(rest))
        return parseHexDigits(rest.substr(hexPrefix.size()), sign);
    return parseDecimalDigits(rest, sign);
}

std::optional<int32_t> parsePlatformInteger(std::string_view text)
{
    const auto [rest, sign] = skipBlanksAndSign(text);
    if (rest.empty())
        return std::nullopt;
    if (rest[0] == '$')
        return parseHexDigits(rest.substr(1), sign);
    return parseDecimalDigits(rest, sign);
}

int32_t toInteger(std::string_view text)
{
    if (const auto value = parsePlatformInteger(text))
        return *value;
    raise("'%s' is not a valid integer value", { text });
}

}

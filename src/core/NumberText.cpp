/*
 * Converts between long double and comma-decimal text. Formatting lets printf round once into
 * scientific form, then rearranges those digits by exponent. Parsing checks the grammar by hand
 * while building a dot-decimal copy, and hands only that copy to the library converter, so
 * spellings such as "inf", "nan" or hexadecimal, which strtold would take, never reach it.
 */
#include "core/NumberText.h"

#include "core/Exception.h"
#include "core/IntegerText.h"
#include "core/Replace.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace autorun {

std::string formatNumber(long double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Negative zero compares equal to 0 and ends here too, so "-0" is never written.
    if (value == 0)
        return "0";

    // "%.14Le" gives d.dddddddddddddde+X: 15 significant digits, rounded.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14Le", value);
    std::string_view text(buffer);
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const size_t ePos = text.find('e');
    std::string digits;
    digits.push_back(text[0]);
    digits.append(text.substr(2, ePos - 2));
    // Adding 1 moves from the d.ddd form to 0.ddd, so for numbers from 1 up the exponent counts
    // the digits before the comma: 123.45 prints as 1.23450000000000e+02, giving digits "12345",
    // exponent 3 and the result "123,45".
    const int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str()) + 1;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string result = negative ? "-" : "";
    if (exponent >= -3 && exponent <= 15) {
        // Below 1, the zeros after the comma number -exponent: 0.0001 has exponent -3 and becomes
        // "0,0001".
        if (exponent <= 0) {
            result += "0,";
            result.append(static_cast<size_t>(-exponent), '0');
            result += digits;
        } else if (static_cast<size_t>(exponent) >= digits.size()) {
            // No fraction is left, so the trailing zeros stripped above are put back: 1500 has
            // digits "15" and exponent 4, and gets two.
            result += digits;
            result.append(static_cast<size_t>(exponent) - digits.size(), '0');
        } else {
            result += digits.substr(0, static_cast<size_t>(exponent));
            result += ',';
            result += digits.substr(static_cast<size_t>(exponent));
        }
        return result;
    }
    result += digits[0];
    if (digits.size() > 1) {
        result += ',';
        result += digits.substr(1);
    }
    result += 'E';
    // Takes back the 1 added earlier: 1e15 has exponent 16 here and is written "1E15".
    result += std::to_string(exponent - 1);
    return result;
}

std::optional<long double> parseNumber(std::string_view text)
{
    text = trimSpaces(text);

    std::string normalized;
    size_t pos = 0;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        // A plus is accepted but not copied, because from_chars rejects a leading one.
        if (text[pos] == '-')
            normalized.push_back('-');
        ++pos;
    }
    size_t digitCount = 0;
    while (pos < text.size() && isDigit(text[pos]))
        normalized.push_back(text[pos++]), ++digitCount;
    if (pos < text.size() && text[pos] == ',') {
        normalized.push_back('.');
        ++pos;
        while (pos < text.size() && isDigit(text[pos]))
            normalized.push_back(text[pos++]), ++digitCount;
    }
    // Digits on either side of the comma are enough: "5," and ",5" pass, while an empty text, a
    // bare sign or a lone comma fails.
    if (digitCount == 0)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        normalized.push_back('e');
        ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            normalized.push_back(text[pos++]);
        size_t exponentDigits = 0;
        while (pos < text.size() && isDigit(text[pos]))
            normalized.push_back(text[pos++]), ++exponentDigits;
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;

#ifdef _WIN32
    // mingw's from_chars reads long double through double; its strtold is exact, and the C
    // runtime's locale stays "C" there.
    char* parsedEnd = nullptr;
    errno = 0;
    const long double value = std::strtold(normalized.c_str(), &parsedEnd);
    if (parsedEnd != normalized.c_str() + normalized.size())
        return std::nullopt;
#else
    // from_chars ignores the process locale, which Qt sets from the environment.
    long double value = 0;
    const char* first = normalized.data();
    const char* last = first + normalized.size();
    const auto [parsedEnd, error] = std::from_chars(first, last, value);
    // On this error from_chars leaves value unmodified, so the result comes from the text:
    // "1e-9999" gives zero and "-1e9999" minus infinity, instead of a failure.
    if (error == std::errc::result_out_of_range) {
        const bool tiny = normalized.find("e-") != std::string::npos;
        const bool negative = normalized[0] == '-';
        if (tiny)
            return negative ? -0.0L : 0.0L;
        return negative ? -HUGE_VALL : HUGE_VALL;
    }
    if (error != std::errc() || parsedEnd != last)
        return std::nullopt;
#endif
    return value;
}

long double toNumber(std::string_view text)
{
    if (const auto value = parseNumber(text))
        return *value;
    raise("'%s' is not a valid floating point value", { text });
}

}

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace autorun {

// Text of a number as the engine writes it: 15 significant digits, the comma as decimal
// separator, fixed notation for decimal exponents -3 to 15 of the form 0.ddd x 10^e and
// "d,dddE-7" otherwise; "INF", "-INF" and "NAN" for the special values.
std::string formatNumber(long double value);

// Reads a number written with the comma as decimal separator: optional surrounding spaces,
// a sign, digits with at most one comma, an optional exponent. Nothing when it is no number.
std::optional<long double> parseNumber(std::string_view text);

// parseNumber, raising "'%s' is not a valid floating point value" on failure.
long double toNumber(std::string_view text);

}

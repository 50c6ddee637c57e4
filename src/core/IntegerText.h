#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace autorun {

// "0" to "9" and no other byte: every digit rule of menus and scripts is ASCII, whatever
// the locale.
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a hexadecimal digit (either letter case); -1 for any other byte.
int hexDigitValue(char c);

// The menu description's rule for integer keys: "0x"/"0X" taken as "$", leading spaces, a
// sign, then decimal digits or up to eight significant hexadecimal digits after "$", "x",
// "X" or "0x"; nothing may follow. Nothing when the text is not such an integer.
std::optional<int32_t> parseMenuInteger(std::string_view text);

// The platform's integer rule used by scripts: leading spaces, a sign, then decimal digits
// or hexadecimal digits after "$"; nothing may follow. Nothing when the text breaks it.
std::optional<int32_t> parsePlatformInteger(std::string_view text);

// parsePlatformInteger, raising "'%s' is not a valid integer value" on failure.
int32_t toInteger(std::string_view text);

}

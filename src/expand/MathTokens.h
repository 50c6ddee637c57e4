#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace autorun::math {

// A token holds at most this many characters; a longer text is cut.
constexpr size_t kMaxTokenLength = 255;

// Begins with "," or "." or a digit, or with a sign and is longer than the sign.
bool isNumberToken(std::string_view token);

// Begins with a lower-case Latin letter.
bool isNameToken(std::string_view token);

// The text after the replacements "+-" -> "-", "-+" -> "-", "--" -> "+", "++" -> "+",
// "[[" -> "[", "]]" -> "]", ":" -> "/", "**" -> "^", "." -> "," have been applied, in that
// order, until a whole round of them changes nothing.
std::string normalize(std::string_view text);

// Cuts a normalised flat text into tokens (replacing the contents of `tokens`).
void tokenize(std::string_view text, std::vector<std::string>& tokens);

}

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace autorun {

enum class StringCall { Copy, Cut };

// Resolves every `copy("T",A,B)` or `cut("T",A,B)` (the opener is `copy("` or `cut("`),
// first occurrence first. A is the character after `",` and the digits behind it; B is what
// follows A's decimal form and one separating character. A call whose ")" does not come
// within the line or the argument limit, or whose argument has no `",`, ends the step.
// Raises "'%s' is not a valid integer value" for an A or B that is no integer.
void expandStringCalls(std::string& line, std::string_view opener, StringCall kind);

// The substring of `text` from character `start` (1-based, below 1 counts as 1), at most
// `count` characters; empty when `start` is beyond the end or `count` is negative.
std::string copyText(std::string_view text, int32_t start, int32_t count);

// `text` without at most `count` characters from character `start` (1-based); unchanged
// when `start` is below 1 or beyond the end, or `count` is 0 or less.
std::string cutText(std::string_view text, int32_t start, int32_t count);

}

#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace autorun::pack {

// The known word closest to `word` (letters compared without regard to case, a swap of two
// neighbours counting as one change), when it is close enough to be a slip of the keyboard.
std::optional<std::string> nearestWord(std::string_view word, std::span<const std::string> known);

// " (did you mean "WORD"?)" for the nearest known word, or nothing.
std::string didYouMean(std::string_view word, std::span<const std::string> known);

}

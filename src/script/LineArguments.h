#pragma once

#include <optional>
#include <string_view>

namespace autorun {

// The text between the line's first `("` and its matching `")`; inner complete pairs stay
// inside. Nothing when the line holds no `("` or the match is missing before the line ends.
std::optional<std::string_view> quotedArgument(std::string_view line);

struct ArgumentPair {
    std::string_view first;
    std::string_view second;
};

// Splits an argument at its first `","`. Without the separator the first part is empty and
// the second is the argument less its first two characters.
ArgumentPair argumentPair(std::string_view argument);

// The message commands' frame: the line less its first `prefixLength` characters and its
// last two, whatever they are. Empty when the line is too short to hold both.
std::string_view fixedFrame(std::string_view line, size_t prefixLength);

}

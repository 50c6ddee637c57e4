#pragma once

#include <optional>
#include <string_view>

namespace autorun {

// The platform's boolean rule: a number (0 false, any other true) or the words true and
// false in any letter case. Nothing for any other text.
std::optional<bool> parseBoolean(std::string_view text);

// parseBoolean, raising "'%s' is not a valid boolean value" on failure.
bool toBoolean(std::string_view text);

// How a boolean is written out: "true" or "false".
constexpr std::string_view booleanText(bool value) { return value ? "true" : "false"; }

}

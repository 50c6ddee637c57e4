#pragma once

#include <string_view>

namespace autorun {

// The lines the runner handles itself, compared case-sensitively on the text as stored.
inline constexpr std::string_view endMarkers[] = { "$end_if$", "$END_IF$" };
inline constexpr std::string_view exitWord = "exit";
inline constexpr std::string_view gotoWord = "goto"; // a line that begins with it jumps
inline constexpr char labelEnd = ':'; // the target "goto finish" finds the line "finish:"

}

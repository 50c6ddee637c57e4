#pragma once

#include "core/Replace.h"

#include <string>
#include <string_view>

namespace autorun {

// The lines the runner handles itself, compared case-sensitively on the text as stored.
inline constexpr std::string_view endMarkers[] = { "$end_if$", "$END_IF$" };
inline constexpr std::string_view exitWord = "exit";
inline constexpr std::string_view gotoWord = "goto"; // a line that begins with it jumps
inline constexpr char labelEnd = ':'; // the target "goto finish" finds the line "finish:"

// The label a "goto" line jumps to: the line less "goto" and the character after it,
// trimmed, plus ":". It is taken as written, not expanded.
inline std::string jumpTarget(std::string_view line)
{
    const size_t skipped = gotoWord.size() + 1;
    std::string target(trimControl(line.size() > skipped ? line.substr(skipped) : std::string_view {}));
    target += labelEnd;
    return target;
}

}

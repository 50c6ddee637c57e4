#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace autorun {

// One call (or logic span) of a step as it stands in the line before the step begins.
struct CallSpan {
    size_t start;  // where its text begins
    size_t end;    // one past its text
    bool resolvable; // false: the step stops when it reaches this one (no closing bracket, no separator)
};

// A step resolves its first call, replaces every copy of that call's text in the whole line
// with the result and searches again. When the calls of a line stand apart from one another
// (no call's text or bracket scan reaches into another's) and no result forms a new opener
// with its neighbours, that gives the same line as a single walk from the left in which each
// call text is resolved once, at its first copy, and every later copy takes the remembered
// result. This walk does that in time proportional to the line.
//
// `spans` are the line's calls in line order, standing apart. `opener` is the text that
// begins a call, for the check that a result does not form a new one; empty when no result
// of the step can. The walk counts resolutions in `resolved`, raises "Out of memory" where
// the step by rounds would, and returns true with the expanded line in `line`. When a result
// does form a new opener it returns false: `line` then holds exactly what the step by rounds
// holds after that round, and the caller goes on round by round from there.
bool expandSeparateCalls(std::string& line, const std::vector<CallSpan>& spans, std::string_view opener,
    const std::function<std::string(std::string_view callText)>& result, size_t& resolved);

}

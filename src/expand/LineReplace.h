#pragma once

#include <string>
#include <string_view>

namespace autorun {

enum class Replacement { All, KeepLeading };

// An expanded line may not grow beyond this: a chain of variables whose values name each
// other doubles the line at every step, and the platform reports such a line as it reports
// any allocation that cannot be met.
inline constexpr size_t maximumExpandedLength = size_t { 64 } << 20;

// Whether the replacement function would replace anything: an occurrence of `key` that
// KeepLeading does not keep.
bool isReplaceable(std::string_view line, std::string_view key, Replacement how);

// Replaces `key` in `line` by replaceAll or replaceKeepLeading and returns whether anything
// was replaced. Raises "Out of memory" when the line would grow beyond the limit.
bool replaceInLine(std::string& line, std::string_view key, std::string_view value, Replacement how);

// replaceInLine, asking for the value only when the key is there to be replaced.
template<typename ValueOf>
bool replaceInLineWith(std::string& line, std::string_view key, Replacement how, ValueOf&& valueOf)
{
    if (!isReplaceable(line, key, how))
        return false;
    return replaceInLine(line, key, valueOf(), how);
}

}

/*
 * Replaces a key in a script line, measuring the grown line before any of it is built. A single
 * replaceable occurrence is edited in place; several go to replaceAll or replaceKeepLeading.
 */
#include "expand/LineReplace.h"

#include "core/Exception.h"
#include "core/Replace.h"

namespace autorun {

namespace {

size_t firstSearch(std::string_view line, std::string_view key, Replacement how)
{
    // Skips only a key at the very start: in "x=x" with key "x" the search begins at 1 and finds
    // the one at 2.
    return how == Replacement::KeepLeading && startsWith(line, key) ? key.size() : 0;
}

}

bool isReplaceable(std::string_view line, std::string_view key, Replacement how)
{
    if (key.empty())
        return false;
    return line.find(key, firstSearch(line, key, how)) != std::string_view::npos;
}

bool replaceInLine(std::string& line, std::string_view key, std::string_view value, Replacement how)
{
    if (key.empty())
        return false;
    const size_t first = line.find(key, firstSearch(line, key, how));
    if (first == std::string::npos)
        return false;
    if (value.size() > key.size()) {
        const size_t growth = value.size() - key.size();
        size_t length = line.size();
        // Sums the growth over non-overlapping occurrences: "aXbX" with "X" becoming "123" goes
        // from 4 to 6 to 8.
        for (size_t position = first; position != std::string::npos;) {
            if (length > maximumExpandedLength - growth)
                raise("Out of memory");
            length += growth;
            position = line.find(key, position + key.size());
        }
    }
    // The common case, one occurrence, is replaced in place without building a new line.
    if (line.find(key, first + key.size()) == std::string::npos) {
        line.replace(first, key.size(), value);
        return true;
    }
    line = how == Replacement::All ? replaceAll(line, key, value) : replaceKeepLeading(line, key, value);
    return true;
}

}

#include "expand/QuotedCalls.h"

#include "expand/LineReplace.h"
#include "expand/LineScan.h"

#include <algorithm>

namespace autorun {

void expandQuotedCalls(std::string& line, std::string_view opener,
    const std::function<std::string(std::string_view argument)>& result)
{
    // Each resolved call removes at least the "(" of its opener and a result brings none,
    // so the step ends after as many rounds as the line holds "(" characters; the bound
    // only matters should a result ever bring one.
    size_t rounds = static_cast<size_t>(std::count(line.begin(), line.end(), '('));
    size_t from = 0;
    while (rounds-- > 0) {
        const size_t opened = line.find(opener, from);
        if (opened == std::string::npos)
            return;
        const size_t start = opened + opener.size();
        const auto end = quotedArgumentEnd(line, start);
        if (!end)
            return;
        const std::string callText = line.substr(opened, *end + 2 - opened);
        const std::string value = result(std::string_view(callText).substr(opener.size(), *end - start));
        replaceInLine(line, callText, value, Replacement::All);
        // The text before the call held no opener; the value can complete one only together
        // with the characters just before it.
        from = opened >= opener.size() ? opened - (opener.size() - 1) : 0;
    }
}

}

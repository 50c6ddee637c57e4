#include "expand/QuotedCalls.h"

#include "expand/LineReplace.h"
#include "expand/LineScan.h"
#include "expand/SeparateCalls.h"

#include <algorithm>
#include <optional>

namespace autorun {

namespace {

// The calls of the line, when none of them has another opener within the text its argument
// scan reads.
std::optional<std::vector<CallSpan>> separateCalls(std::string_view line, std::string_view opener)
{
    std::vector<CallSpan> spans;
    size_t read = 0;
    for (size_t opened = line.find(opener); opened != std::string_view::npos; opened = line.find(opener, opened + 1)) {
        if (opened < read)
            return std::nullopt;
        const size_t start = opened + opener.size();
        if (const auto end = quotedArgumentEnd(line, start)) {
            read = *end + 2;
            spans.push_back({ opened, read, true });
        } else {
            read = std::min(line.size(), start + maximumArgumentLength + 2);
            spans.push_back({ opened, opened, false });
        }
    }
    return spans;
}

void expandRoundByRound(std::string& line, std::string_view opener,
    const std::function<std::string(std::string_view argument)>& result, size_t rounds)
{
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

void expandQuotedCalls(std::string& line, std::string_view opener,
    const std::function<std::string(std::string_view argument)>& result)
{
    const size_t first = line.find(opener);
    if (first == std::string::npos)
        return;
    // A line of one call, the common case, has nothing to gain from the single walk.
    const bool several = line.find(opener, first + 1) != std::string::npos;
    // Each resolved call removes at least the "(" of its opener and a result brings none,
    // so the step ends after as many rounds as the line holds "(" characters; the bound
    // only matters should a result ever bring one.
    const size_t rounds = static_cast<size_t>(std::count(line.begin(), line.end(), '('));
    size_t resolved = 0;
    if (const auto spans = several ? separateCalls(line, opener) : std::nullopt; spans && spans->size() > 1) {
        const bool done = expandSeparateCalls(line, *spans, opener, [&](std::string_view call) {
            return result(call.substr(opener.size(), call.size() - opener.size() - 2));
        }, resolved);
        if (done)
            return;
    }
    expandRoundByRound(line, opener, result, rounds - resolved);
}

}

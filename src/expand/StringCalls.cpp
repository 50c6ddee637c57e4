#include "expand/StringCalls.h"

#include "core/IntegerText.h"
#include "expand/LineReplace.h"
#include "expand/LineScan.h"
#include "expand/SeparateCalls.h"

#include <optional>

namespace autorun {

namespace {

std::string resolve(std::string_view argument, size_t separator, StringCall kind)
{
    const std::string_view text = argument.substr(0, separator);
    const size_t firstOfA = separator + 2;
    size_t endOfA = std::min(firstOfA + 1, argument.size());
    while (endOfA < argument.size() && isDigit(argument[endOfA]))
        ++endOfA;
    const int32_t start = toInteger(argument.substr(std::min(firstOfA, argument.size()), endOfA - std::min(firstOfA, argument.size())));
    // B is found by the length of A's plain decimal form, not by where A's text ended.
    const size_t skipped = firstOfA + std::to_string(start).size() + 1;
    const int32_t count = toInteger(skipped < argument.size() ? argument.substr(skipped) : std::string_view());
    return kind == StringCall::Copy ? copyText(text, start, count) : cutText(text, start, count);
}

}

std::string copyText(std::string_view text, int32_t start, int32_t count)
{
    const int64_t first = start < 1 ? 1 : start;
    if (first > static_cast<int64_t>(text.size()) || count < 0)
        return {};
    return std::string(text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(count)));
}

std::string cutText(std::string_view text, int32_t start, int32_t count)
{
    std::string result(text);
    if (start < 1 || static_cast<size_t>(start) > text.size() || count <= 0)
        return result;
    result.erase(static_cast<size_t>(start - 1), static_cast<size_t>(count));
    return result;
}

namespace {

// The calls of the line, when none of them has another opener within the text its scan
// reads. A call without its ")" or without the separator ends the step where it stands.
std::optional<std::vector<CallSpan>> separateCalls(std::string_view line, std::string_view opener)
{
    std::vector<CallSpan> spans;
    size_t read = 0;
    for (size_t found = line.find(opener); found != std::string_view::npos; found = line.find(opener, found + 1)) {
        if (found < read)
            return std::nullopt;
        const size_t start = found + opener.size();
        const auto end = stringCallEnd(line, start);
        if (!end) {
            read = std::min(line.size(), start + maximumArgumentLength + 1);
            spans.push_back({ found, found, false });
            continue;
        }
        read = *end + 1;
        const bool separated = line.substr(start, *end - start).find("\",") != std::string_view::npos;
        spans.push_back({ found, separated ? read : found, separated });
    }
    return spans;
}

}

void expandStringCalls(std::string& line, std::string_view opener, StringCall kind)
{
    const size_t first = line.find(opener);
    if (first == std::string::npos)
        return;
    // A line of one call, the common case, has nothing to gain from the single walk.
    const bool several = line.find(opener, first + 1) != std::string::npos;
    if (const auto spans = several ? separateCalls(line, opener) : std::nullopt; spans && spans->size() > 1) {
        size_t resolved = 0;
        const bool done = expandSeparateCalls(line, *spans, opener, [&](std::string_view call) {
            const std::string_view argument = call.substr(opener.size(), call.size() - opener.size() - 1);
            return resolve(argument, argument.find("\","), kind);
        }, resolved);
        if (done)
            return;
    }
    while (true) {
        const size_t found = line.find(opener);
        if (found == std::string::npos)
            return;
        const size_t start = found + opener.size();
        const auto end = stringCallEnd(line, start);
        if (!end)
            return;
        const std::string callText = line.substr(found, *end + 1 - found);
        const std::string_view argument = std::string_view(callText).substr(opener.size(), *end - start);
        const size_t separator = argument.find("\",");
        if (separator == std::string_view::npos)
            return;
        // The result is a part of the call's own text, so every round shortens the line.
        replaceInLine(line, callText, resolve(argument, separator, kind), Replacement::All);
    }
}

}

#include "expand/StringCalls.h"

#include "core/IntegerText.h"
#include "expand/LineReplace.h"
#include "expand/LineScan.h"

namespace autorun {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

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

void expandStringCalls(std::string& line, std::string_view opener, StringCall kind)
{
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

/*
 * Finds command arguments by the quotes and brackets around them, and returns views into the given
 * text, which must outlive them.
 */
#include "script/LineArguments.h"

namespace autorun {

std::optional<std::string_view> quotedArgument(std::string_view line)
{
    const size_t open = line.find("(\"");
    if (open == std::string_view::npos)
        return std::nullopt;
    const size_t begin = open + 2;
    int depth = 1;
    // For f("a("b")c") the depth goes 1, 2, 1, 0 and the result is a("b")c.
    for (size_t pos = begin; pos + 1 < line.size(); ++pos) {
        if (line[pos] == '(' && line[pos + 1] == '"') {
            ++depth;
        } else if (line[pos] == '"' && line[pos + 1] == ')') {
            if (--depth == 0)
                return line.substr(begin, pos - begin);
        }
    }
    return std::nullopt;
}

ArgumentPair argumentPair(std::string_view argument)
{
    constexpr std::string_view separator = "\",\"";
    const size_t at = argument.find(separator);
    if (at == std::string_view::npos)
        return { {}, argument.substr(argument.size() < 2 ? argument.size() : 2) };
    return { argument.substr(0, at), argument.substr(at + separator.size()) };
}

std::string_view fixedFrame(std::string_view line, size_t prefixLength)
{
    // message("Hi") has 13 characters and a prefix of 9, which leaves 2: Hi. Without this test a
    // short line would make the unsigned subtraction wrap.
    if (line.size() < prefixLength + 2)
        return {};
    return line.substr(prefixLength, line.size() - prefixLength - 2);
}

}

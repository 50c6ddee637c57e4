/*
 * Finds where a call's argument ends, scanning right from just after its opener, and collects a
 * logic word's left operand by scanning left. Each scan starts at depth 1 for the parenthesis
 * already open and stops at depth 0.
 */
#include "expand/LineScan.h"

#include <algorithm>

namespace autorun {

namespace {

size_t scanLimit(std::string_view line, size_t start)
{
    if (start >= line.size())
        return start;
    // The extra 1 lets the closer itself stand right after an argument of the maximum length.
    return start + std::min(line.size() - start, maximumArgumentLength + 1);
}

}

// Only the pairs (" and ") count, and the result is the closing quote's position: a("b")c")
// scanned from 0 gives 7.
std::optional<size_t> quotedArgumentEnd(std::string_view line, size_t start)
{
    int depth = 1;
    const size_t limit = scanLimit(line, start);
    for (size_t position = start; position < limit && position + 1 < line.size(); ++position) {
        const char first = line[position];
        const char second = line[position + 1];
        if (first == '(' && second == '"')
            ++depth;
        else if (first == '"' && second == ')')
            --depth;
        if (depth == 0)
            return position;
    }
    return std::nullopt;
}

std::optional<size_t> closingParenthesis(std::string_view line, size_t start)
{
    int depth = 1;
    const size_t limit = scanLimit(line, start);
    for (size_t position = start; position < limit; ++position) {
        if (line[position] == '(')
            ++depth;
        else if (line[position] == ')')
            --depth;
        if (depth == 0)
            return position;
    }
    return std::nullopt;
}

std::optional<size_t> stringCallEnd(std::string_view line, size_t start)
{
    int depth = 1;
    bool quoteSeen = false;
    const size_t limit = scanLimit(line, start);
    for (size_t position = start; position < limit; ++position) {
        const char c = line[position];
        if (c == '"')
            quoteSeen = true;
        // Parentheses before the first quote are ignored, so a)",1,2) scanned from 0 ends at 7,
        // not 1.
        if (!quoteSeen)
            continue;
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (depth == 0)
            return position;
    }
    return std::nullopt;
}

std::string leftOperand(std::string_view line, size_t closing)
{
    std::string operand;
    int depth = 1;
    size_t position = std::min(closing, line.size());
    while (position > 0) {
        const char c = line[--position];
        if (c == '(')
            --depth;
        else if (c == ')')
            ++depth;
        // Inner opening parentheses are dropped too, while closing ones stay: x(a(b)c) with
        // closing at 7 gives ab)c. With no matching opener the operand reaches back to the line's
        // start.
        if (c != '(')
            operand.push_back(c);
        if (depth == 0)
            break;
    }
    std::reverse(operand.begin(), operand.end());
    return operand;
}

}

#include "expand/LogicWords.h"

#include "core/BooleanText.h"
#include "expand/LineReplace.h"
#include "expand/LineScan.h"
#include "expand/SeparateCalls.h"

#include <optional>

namespace autorun {

namespace {

// The first bracket in line[from, to), if any.
size_t firstBracket(std::string_view line, size_t from, size_t to)
{
    for (size_t position = from; position < to; ++position) {
        if (line[position] == '(' || line[position] == ')')
            return position;
    }
    return std::string_view::npos;
}

// The spans "(A)" + word + "(B)" of the line, when every operand is free of brackets, each
// A has its own "(" after the span before it and no span's scans reach into another. A
// "true" or "false" put in for a span then changes no other span, and forms no word.
std::optional<std::vector<CallSpan>> separateSpans(std::string_view line, std::string_view word)
{
    std::vector<CallSpan> spans;
    size_t read = 0;
    for (size_t found = line.find(word); found != std::string_view::npos; found = line.find(word, found + 1)) {
        if (found < read)
            return std::nullopt;
        const size_t rightStart = found + word.size();
        const size_t limit = std::min(line.size(), rightStart + maximumArgumentLength + 1);
        const size_t right = firstBracket(line, rightStart, limit);
        if (right == std::string_view::npos) {
            spans.push_back({ found, found, false });
            read = limit;
            continue;
        }
        if (line[right] == '(')
            return std::nullopt;
        size_t open = found;
        while (open > read && line[open - 1] != '(' && line[open - 1] != ')')
            --open;
        if (open == read || line[open - 1] != '(')
            return std::nullopt;
        spans.push_back({ open - 1, right + 1, true });
        read = right + 1;
    }
    return spans;
}

bool resolve(std::string_view left, std::string_view right, LogicWord kind)
{
    const bool leftValue = toBoolean(left);
    if (kind == LogicWord::Or ? !leftValue : leftValue)
        return toBoolean(right);
    return leftValue;
}

void resolveNegations(std::string& line, std::string_view opener)
{
    while (true) {
        const size_t found = line.find(opener);
        if (found == std::string::npos)
            return;
        const size_t start = found + opener.size();
        const auto end = closingParenthesis(line, start);
        if (!end)
            return;
        const bool value = !toBoolean(std::string_view(line).substr(start, *end - start));
        const std::string span = line.substr(found, *end + 1 - found);
        replaceInLine(line, span, booleanText(value), Replacement::All);
    }
}

std::optional<std::vector<CallSpan>> separateNegations(std::string_view line, std::string_view opener)
{
    std::vector<CallSpan> spans;
    size_t read = 0;
    for (size_t found = line.find(opener); found != std::string_view::npos; found = line.find(opener, found + 1)) {
        if (found < read)
            return std::nullopt;
        const size_t start = found + opener.size();
        if (const auto end = closingParenthesis(line, start)) {
            read = *end + 1;
            spans.push_back({ found, read, true });
        } else {
            read = std::min(line.size(), start + maximumArgumentLength + 1);
            spans.push_back({ found, found, false });
        }
    }
    return spans;
}

}

void expandLogicWord(std::string& line, std::string_view word, LogicWord kind)
{
    const size_t first = line.find(word);
    if (first == std::string::npos)
        return;
    // A line of one call, the common case, has nothing to gain from the single walk.
    const bool several = line.find(word, first + 1) != std::string::npos;
    if (const auto spans = several ? separateSpans(line, word) : std::nullopt; spans && spans->size() > 1) {
        size_t resolved = 0;
        expandSeparateCalls(line, *spans, {}, [&](std::string_view span) {
            const size_t at = span.find(word);
            return std::string(booleanText(resolve(span.substr(1, at - 1),
                span.substr(at + word.size(), span.size() - 1 - at - word.size()), kind)));
        }, resolved);
        return;
    }
    while (true) {
        const size_t found = line.find(word);
        if (found == std::string::npos)
            return;
        const size_t rightStart = found + word.size();
        const auto rightEnd = closingParenthesis(line, rightStart);
        if (!rightEnd)
            return;
        const std::string left = leftOperand(line, found);
        const std::string right = line.substr(rightStart, *rightEnd - rightStart);
        const bool value = resolve(left, right, kind);
        std::string span = "(";
        span += left;
        span += word;
        span += right;
        span += ')';
        // A left operand without its own "(" (at the line start, or holding brackets of its
        // own) gives a span the line does not hold: nothing more can be resolved.
        if (!replaceInLine(line, span, booleanText(value), Replacement::All))
            return;
    }
}

void expandNegation(std::string& line, std::string_view opener)
{
    const size_t first = line.find(opener);
    if (first == std::string::npos)
        return;
    // A line of one call, the common case, has nothing to gain from the single walk.
    const bool several = line.find(opener, first + 1) != std::string::npos;
    if (const auto spans = several ? separateNegations(line, opener) : std::nullopt; spans && spans->size() > 1) {
        size_t resolved = 0;
        expandSeparateCalls(line, *spans, {}, [&](std::string_view span) {
            return std::string(booleanText(!toBoolean(span.substr(opener.size(), span.size() - opener.size() - 1))));
        }, resolved);
        return;
    }
    resolveNegations(line, opener);
}

}

#include "expand/LogicWords.h"

#include "core/BooleanText.h"
#include "expand/LineReplace.h"
#include "expand/LineScan.h"

namespace autorun {

namespace {

std::string_view booleanText(bool value)
{
    return value ? "true" : "false";
}

}

void expandLogicWord(std::string& line, std::string_view word, LogicWord kind)
{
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
        const bool leftValue = toBoolean(left);
        bool value = leftValue;
        if (kind == LogicWord::Or ? !leftValue : leftValue)
            value = toBoolean(right);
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

}

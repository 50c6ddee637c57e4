#include "script/Conditions.h"

#include "core/IntegerText.h"
#include "core/NumberText.h"

#include <array>
#include <cstring>

namespace autorun {

namespace {

// The longer operators come first so that "<>" is not read as "<".
constexpr std::array<std::string_view, 6> operatorOrder { ">=", "<=", "<>", ">", "<", "=" };

bool isQuotedText(std::string_view text)
{
    return !text.empty() && text.front() == '"' && text.back() == '"';
}

// A lone quote mark passes isQuotedText, being first and last character at once; the size test
// keeps the subtraction from wrapping round.
std::string_view unquoted(std::string_view text)
{
    return text.size() < 2 ? std::string_view {} : text.substr(1, text.size() - 2);
}

std::optional<bool> booleanWord(std::string_view text)
{
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    return std::nullopt;
}

// A minus sign or a digit, then digits with at most one comma: no blank, no point.
bool looksLikeNumber(std::string_view text)
{
    if (text.empty() || !(text.front() == '-' || isDigit(text.front())))
        return false;
    int commas = 0;
    for (const char c : text.substr(1)) {
        if (c == ',') {
            if (++commas > 1)
                return false;
        } else if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

int compareBytes(std::string_view a, std::string_view b)
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    // An empty view may hold a null pointer, which memcmp must not get. Bytes compare as unsigned
    // values; after an equal common part the shorter text is less, so "ab" comes before "abc".
    if (common > 0) {
        if (const int byBytes = std::memcmp(a.data(), b.data(), common))
            return byBytes < 0 ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

template<typename T>
int compareOrdered(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// -1, 0 or 1 as left is less than, equal to or greater than right.
int compareOperands(std::string_view left, std::string_view right)
{
    if (isQuotedText(left) && isQuotedText(right))
        return compareBytes(unquoted(left), unquoted(right));
    const auto leftBoolean = booleanWord(left);
    const auto rightBoolean = booleanWord(right);
    if (leftBoolean && rightBoolean)
        return compareOrdered(*leftBoolean, *rightBoolean);
    const auto leftInteger = parsePlatformInteger(left);
    const auto rightInteger = parsePlatformInteger(right);
    if (leftInteger && rightInteger)
        return compareOrdered(*leftInteger, *rightInteger);
    // 1,5 against 2 lands here, since 1,5 is no integer, and gives -1.
    if (looksLikeNumber(left) && looksLikeNumber(right))
        return compareOrdered(toNumber(left), toNumber(right));
    // Order 0 makes =, <= and >= hold and the other three fail, as with true against 5.
    return 0;
}

}

bool CompareValues(std::string_view left, std::string_view right, std::string_view op)
{
    const int order = compareOperands(left, right);
    if (op == "=")
        return order == 0;
    if (op == "<>")
        return order != 0;
    if (op == "<")
        return order < 0;
    if (op == ">")
        return order > 0;
    if (op == "<=")
        return order <= 0;
    if (op == ">=")
        return order >= 0;
    return false;
}

std::string_view conditionText(std::string_view line)
{
    const size_t open = line.find('(');
    if (open != std::string_view::npos)
        line.remove_prefix(open + 1);
    // "if(" leaves nothing after the bracket, and remove_suffix on an empty view is undefined.
    if (!line.empty())
        line.remove_suffix(1);
    return line;
}

std::optional<Condition> splitCondition(std::string_view text)
{
    // The order of the list beats the position in the text: a=b<>c splits at <> into a=b and c.
    for (const std::string_view op : operatorOrder) {
        const size_t at = text.find(op);
        if (at != std::string_view::npos)
            return Condition { text.substr(0, at), op, text.substr(at + op.size()) };
    }
    return std::nullopt;
}

}

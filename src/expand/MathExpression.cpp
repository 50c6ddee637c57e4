#include "expand/MathExpression.h"

#include "core/Cp1251.h"
#include "expand/MathReduction.h"
#include "expand/MathShortcut.h"
#include "expand/MathStatus.h"
#include "expand/MathTokens.h"

#include <vector>

namespace autorun {

namespace {

constexpr std::string_view kPiText = "3,14159265358979";
constexpr std::string_view kEText = "2,71828182845905";

// Deleting adjacent "()" pairs until none is left empties the parentheses exactly when no
// prefix closes more groups than it opens and the whole opens as many as it closes.
bool isBalanced(std::string_view text)
{
    size_t open = 0;
    for (const char c : text) {
        if (c == '(') {
            ++open;
        } else if (c == ')') {
            if (open == 0)
                return false;
            --open;
        }
    }
    return open == 0;
}

bool isLatinLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "pi" anywhere, then each "e" with no Latin letter on either side. Only the lower-case
// spellings are constants: the text is lower-cased after this step.
std::string replaceConstants(std::string_view text)
{
    std::string withPi;
    withPi.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 'p' && i + 1 < text.size() && text[i + 1] == 'i') {
            withPi += kPiText;
            ++i;
        } else {
            withPi.push_back(text[i]);
        }
    }
    if (withPi.find('e') == std::string::npos)
        return withPi;

    std::string result;
    result.reserve(withPi.size() + kEText.size());
    for (size_t i = 0; i < withPi.size(); ++i) {
        const bool alone = withPi[i] == 'e' && (i == 0 || !isLatinLetter(withPi[i - 1]))
            && (i + 1 == withPi.size() || !isLatinLetter(withPi[i + 1]));
        if (alone)
            result += kEText;
        else
            result.push_back(withPi[i]);
    }
    return result;
}

std::string withoutSpaces(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != ' ')
            result.push_back(c);
    }
    return result;
}

}

std::string Calc(std::string_view expression)
{
    return Evaluate(expression).text;
}

Evaluation Evaluate(std::string_view expression)
{
    if (auto sum = simpleSum(expression))
        return { std::move(*sum), math::kSuccess };
    if (expression.empty())
        return { {}, math::kEmpty };
    if (!isBalanced(expression))
        return { {}, math::kUnbalanced };
    const std::string text = replaceConstants(withoutSpaces(expression));
    if (text.empty())
        return { {}, math::kEmpty };
    Evaluation groups = FlattenGroups(lowerAnsi(text));
    if (groups.status != math::kSuccess)
        return groups;
    return EvaluateFlat(groups.text);
}

Evaluation EvaluateFlat(std::string_view text)
{
    if (text.empty())
        return {};
    std::vector<std::string> tokens;
    std::vector<std::string> scratch;
    math::tokenize(math::normalize(text), tokens);
    scratch.reserve(tokens.size());
    return math::reduce(tokens, scratch);
}

// The groups open at any moment are a stack of partial texts, so nesting depth costs heap,
// not call stack: a hundred thousand nested parentheses are as safe as two.
Evaluation FlattenGroups(std::string_view text)
{
    std::vector<std::string> open(1);
    open.front().reserve(text.size());

    // Closes the innermost open group: its value, in brackets, joins the text around it.
    const auto close = [&open]() -> int {
        Evaluation value = EvaluateFlat(open.back());
        open.pop_back();
        std::string& outer = open.back();
        outer.push_back('[');
        outer += value.text;
        outer.push_back(']');
        return value.status;
    };
    // After a failure each group still open ends with the bracket of the one inside it.
    // Joined in one walk: folding each level into the one around it would copy the inner
    // text once per level.
    const auto closeUnevaluated = [&open]() {
        size_t length = 0;
        for (const std::string& level : open)
            length += level.size() + 2;
        std::string result;
        result.reserve(length);
        for (size_t i = 0; i < open.size(); ++i) {
            if (i > 0)
                result.push_back('[');
            result += open[i];
        }
        result.append(open.size() - 1, ']');
        return result;
    };

    for (const char c : text) {
        if (c == '(') {
            open.emplace_back();
        } else if (c == ')' && open.size() > 1) {
            if (const int status = close(); status != math::kSuccess)
                return { closeUnevaluated(), status };
        } else {
            open.back().push_back(c);
        }
    }
    // A group left open runs to the end of the text.
    while (open.size() > 1) {
        if (const int status = close(); status != math::kSuccess)
            return { closeUnevaluated(), status };
    }
    return { std::move(open.front()), math::kSuccess };
}

}

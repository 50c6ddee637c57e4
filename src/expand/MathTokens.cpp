#include "expand/MathTokens.h"

#include "core/IntegerText.h"

namespace autorun::math {

namespace {

enum class CharClass { None, Name, Number, Plus, Minus, Times, Divide, Power, Factorial, Bracket };

CharClass classOf(char c)
{
    if (c >= 'a' && c <= 'z')
        return CharClass::Name;
    if (isDigit(c) || c == ',')
        return CharClass::Number;
    switch (c) {
    case '+': return CharClass::Plus;
    case '-': return CharClass::Minus;
    case '*': return CharClass::Times;
    case '/': return CharClass::Divide;
    case '^': return CharClass::Power;
    case '!': return CharClass::Factorial;
    case '[': return CharClass::Bracket;
    default: return CharClass::None;
    }
}

bool isSign(char c)
{
    return c == '+' || c == '-';
}

size_t runEnd(std::string_view text, size_t begin, char c)
{
    size_t end = begin;
    while (end < text.size() && text[end] == c)
        ++end;
    return end;
}

}

bool isNumberToken(std::string_view token)
{
    if (token.empty())
        return false;
    const char first = token.front();
    if (first == ',' || first == '.' || isDigit(first))
        return true;
    return isSign(first) && token.size() > 1;
}

bool isNameToken(std::string_view token)
{
    return !token.empty() && token.front() >= 'a' && token.front() <= 'z';
}

// Repeating the replacement rounds until nothing changes reaches a text that one walk can
// compute directly: the sign rules keep the parity of the minus signs in a run of signs and
// shrink it until one sign is left, the bracket rules shrink a run of one bracket to a
// single bracket, a run of k stars becomes k/2 carets plus a star when k is odd, and ":" and
// "." are swapped once. No rule makes or removes a character another rule looks at, so runs
// never merge. One walk is linear where the rounds could be quadratic.
std::string normalize(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isSign(c)) {
            bool negative = false;
            while (i < text.size() && isSign(text[i]))
                negative ^= text[i++] == '-';
            result.push_back(negative ? '-' : '+');
        } else if (c == '[' || c == ']') {
            i = runEnd(text, i, c);
            result.push_back(c);
        } else if (c == '*') {
            const size_t end = runEnd(text, i, c);
            const size_t count = end - i;
            result.append(count / 2, '^');
            if (count % 2)
                result.push_back('*');
            i = end;
        } else {
            result.push_back(c == ':' ? '/' : c == '.' ? ',' : c);
            ++i;
        }
    }
    return result;
}

void tokenize(std::string_view text, std::vector<std::string>& tokens)
{
    tokens.clear();
    std::string current;
    CharClass currentClass = CharClass::None;
    bool classifiedSeen = false;

    const auto flush = [&] {
        if (!current.empty()) {
            tokens.push_back(std::move(current));
            current.clear();
        }
    };
    const auto append = [&](char c) {
        if (current.size() < kMaxTokenLength)
            current.push_back(c);
    };

    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const CharClass charClass = classOf(c);
        if (charClass == CharClass::Bracket) {
            // The contents are taken verbatim and may be empty; an empty token still counts.
            flush();
            const size_t close = text.find(']', i + 1);
            const size_t end = close == std::string_view::npos ? text.size() : close;
            tokens.emplace_back(text.substr(i + 1, std::min(end - i - 1, kMaxTokenLength)));
            i = end;
            currentClass = CharClass::Bracket;
            classifiedSeen = true;
            continue;
        }
        if (charClass == CharClass::None) {
            append(c);
            continue;
        }
        // A leading sign is read as a subtraction from (or addition to) zero.
        if (!classifiedSeen && (charClass == CharClass::Plus || charClass == CharClass::Minus)) {
            flush();
            tokens.emplace_back("0");
        }
        classifiedSeen = true;
        if (charClass != currentClass) {
            flush();
            currentClass = charClass;
        }
        append(c);
    }
    flush();
}

}

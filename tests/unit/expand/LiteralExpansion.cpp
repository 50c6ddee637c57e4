/*
 * Expands a line by plain text replacement, as a reference to compare the real expander with.
 * literalConstant() copies the line and passes it through a fixed chain: built-in names, component
 * values, variables, then calc, file checks, logic and string calls. Each step rewrites the whole
 * line in place, so a later step sees what earlier ones produced, and changing the order changes
 * results. Replacements go through all() or keep(), which check the growth first; keep() spares a
 * key at the very start, the target of an assignment.
 */
#include "unit/expand/LiteralExpansion.h"

#include "core/BooleanText.h"
#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/IntegerText.h"
#include "core/Replace.h"
#include "expand/MathExpression.h"

#include <algorithm>
#include <functional>

namespace autorun::test {

namespace {

constexpr size_t limit = 255; // positions a scan may look at, the closing one included
constexpr size_t maximumLength = size_t { 64 } << 20;

// The growth check of the real expansion, so that both fail alike on runaway lines.
void guard(std::string_view line, std::string_view key, std::string_view value)
{
    // An empty key would be found at the same place forever. A value no longer than its key cannot
    // lengthen the line, and the unsigned difference below relies on this check.
    if (key.empty() || value.size() <= key.size())
        return;
    size_t count = 0;
    for (size_t at = line.find(key); at != std::string_view::npos; at = line.find(key, at + key.size()))
        ++count;
    if (line.size() + count * (value.size() - key.size()) > maximumLength)
        raise("Out of memory");
}

void all(std::string& line, std::string_view key, std::string_view value)
{
    guard(line, key, value);
    line = replaceAll(line, key, value);
}

void keep(std::string& line, std::string_view key, std::string_view value)
{
    // The leading key stays as it is, so it is left out of the count and the length.
    guard(line.substr(startsWith(line, key) ? key.size() : 0), key, value);
    line = replaceKeepLeading(line, key, value);
}

std::string yesNo(bool value)
{
    return value ? "true" : "false";
}

void quoted(std::string& line, const std::string& opener, const std::function<std::string(std::string)>& result)
{
    // Every call holds a bracket, so this many rounds are enough for all calls, and the loop ends
    // even if a result contains the opener again.
    size_t rounds = static_cast<size_t>(std::count(line.begin(), line.end(), '('));
    while (rounds-- > 0 && line.find(opener) != std::string::npos) {
        const size_t p = line.find(opener);
        const size_t start = p + opener.size();
        int depth = 1;
        size_t j = start;
        // The closing pair is two characters long, hence j + 1. It must start within the 255
        // positions, so an argument has at most 254 characters.
        for (size_t n = 0; n < limit && j + 1 < line.size(); ++n, ++j) {
            if (line.compare(j, 2, "(\"") == 0)
                ++depth;
            else if (line.compare(j, 2, "\")") == 0)
                --depth;
            if (depth == 0)
                break;
        }
        // Gives up on the rest of the line too: in calc("1 calc("2") the inner call takes the only
        // closing pair, and both stay as written.
        if (depth != 0)
            return;
        const std::string argument = line.substr(start, j - start);
        // Identical calls are replaced together, so calc("1+1")calc("1+1") becomes 22 in one
        // round.
        all(line, opener + argument + "\")", result(argument));
    }
}

// Returns the position of the bracket that closes one opened just before start, or npos if it is
// not among the 255 characters from there.
size_t closing(const std::string& line, size_t start)
{
    int depth = 1;
    for (size_t j = start, n = 0; j < line.size() && n < limit; ++j, ++n) {
        depth += line[j] == '(' ? 1 : line[j] == ')' ? -1 : 0;
        if (depth == 0)
            return j;
    }
    return std::string::npos;
}

void twoOperands(std::string& line, const std::string& word, bool isOr)
{
    while (line.find(word) != std::string::npos) {
        const size_t p = line.find(word);
        const size_t end = closing(line, p + word.size());
        if (end == std::string::npos)
            return;
        const std::string b = line.substr(p + word.size(), end - p - word.size());
        std::string a;
        int depth = 1;
        // Walks back to the bracket that opens the left operand. Opening brackets are not copied,
        // so an operand with inner brackets comes out changed. If the line starts first, the
        // operand is whatever was collected.
        for (size_t j = p; j > 0 && depth > 0;) {
            --j;
            depth += line[j] == '(' ? -1 : line[j] == ')' ? 1 : 0;
            if (line[j] != '(')
                a.insert(a.begin(), line[j]);
        }
        const bool left = toBoolean(a);
        // The right operand is converted only when the left one does not decide: (true)or(xyz)
        // gives true without an error.
        const bool value = isOr ? (left || toBoolean(b)) : (left && toBoolean(b));
        const std::string before = line;
        all(line, "(" + a + word + b + ")", yesNo(value));
        // The rebuilt text may not occur in the line. true)or(false) has no opening bracket, so
        // nothing is replaced, and without this exit the loop would repeat forever.
        if (line == before)
            return;
    }
}

void negation(std::string& line, const std::string& opener)
{
    while (line.find(opener) != std::string::npos) {
        const size_t p = line.find(opener);
        const size_t end = closing(line, p + opener.size());
        if (end == std::string::npos)
            return;
        // The leftmost opener is taken first, so not(not(true)) hands the text not(true) to
        // toBoolean.
        const std::string a = line.substr(p + opener.size(), end - p - opener.size());
        all(line, opener + a + ")", yesNo(!toBoolean(a)));
    }
}

void stringCall(std::string& line, const std::string& opener, bool isCopy)
{
    while (line.find(opener) != std::string::npos) {
        const size_t p = line.find(opener);
        const size_t start = p + opener.size();
        int depth = 1;
        bool quote = false;
        size_t j = start;
        for (size_t n = 0; j < line.size() && n < limit; ++j, ++n) {
            // Brackets count only after the quote that ends the text, so copy("a(b",1,2) gives a(.
            quote = quote || line[j] == '"';
            if (quote)
                depth += line[j] == '(' ? 1 : line[j] == ')' ? -1 : 0;
            if (depth == 0)
                break;
        }
        if (depth != 0)
            return;
        const std::string arg = line.substr(start, j - start);
        const size_t separator = arg.find("\",");
        if (separator == std::string::npos)
            return;
        const std::string t = arg.substr(0, separator);
        // The first character is taken whatever it is, which lets a sign through; toInteger
        // rejects anything unsuitable.
        std::string aText = arg.substr(separator + 2, 1);
        for (size_t k = separator + 3; k < arg.size() && std::isdigit(static_cast<unsigned char>(arg[k])); ++k)
            aText += arg[k];
        const int32_t a = toInteger(aText);
        // Skips the quote and comma, the number as printed and the next comma. For hello",2,3 that
        // is 5 + 2 + 1 + 1 = 9, where the 3 stands.
        const size_t skip = separator + 2 + std::to_string(a).size() + 1;
        const int32_t b = toInteger(skip < arg.size() ? arg.substr(skip) : std::string());
        std::string result;
        if (isCopy) {
            // A start below 1 counts as 1 here, whereas cut leaves the text whole in that case.
            // The size check below keeps substr from throwing.
            const int64_t from = std::max<int64_t>(a, 1);
            if (from <= static_cast<int64_t>(t.size()) && b >= 0)
                result = t.substr(static_cast<size_t>(from - 1), static_cast<size_t>(b));
        } else {
            result = t;
            if (a >= 1 && a <= static_cast<int64_t>(t.size()) && b > 0)
                result.erase(static_cast<size_t>(a - 1), static_cast<size_t>(b));
        }
        all(line, opener + arg + ")", result);
    }
}

void characters(const VariableView& variables, std::string& line)
{
    for (size_t v = 0; v < variables.count(); ++v) {
        const std::string name(variables.name(v));
        const std::string value(variables.value(v));
        for (size_t k = 1; k <= value.size(); ++k)
            keep(line, name + "[" + std::to_string(k) + "]", value.substr(k - 1, 1));
    }
}

}

std::string literalConstant(const ExpansionContext& context, std::string_view text)
{
    std::string line(text);
    all(line, "$date$", context.currentDate());
    // Must come before plain self, which would otherwise leave the dollar signs around the name.
    all(line, "$time$", context.currentTime());
    all(line, "$self$", context.currentObjectName());
    all(line, "self", context.currentObjectName());
    all(line, "mouse.x", std::to_string(context.pointerX()));
    all(line, "mouse.y", std::to_string(context.pointerY()));
    all(line, "screen.w", std::to_string(context.screenWidth()));
    all(line, "screen.h", std::to_string(context.screenHeight()));
    all(line, "cursor.y", std::to_string(context.formMouseY()));
    all(line, "cursor.x", std::to_string(context.formMouseX()));
    keep(line, "form.x", context.formValue("form.x"));
    keep(line, "form.y", context.formValue("form.y"));
    // Must come before form.h, or the key would be cut up: with a height of 300 it would read
    // 300int.
    keep(line, "form.hint", context.formValue("form.hint"));
    keep(line, "form.h", context.formValue("form.h"));
    keep(line, "form.w", context.formValue("form.w"));
    keep(line, "form.caption", context.formValue("form.caption"));
    keep(line, "form.color", context.formValue("form.color"));
    all(line, "$prog_dir$", context.programDir());
    all(line, "$windows$", context.windowsDir());
    all(line, "$temp$", context.tempDir());
    all(line, "#13", "\r");

    for (size_t c = 0; c < context.componentCount(); ++c) {
        const auto suffixes = context.componentSuffixes(c);
        for (size_t s = 0; s < suffixes.size(); ++s)
            keep(line, std::string(context.componentName(c)) + std::string(suffixes[s]), context.componentValue(c, s));
    }

    const VariableView& variables = context.variables();
    // Runs before variables are replaced, as varexists("s") would otherwise ask for the value of s
    // instead of its name.
    quoted(line, "varexists(\"", [&](const std::string& name) {
        for (size_t v = 0; v < variables.count(); ++v) {
            if (equalsIgnoreCaseAnsi(variables.name(v), name))
                return yesNo(true);
        }
        return yesNo(false);
    });
    // Indexed characters go before whole names; otherwise s[1] would turn into abc[1].
    characters(variables, line);
    for (size_t v = 0; v < variables.count(); ++v)
        keep(line, variables.name(v), variables.value(v));
    quoted(line, "calc(\"", [](const std::string& expression) { return Calc(expression); });
    quoted(line, "direxists(\"", [&](const std::string& path) { return yesNo(context.directoryExists(path)); });
    quoted(line, "fileexists(\"", [&](const std::string& path) { return yesNo(context.fileExists(path)); });
    twoOperands(line, ")or(", true);
    twoOperands(line, ")||(", true);
    twoOperands(line, ")and(", false);
    negation(line, "!(");
    negation(line, "not(");
    // Second pass, for names that appeared since the first, such as true[2] left by a logic step.
    characters(variables, line);
    stringCall(line, "copy(\"", true);
    stringCall(line, "cut(\"", false);
    return line;
}

}

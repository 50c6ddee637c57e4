#include "expand/LineExpander.h"
#include "unit/expand/FakeContext.h"
#include "unit/expand/LiteralExpansion.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

#include <random>

using namespace autorun;
using namespace autorun::test;

namespace {

// Names that are prefixes and suffixes of one another, so that keys overlap and values
// inserted by one key form keys of later ones.
const std::vector<std::string> componentNames { "b", "bb", "bbb", "button_1", "button_10", "o", "obj", "a", "ab",
    "m1", "self", "" };
// Some names equal component read-outs, such as b.x, so a key can come from either source. Empty,
// bracketed and space-led names are here as edge cases.
const std::vector<std::string> variableNames { "s", "x", "n", "ab", "a", "i", "total", "list[1]", "list[2]", "b.x",
    "t", "1", "b", "button_1", "o.x", "", " q", "[1]" };
// Many values are themselves keys, calls or lone brackets, so text inserted by one step can become
// input for a later one.
const std::vector<std::string> values { "", "1", "0", "abc", "true", "false", "b.x", "s[1]", "s[2]", "calc(\"1+1\")",
    "x", "(1)or(0)", "bb.x", "#13", "copy(\"ab\",1,1)", "hello world", "n[2]", "12", "-3", "self", "button_1.x",
    "[1]", "a.x", "o.name", "list[1]", "(", ")", "\"", "ab[1]b" };
// Openers and closers are separate entries, so lines contain unfinished and wrongly nested calls
// as well as whole ones.
const std::vector<std::string> fragments { ".", "[1]", "[2]", "[3]", "[12]", "[0]", "[", "]", "$date$", "$time$",
    "$self$", "self", "mouse.x", "mouse.y", "screen.w", "screen.h", "cursor.x", "cursor.y", "form.x", "form.y",
    "form.hint", "form.h", "form.w", "form.caption", "form.color", "$prog_dir$", "$windows$", "$temp$", "#13",
    "calc(\"", "varexists(\"", "direxists(\"", "fileexists(\"", "\")", "\"", "(", ")", ")or(", ")||(", ")and(", "!(",
    "not(", "copy(\"", "cut(\"", "\",", ",", "1", "2", "0", "-1", "true", "false", "=", " ", "+", "*" };

// Every choice draws from one engine, so adding, removing or reordering a draw changes all the
// input generated after it.
class Generator {
public:
    explicit Generator(uint32_t seed) : m_random(seed) { }

    // n must not be zero: n - 1 would wrap around to the largest size_t.
    size_t below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }
    const std::string& pick(const std::vector<std::string>& from) { return from[below(from.size())]; }

    // Refills the context from nothing: the auxiliary components in half the windows, then up to
    // seven random components and up to seven variables. Names may repeat among components, while
    // a repeated variable name only overwrites the earlier value.
    void window(FakeContext& context)
    {
        context.components.clear();
        context.vars.clear();
        if (below(2) == 0)
            context.addAuxiliaryComponents();
        const size_t components = below(8);
        for (size_t i = 0; i < components; ++i) {
            // The reference is used up before the next add, which may move the vector's elements.
            // below(7) covers every Kind, Other included.
            FakeComponent& component = context.add(pick(componentNames), static_cast<Kind>(below(7)));
            for (auto& value : component.values) {
                if (below(3) == 0)
                    value = pick(values);
            }
        }
        const size_t variables = below(8);
        for (size_t i = 0; i < variables; ++i)
            context.vars.set(pick(variableNames), pick(values));
        context.currentObject = below(2) == 0 ? "bb" : pick(componentNames);
    }

    // Joins up to eleven parts, so a line can also be empty. Parts are put together without
    // separators, and neighbours may form keys that no list contains.
    std::string line(const FakeContext& context)
    {
        std::string line;
        const size_t parts = below(12);
        for (size_t i = 0; i < parts; ++i) {
            switch (below(6)) {
            case 0:
                line += pick(componentNames);
                line += suffix();
                break;
            case 1:
                line += pick(variableNames);
                break;
            case 2:
                line += pick(fragments);
                break;
            case 3:
                line += pick(values);
                break;
            case 4:
                // Any byte value may come up, including zero, quotes and letters above 127.
                line += static_cast<char>(below(256));
                break;
            default:
                if (!context.components.empty())
                    line += context.components[below(context.components.size())].name;
                // The suffix belongs to a randomly drawn kind, not to that of the component, so
                // some of these keys match no read-out.
                line += suffix();
                break;
            }
        }
        return line;
    }

private:
    std::string suffix()
    {
        // below(6) leaves out Kind::Other, the last enumerator. It has no suffixes, and below(0)
        // would follow.
        const auto suffixes = suffixesOf(static_cast<Kind>(below(6)));
        return std::string(suffixes[below(suffixes.size())]);
    }

    std::mt19937 m_random;
};

// The prefix keeps a result apart from an error with the same wording. Exceptions of other types
// are not caught and end the test.
std::string outcome(const std::function<std::string()>& expand)
{
    try {
        return "= " + expand();
    } catch (const Exception& error) {
        return "! " + error.message();
    }
}

TEST(Differential, AgreesWithTheLiteralStepsOnGeneratedWindows)
{
    Generator generate(20240521);
    FakeContext context;
    LineExpander expander;
    for (int window = 0; window < 400; ++window) {
        generate.window(context);
        for (int i = 0; i < 25; ++i) {
            // Values change between lines without the names changing, as a running script does.
            if (i % 7 == 6 && context.vars.count() > 0)
                context.vars.set(context.vars.name(generate.below(context.vars.count())), generate.pick(values));
            const std::string line = generate.line(context);
            const std::string expected = outcome([&] { return literalConstant(context, line); });
            const std::string actual = outcome([&] { return expander.constant(context, line); });
            ASSERT_EQ(actual, expected) << "window " << window << " line [" << line << "]";
        }
    }
}

// Pieces of long lines of built-in calls: a few arguments each, so that calls repeat; nested
// and chained calls, calls without their end, and string calls whose result is an opener of
// their own step or of a later one.
const std::vector<std::string> callArguments { "1", "0", "2+3", "x", "s", "ab", "true", "false", "-1", "12",
    "(1)", "\"", "1,5" };
// Each @ is a slot for an argument. callLine relies on the first twelve entries being complete,
// unnested calls; a new piece of another sort belongs after them.
const std::vector<std::string> callPieces { "calc(\"@\")", "varexists(\"@\")", "fileexists(\"@\")",
    "direxists(\"@\")", "(@)or(@)", "(@)||(@)", "(@)and(@)", "!(@)", "not(@)", "copy(\"@\",1,2)",
    "cut(\"@\",2,1)", "copy(\"a@b\",@,@)", "calc(\"1+calc(\"@\")\")", "(@)or(@)or(@)",
    "((@)or(@))and(@)", "copy(\"copy(\"\",1,6)", "copy(\"xcut(\"\",2,5)", "cut(\"cut(\"\",9,1)",
    "copy(\"calc(\"\",1,6)1\")", "calc(\"", "copy(\"@", "!(", "(@)or(", " ", "=", "@", "(", ")", "\"",
    "copy(\"co\",1,2)py(\"ab\",1,1)" };

// Half the lines take only the first pieces, whole calls that stand apart, with now and then
// one of the others.
std::string callLine(Generator& generate)
{
    std::string line;
    // Between 2 and 201 pieces.
    const size_t parts = 2 + generate.below(200);
    const bool apart = generate.below(2) == 0;
    for (size_t i = 0; i < parts; ++i) {
        // In a line of separate calls, about one piece in twenty is still drawn from the whole
        // list.
        const size_t piece = apart && generate.below(20) != 0 ? generate.below(12) : generate.below(callPieces.size());
        for (const char c : callPieces[piece]) {
            // Every slot is drawn on its own, so (@)or(@) may become (1)or(s).
            if (c == '@')
                line += generate.pick(callArguments);
            else
                line += c;
        }
    }
    return line;
}

TEST(Differential, AgreesWithTheLiteralStepsOnLongLinesOfCalls)
{
    Generator generate(20240607);
    FakeContext context;
    context.vars.set("x", "1");
    context.vars.set("s", "0");
    LineExpander expander;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = callLine(generate);
        const std::string expected = outcome([&] { return literalConstant(context, line); });
        const std::string actual = outcome([&] { return expander.constant(context, line); });
        ASSERT_EQ(actual, expected) << "line [" << line << "]";
    }
}

}

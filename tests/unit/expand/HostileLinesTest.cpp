#include "expand/LineExpander.h"
#include "unit/expand/FakeContext.h"

#include "core/Exception.h"

#include <gtest/gtest.h>

using namespace autorun;
using namespace autorun::test;

namespace {

// Appends whole pieces, so the text can run past the length by part of a piece. The piece must not
// be empty, or the loop would never end.
std::string repeated(std::string_view piece, size_t length)
{
    std::string text;
    while (text.size() < length)
        text += piece;
    return text;
}

std::string everyByte()
{
    std::string text;
    for (int b = 0; b < 256; ++b)
        text += static_cast<char>(b);
    return text;
}

class HostileLines : public ::testing::Test {
protected:
    HostileLines()
    {
        context.addAuxiliaryComponents();
        context.add("button_1", Kind::Button);
        context.add("b", Kind::Label);
        context.vars.set("s", "abc");
        context.vars.set("x", "5");
    }

    FakeContext context;
    LineExpander expander;
};

// Unclosed calls, missing brackets and huge lines must end; what they leave in the line is
// checked only where it is fixed.
TEST_F(HostileLines, EndWithoutLoopingOrReadingPastTheLine)
{
    constexpr size_t mebibyte = size_t { 1 } << 20;
    const struct {
        std::string line;
        bool unchanged { false };
    } cases[] = {
        { repeated("calc(\"", mebibyte), true },
        { repeated("varexists(\"", mebibyte) },
        { repeated("copy(\"", mebibyte), true },
        { repeated("cut(\"a\",", mebibyte), true },
        { repeated("!(", mebibyte), true },
        { repeated("not(", mebibyte), true },
        { repeated(")or(", mebibyte), false },
        { repeated("(", mebibyte), true },
        { repeated(")", mebibyte), true },
        { repeated("\"", mebibyte), true },
        { repeated("(\"", mebibyte), true },
        { repeated("\")", mebibyte), true },
        { repeated("button_1.", mebibyte), true },
        { repeated("b.x", mebibyte) },
        { repeated("s[1]", mebibyte) },
        { repeated("s[", mebibyte) },
        { repeated("s[99999999999]", mebibyte) },
        { repeated("varexists(\"s\")", mebibyte) },
        { repeated("calc(\"1+1\")", mebibyte) },
        { repeated("(true)or(false)", mebibyte) },
        { repeated("!(1)", mebibyte) },
        { repeated("copy(\"ab\",1,1)", mebibyte) },
        { repeated(everyByte(), mebibyte) },
        { "calc(\"" + repeated("(\"", 300) },
        { "copy(\"" + repeated("a", 300) + "\",1,2)", true },
        { "(" + repeated("x", 300) + ")or(true)" },
        { std::string("calc(\"1\0+1\")", 12) },
        { std::string("\0\0\0", 3), true },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.line.substr(0, 40));
        std::string result;
        try {
            result = expander.constant(context, row.line);
        } catch (const Exception&) {
            result = row.line + "?"; // an error ends the line, which is an ending too
        }
        // Compared as a truth value, so that a failure does not print a mebibyte.
        if (row.unchanged) {
            EXPECT_TRUE(result == row.line);
        }
    }
}

TEST_F(HostileLines, RunawayGrowthIsReportedInsteadOfExhaustingMemory)
{
    // Each variable's value names the next one twice: the line doubles at every step.
    for (int i = 0; i < 40; ++i)
        context.vars.set("<" + std::to_string(i) + ">", "<" + std::to_string(i + 1) + "><" + std::to_string(i + 1) + ">");
    try {
        expander.constant(context, "a=<0>");
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "Out of memory");
    }
}

}

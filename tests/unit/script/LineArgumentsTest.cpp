/*
 * Checks three ways to cut arguments from a script line: by matching nested quote-and-bracket
 * pairs, by splitting at the first separator, and by position alone.
 */
#include "script/LineArguments.h"

#include <gtest/gtest.h>

using namespace autorun;

TEST(LineArguments, QuotedArgumentMatchesItsClosingPair)
{
    struct Case {
        const char* line;
        std::optional<std::string_view> argument;
    };
    // In execute("a("b")c")tail the first closing pair belongs to the inner opening one, so the
    // argument runs to the second. No match gives nullopt, which differs from an empty argument.
    const Case cases[] = {
        { "execute(\"readme.txt\")", "readme.txt" },
        { "execute(\"\")", "" },
        { "execute(\"a(\"b\")c\")tail", "a(\"b\")c" },
        { "execute(\"abc\")\")", "abc" },
        { "execute(\"", std::nullopt },
        { "execute(\"abc", std::nullopt },
        { "execute(\"a(\"b\")", std::nullopt },
        { "execute(\"\"", std::nullopt },
        { "no argument", std::nullopt },
        { "(\"", std::nullopt },
        { "(\"\")", "" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.line);
        EXPECT_EQ(quotedArgument(row.line), row.argument);
    }
}

TEST(LineArguments, PairSplitsAtTheFirstSeparator)
{
    struct Case {
        const char* argument;
        const char* first;
        const char* second;
    };
    // Without a separator the first part is empty and the second loses two characters: "abc" gives
    // "c".
    const Case cases[] = {
        { "a.txt\",\"b.txt", "a.txt", "b.txt" },
        { "a\",\"b\",\"c", "a", "b\",\"c" },
        { "\",\"", "", "" },
        { "abc", "", "c" },
        { "a", "", "" },
        { "", "", "" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.argument);
        const ArgumentPair pair = argumentPair(row.argument);
        EXPECT_EQ(pair.first, row.first);
        EXPECT_EQ(pair.second, row.second);
    }
}

TEST(LineArguments, FixedFrameCutsWhateverStandsThere)
{
    // Cuts 9 characters from the front and 2 from the end: message("Hi! has 12, so one is left,
    // "H". Shorter lines give an empty text.
    EXPECT_EQ(fixedFrame("message(\"Hi\")", 9), "Hi");
    EXPECT_EQ(fixedFrame("message(\"Hi\")!!", 9), "Hi\")");
    EXPECT_EQ(fixedFrame("message(\"Hi", 9), "");
    EXPECT_EQ(fixedFrame("message(\"H", 9), "");
    EXPECT_EQ(fixedFrame("message(\"Hi!", 9), "H");
    EXPECT_EQ(fixedFrame("", 9), "");
}

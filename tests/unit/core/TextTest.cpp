#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/Replace.h"

#include <gtest/gtest.h>

using namespace autorun;

TEST(Cp1251, FoldsCyrillicAndLatin)
{
    EXPECT_EQ(upperAnsi("abc\xe0\xff\xb8"), "ABC\xc0\xdf\xa8");
    EXPECT_EQ(lowerAnsi("ABC\xc0\xdf\xa8"), "abc\xe0\xff\xb8");
    EXPECT_TRUE(equalsIgnoreCaseAnsi("\xcc\xe5\xed\xfe", "\xec\xc5\xcd\xde"));
    EXPECT_FALSE(equalsIgnoreCaseAscii("\xcc", "\xec"));
    EXPECT_TRUE(equalsIgnoreCaseAscii("Label_1", "lABEL_1"));
}

TEST(Cp1251, RoundTripsEveryAssignedByte)
{
    for (int b = 1; b < 256; ++b) {
        if (b == 0x98)
            continue;
        const std::string one(1, static_cast<char>(b));
        const auto back = utf8ToCp1251(cp1251ToUtf8(one));
        ASSERT_TRUE(back) << b;
        EXPECT_EQ(*back, one) << b;
    }
}

TEST(Cp1251, RejectsWhatItCannotHold)
{
    size_t at = 99;
    EXPECT_FALSE(utf8ToCp1251("ab\xe4\xb8\xad", &at)); // a CJK character
    EXPECT_EQ(at, 2u);
    EXPECT_FALSE(utf8ToCp1251("a\xff"));
    EXPECT_EQ(utf8ToCp1251("\xd0\x9c\xd0\xb5\xd0\xbd\xd1\x8e"), std::string("\xcc\xe5\xed\xfe"));
}

TEST(Replace, Table)
{
    const struct {
        const char* text;
        const char* key;
        const char* value;
        const char* all;
        const char* keepLeading;
    } cases[] = {
        { "form.x=form.x+10", "form.x", "120", "120=120+10", "form.x=120+10" },
        { "x=calc(\"x+1\")", "x", "5", "5=calc(\"5+1\")", "x=calc(\"5+1\")" },
        { "aaa", "a", "aa", "aaaaaa", "aaaaa" },
        { "abc", "", "z", "abc", "abc" },
        { "", "a", "b", "", "" },
        { "bbb", "bb", "b", "bb", "bbb" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(replaceAll(row.text, row.key, row.value), row.all);
        EXPECT_EQ(replaceKeepLeading(row.text, row.key, row.value), row.keepLeading);
    }
}

TEST(Exception, FormatsItsMessage)
{
    EXPECT_EQ(formatMessage("Cannot open file \"%s\". %s", { "a.txt", "No such file" }), "Cannot open file \"a.txt\". No such file");
    EXPECT_EQ(formatMessage("100%s", {}), "100%s");
}

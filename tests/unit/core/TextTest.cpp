#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/Replace.h"
#include "core/Utf8Text.h"

#include <gtest/gtest.h>

using namespace autorun;

TEST(Cp1251, FoldsCyrillicAndLatin)
{
    // The letter at 0xE0 folds by 0x20 to 0xC0, but 0xB8 folds to 0xA8, a distance of 0x10, so one
    // fixed offset would not do.
    EXPECT_EQ(upperAnsi("abc\xe0\xff\xb8"), "ABC\xc0\xdf\xa8");
    EXPECT_EQ(lowerAnsi("ABC\xc0\xdf\xa8"), "abc\xe0\xff\xb8");
    EXPECT_TRUE(equalsIgnoreCaseAnsi("\xcc\xe5\xed\xfe", "\xec\xc5\xcd\xde"));
    // The same letter in two cases: the ASCII comparison leaves bytes above 127 unfolded.
    EXPECT_FALSE(equalsIgnoreCaseAscii("\xcc", "\xec"));
    EXPECT_TRUE(equalsIgnoreCaseAscii("Label_1", "lABEL_1"));
}

TEST(Cp1251, RoundTripsEveryAssignedByte)
{
    for (int b = 1; b < 256; ++b) {
        // 0x98 is the one byte Windows-1251 leaves unassigned.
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
    // Starts at a value the call would not give, so that the reported offset is known to be
    // written. It is the byte where the character begins, here after "ab".
    size_t at = 99;
    EXPECT_FALSE(utf8ToCp1251("ab\xe4\xb8\xad", &at)); // a CJK character
    EXPECT_EQ(at, 2u);
    EXPECT_FALSE(utf8ToCp1251("a\xff"));
    EXPECT_EQ(utf8ToCp1251("\xd0\x9c\xd0\xb5\xd0\xbd\xd1\x8e"), std::string("\xcc\xe5\xed\xfe"));
}

TEST(Replace, Table)
{
    // keepLeading leaves a match at the very start alone: "aaa" keeps its first letter and doubles
    // the other two, giving five. Inserted text is not searched again, and matches do not overlap,
    // so "bbb" holds "bb" once. An empty key changes nothing.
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
    // A placeholder without an argument stays in the text.
    EXPECT_EQ(formatMessage("100%s", {}), "100%s");
}

TEST(Utf8Text, DecidesByByteOrderMarkOrMultiByteSequences)
{
    // ansi is the expected Windows-1251 text. Each character beyond the code page becomes one
    // question mark, however many bytes it had, and a byte-order mark is dropped.
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
        std::string ansi;
    };
    const Case cases[] = {
        { "Cyrillic in UTF-8", "\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E", true, "\xCC\xE5\xED\xFE" },
        { "byte-order mark and ASCII", "\xEF\xBB\xBF" "abc", true, "abc" },
        { "plain ASCII", "abc=1\r\n", false, "abc=1\r\n" },
        { "Windows-1251 letters", "\xCC\xE5\xED\xFE", false, "\xCC\xE5\xED\xFE" },
        // Two 1251 capitals that happen to form a valid sequence would be taken for UTF-8;
        // a real text has lower-case letters around them, which break it.
        { "Windows-1251 word", "\xD0\xEE\xF1\xF1\xE8\xFF", false, "\xD0\xEE\xF1\xF1\xE8\xFF" },
        { "characters beyond the code page", "a\xE6\x97\xA5" "b\xF0\x9F\x98\x80", true, "a?b?" },
        { "broken sequence after a byte-order mark", "\xEF\xBB\xBF\xD0x", true, "?x" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isUtf8Text(row.bytes), row.utf8);
        EXPECT_EQ(ansiTextOf(row.bytes), row.ansi);
    }
}

TEST(Utf8Text, MenuTextConvertsLikeThePackerAndNamesTheFaultyCharacter)
{
    EXPECT_EQ(menuTextOf("\xEF\xBB\xBF[main]\ncaption=\xD0\x94\n", "m.ini"), "[main]\ncaption=\xC4\n");
    EXPECT_EQ(menuTextOf("caption=\xC4\n", "m.ini"), "caption=\xC4\n");
    try {
        menuTextOf("[main]\ncaption=\xD0\x94\xE6\x97\xA5\n", "m.ini");
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(),
            "m.ini:2:10: the character U+65E5 cannot be written in Windows-1251: write it another way or leave it "
            "out (--raw would pack the UTF-8 bytes, which the player shows garbled)");
    }
}

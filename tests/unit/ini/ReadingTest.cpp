/*
 * Checks how ini text is parsed and read back, case by case. A text is loaded into a
 * TVirtualIniFile, then looked up as a string, integer or bool, or listed by section. The string
 * tests fix the parsing rules (trimming, comments, headers, line ends, duplicates), and the
 * integer and bool tests build on the text those rules leave. Lookups ignore case and take the
 * last duplicate, while the listing calls keep duplicates and file order.
 */
#include "ini/TVirtualIniFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace autorun;

using namespace std::string_literals;

namespace {

// No row stores this text, so a returned default cannot be mistaken for a stored value, not even
// for a stored empty one.
const std::string fallback = "<default>";

// Takes a view with its own length, so a zero byte in a row reaches the parser instead of cutting
// the text short on the way.
TVirtualIniFile loaded(std::string_view text)
{
    TVirtualIniFile ini;
    ini.LoadFromText(text);
    return ini;
}

struct LookupCase {
    const char* what;
    // A std::string rather than a const char*, because two rows carry bytes after a zero byte.
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> value; // nothing: the default
};

// Trimming removes blanks and control bytes such as \x01 and \x1f, but \x7f and \xa0 stay in the
// value. Where a key or section occurs twice, the last one answers, and a key found only in the
// earlier section gives the default. The literal "12\0" "34" is split because \034 would otherwise
// be read as a single octal escape.
const LookupCase lookupCases[] = {
    { "plain key", "[s]\nk=v\n", "s", "k", "v" },
    { "section and key ignore case", "[Main]\nColor=1\n", "MAIN", "color", "1" },
    { "blanks inside the header brackets", "[ Main ]\nColor = 255\n", "main", "COLOR", "255" },
    { "Cyrillic capitals", "[\xcc\xe5\xed\xfe]\n\xea\xeb\xfe\xf7=1\n", "\xcc\xc5\xcd\xde", "\xca\xcb\xde\xd7", "1" },
    { "second duplicate section wins", "[obj_1]\nname=a\n[obj_1]\nname=b\n", "obj_1", "name", "b" },
    { "first duplicate section is shadowed", "[obj_1]\nname=a\nonly=1\n[obj_1]\nname=b\n", "obj_1", "only", std::nullopt },
    { "second duplicate key wins", "[s]\nk=1\nk=2\n", "s", "K", "2" },
    { "lines before the first header", "k=1\n[s]\n", "s", "k", std::nullopt },
    { "comment line", "[s]\n;k=1\n", "s", "k", std::nullopt },
    { "comment line is not a key either", "[s]\n;k=1\n", "s", ";k", std::nullopt },
    { "comment after leading blanks", "[s]\n \t;k=1\n", "s", ";k", std::nullopt },
    { "semicolon later in a line is text", "[s]\nk=v ;note\n", "s", "k", "v ;note" },
    { "empty lines", "\n\n[s]\n\n\nk=v\n\n", "s", "k", "v" },
    { "blanks around the value", "[s]\nk =   v  \t\n", "s", "k", "v" },
    { "control bytes trimmed as blanks", "[s]\n\x01k\x1f=\x7f" "v\x02\n", "s", "k", "\x7f" "v" },
    { "no-break space is not a blank", "[s]\nk=\xa0\n", "s", "k", "\xa0" },
    { "empty value is not the default", "[s]\nk=\n", "s", "k", "" },
    { "only blanks after the equals", "[s]\nk=   \n", "s", "k", "" },
    { "further equals belong to the value", "[s]\nk=a=b\n", "s", "k", "a=b" },
    { "line starting with equals has the empty name", "[s]\n=v\n", "s", "", "v" },
    { "bare line is never a key", "[s]\nbare\n", "s", "bare", std::nullopt },
    { "lookup does not trim", "[s]\nk=v\n", "s", " k", std::nullopt },
    { "missing section", "[s]\nk=v\n", "t", "k", std::nullopt },
    { "missing key", "[s]\nk=v\n", "s", "j", std::nullopt },
    { "empty header", "[]\nk=v\n", "", "k", "v" },
    { "blank header", "[   ]\nk=v\n", "", "k", "v" },
    { "header with trailing blanks", "  [s]  \nk=v\n", "s", "k", "v" },
    { "header with equals", "[a=b]\nk=v\n", "a=b", "k", "v" },
    { "header ends at the last bracket", "[s]]\nk=v\n", "s]", "k", "v" },
    { "lone bracket is a bare line", "[s]\n[\nk=v\n", "s", "k", "v" },
    { "half header is a bare line", "[s]\n[t\nk=v\n", "s", "k", "v" },
    { "CR LF lines", "[s]\r\nk=v\r\nj=w\r\n", "s", "k", "v" },
    { "CR-only lines", "[s]\rk=v\rj=w", "s", "j", "w" },
    { "LF CR is two ends", "[s]\n\rk=v\n\r", "s", "k", "v" },
    { "last line without an end", "[s]\nk=v", "s", "k", "v" },
    { "zero byte ends the text", "[s]\nk=1\n\0\nj=2\n"s, "s", "j", std::nullopt },
    { "zero byte inside a value", "[s]\nk=12\0" "34\n"s, "s", "k", "12" },
    { "byte-order mark hides the first header", "\xef\xbb\xbf[main]\nk=1\n", "main", "k", std::nullopt },
    { "byte-order mark spares later headers", "\xef\xbb\xbf[main]\nk=1\n[b]\nj=2\n", "b", "j", "2" },
};

struct IntegerCase {
    const char* value;
    int32_t expected; // with the default 7777
};

// Hexadecimal values fill 32 bits and wrap into the sign, so $FFFFFFFF is -1 and $80000000 is
// INT32_MIN. Leading zeros do not use up digits: $0000000FF is 255, but the nine significant
// digits of $123456789 give the default. Decimal values do not wrap, so 2147483648 gives the
// default too.
const IntegerCase integerCases[] = {
    { "255", 255 },
    { "0x1F", 31 },
    { "0X1F", 31 },
    { "$1f", 31 },
    { "x1F", 31 },
    { "+0x1F", 31 },
    { "-$10", -16 },
    { "$FFFFFFFF", -1 },
    { "$80000000", INT32_MIN },
    { "$0000000FF", 255 },
    { "$123456789", 7777 },
    { "-2147483648", INT32_MIN },
    { "2147483647", INT32_MAX },
    { "2147483648", 7777 },
    { "0", 0 },
    { "true", 7777 },
    { "yes", 7777 },
    { "", 7777 },
    { "-", 7777 },
    { "0x", 7777 },
    { "$", 7777 },
};

}

TEST(TVirtualIniFile, LookupTable)
{
    for (const LookupCase& row : lookupCases) {
        SCOPED_TRACE(row.what);
        const TVirtualIniFile ini = loaded(row.text);
        // A row without a value expects the fallback, which tells a missing key from one stored
        // with an empty value.
        EXPECT_EQ(ini.ReadString(row.section, row.key, fallback), row.value.value_or(fallback));
    }
}

TEST(TVirtualIniFile, ReadIntegerFollowsTheMenuRules)
{
    for (const IntegerCase& row : integerCases) {
        SCOPED_TRACE(row.value);
        // The s suffix makes the first operand a std::string; two const char* operands could not
        // be joined with +.
        const TVirtualIniFile ini = loaded("[s]\nk="s + row.value + "\n");
        EXPECT_EQ(ini.ReadInteger("s", "k", 7777), row.expected);
    }
}

TEST(TVirtualIniFile, ReadIntegerSeesTheTextAsStored)
{
    // The store trims the value, so blanks in the file never reach the integer rule; only
    // what stays inside the value can make it invalid.
    const TVirtualIniFile ini = loaded("[ Main ]\nColor = 255\nspaced=12 \t\nnote=255 ;red\nin=1 2\n");
    EXPECT_EQ(ini.ReadInteger("main", "COLOR", 0), 255);
    EXPECT_EQ(ini.ReadInteger("main", "spaced", 0), 12);
    // A semicolon starts a comment only at the start of a line, so the stored value is "255 ;red",
    // which is no integer and yields the default -3.
    EXPECT_EQ(ini.ReadInteger("main", "note", -3), -3);
    EXPECT_EQ(ini.ReadInteger("main", "in", -3), -3);
    EXPECT_EQ(ini.ReadInteger("main", "missing", 42), 42);
    EXPECT_EQ(ini.ReadInteger("nowhere", "color", 42), 42);

    // WriteString stores blanks that loading would trim, which exposes the integer rule itself: a
    // leading blank is skipped, so " 12" is 12, but a trailing one makes "12 " invalid and gives
    // the default 0.
    TVirtualIniFile written;
    written.WriteString("s", "k", " 12");
    written.WriteString("s", "j", "12 ");
    EXPECT_EQ(written.ReadInteger("s", "k", 0), 12);
    EXPECT_EQ(written.ReadInteger("s", "j", 0), 0);
}

TEST(TVirtualIniFile, ReadBoolIsAnIntegerOtherThanZero)
{
    struct Case {
        const char* value;
        bool defaultValue;
        bool expected;
    };
    // The numeric rows pass the default opposite to the expected result, so a value that wrongly
    // fell back to the default would fail. "true" and "yes" are not integers and return the
    // default; "true" appears with both defaults to show it.
    const Case cases[] = {
        { "1", false, true },
        { "-1", false, true },
        { "2", false, true },
        { "5", false, true },
        { "$10", false, true },
        { "0", true, false },
        { "$0", true, false },
        { "true", false, false },
        { "true", true, true },
        { "yes", false, false },
        { "", true, true },
        { "", false, false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.value);
        const TVirtualIniFile ini = loaded("[s]\nk="s + row.value);
        EXPECT_EQ(ini.ReadBool("s", "k", row.defaultValue), row.expected);
    }
    const TVirtualIniFile ini = loaded("[s]\n");
    EXPECT_TRUE(ini.ReadBool("s", "missing", true));
    EXPECT_FALSE(ini.ReadBool("s", "missing", false));
}

TEST(TVirtualIniFile, ReadSectionListsNamesOfEveryLine)
{
    const TVirtualIniFile ini = loaded("[s]\na=1\nbare\nB = 2\n=3\na=4\n[t]\n");
    // The stale entry proves that the call replaces the vector's content instead of appending,
    // also when the section is empty or missing.
    std::vector<std::string> names { "stale" };
    ini.ReadSection("S", &names);
    // A bare line and "=3" both come out as an empty name, so this list alone cannot tell them
    // apart; ReadSectionValues can.
    EXPECT_EQ(names, (std::vector<std::string> { "a", "", "B", "", "a" }));
    ini.ReadSection("t", &names);
    EXPECT_TRUE(names.empty());
    names = { "stale" };
    ini.ReadSection("missing", &names);
    EXPECT_TRUE(names.empty());
    // Nothing to compare here: a null target must simply be accepted.
    ini.ReadSection("s", nullptr);

    std::vector<std::string> lines { "stale" };
    ini.ReadSectionValues("s", &lines);
    // "B = 2" comes back as "B=2", because the blanks around the equals sign were dropped while
    // loading.
    EXPECT_EQ(lines, (std::vector<std::string> { "a=1", "bare", "B=2", "=3", "a=4" }));
    lines = { "stale" };
    ini.ReadSectionValues("missing", &lines);
    EXPECT_TRUE(lines.empty());
    ini.ReadSectionValues("s", nullptr);
}

TEST(TVirtualIniFile, ReadSectionsKeepsOrderAndDuplicates)
{
    const TVirtualIniFile ini = loaded("[main]\n[obj_1]\n[options]\n[OBJ_1]\n[]\n");
    std::vector<std::string> names { "stale" };
    ini.ReadSections(&names);
    // The listing shows both obj_1 sections with their own spelling, although a lookup by name
    // would reach only the later one.
    EXPECT_EQ(names, (std::vector<std::string> { "main", "obj_1", "options", "OBJ_1", "" }));
    ini.ReadSections(nullptr);
}

TEST(TVirtualIniFile, LoadingAgainReplacesTheContent)
{
    TVirtualIniFile ini;
    ini.LoadFromText("[a]\nk=1\n");
    ini.LoadFromText("[b]\nk=2\n");
    EXPECT_EQ(ini.ReadString("a", "k", fallback), fallback);
    EXPECT_EQ(ini.ReadString("b", "k", fallback), "2");
    // Loading from a null stream still replaces the content, leaving no sections behind.
    ini.LoadFromStream(nullptr);
    EXPECT_EQ(ini.sections().count(), 0);
    EXPECT_EQ(ini.ReadString("b", "k", fallback), fallback);
}

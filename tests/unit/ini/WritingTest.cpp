#include "ini/TVirtualIniFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace autorun;

namespace {

const std::string fallback = "<default>";

// Returns the lines in stored order with duplicates, which ReadString cannot show since it sees
// only the last match.
std::vector<std::string> sectionLines(const TVirtualIniFile& ini, std::string_view section)
{
    std::vector<std::string> lines;
    ini.ReadSectionValues(section, &lines);
    return lines;
}

}

TEST(TVirtualIniFile, SaveWritesHeaderLinesAndAnEmptyLineWithCrLf)
{
    TVirtualIniFile ini;
    ini.LoadFromText("[a]\nx=1\n");
    std::ostringstream out;
    ini.SaveToStream(&out);
    // The input has plain LF ends, but saving writes CR LF and closes the section with an empty
    // line.
    EXPECT_EQ(out.str(), "[a]\r\nx=1\r\n\r\n");
    EXPECT_EQ(ini.SaveToText(), "[a]\r\nx=1\r\n\r\n");
    ini.SaveToStream(nullptr);
}

TEST(TVirtualIniFile, SaveWritesAtTheStreamPosition)
{
    TVirtualIniFile ini;
    ini.LoadFromText("[a]\n[b]\nbare\nk = v\n");
    std::ostringstream out;
    // Text already in the stream must survive, so saving continues after it instead of rewinding.
    out << "head:";
    ini.SaveToStream(&out);
    EXPECT_EQ(out.str(), "head:[a]\r\n\r\n[b]\r\nbare\r\nk=v\r\n\r\n");
}

TEST(TVirtualIniFile, SavedTextLoadsBackToTheSameContent)
{
    TVirtualIniFile ini;
    // The line before the first header and the comment are dropped on loading, so the round trip
    // compares what remains after the first load, not the original text.
    ini.LoadFromText("junk\n[ Main ]\nColor = 255\n; note\nbare line\n[obj_1]\n=x\nk=\n[obj_1]\nk=2\n[]\n[a]]\n");
    std::vector<std::string> first;
    ini.GetStrings(first);
    TVirtualIniFile again;
    again.LoadFromText(ini.SaveToText());
    std::vector<std::string> second;
    again.GetStrings(second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, (std::vector<std::string> { "[Main]", "Color=255", "bare line", "", "[obj_1]", "=x", "k=", "",
                         "[obj_1]", "k=2", "", "[]", "", "[a]]", "" }));
}

TEST(TVirtualIniFile, GetStringsAppendsAndSetStringsParses)
{
    TVirtualIniFile ini;
    ini.LoadFromText("[old]\nk=1\n");
    // Parsed by the same rules as loaded text: the old content goes, and the line before the
    // header, the comment and the empty line are left out.
    ini.SetStrings({ "before=1", " [ S ] ", "  k  =  v  ", ";c=1", "", "bare" });
    EXPECT_EQ(ini.ReadString("old", "k", fallback), fallback);
    std::vector<std::string> lines { "kept" };
    ini.GetStrings(lines);
    // Unlike the Read calls that fill a vector, GetStrings keeps what the vector already held.
    EXPECT_EQ(lines, (std::vector<std::string> { "kept", "[S]", "k=v", "bare", "" }));
}

TEST(TVirtualIniFile, WriteStringReplacesTheLastLineOfThatName)
{
    TVirtualIniFile ini;
    ini.LoadFromText("[s]\nk=1\nj=0\nK=2\n");
    ini.WriteString("S", "k", "3");
    // The last match, "K=2", is replaced in place and takes the spelling of the call; the shadowed
    // "k=1" stays untouched.
    EXPECT_EQ(sectionLines(ini, "s"), (std::vector<std::string> { "k=1", "j=0", "k=3" }));
    EXPECT_EQ(ini.ReadString("s", "K", fallback), "3");
    ini.WriteString("s", "new", "4");
    EXPECT_EQ(sectionLines(ini, "s"), (std::vector<std::string> { "k=1", "j=0", "k=3", "new=4" }));
    EXPECT_EQ(ini.ReadString("s", "new", fallback), "4");
}

TEST(TVirtualIniFile, WriteStringKeepsBlanksAndCreatesTheSectionAtTheEnd)
{
    TVirtualIniFile ini;
    ini.LoadFromText("[a]\n");
    // Blanks become part of the section name, key and value here, so later lookups must repeat
    // them exactly; only case may differ.
    ini.WriteString(" New ", " k ", " v ");
    std::vector<std::string> names;
    ini.ReadSections(&names);
    EXPECT_EQ(names, (std::vector<std::string> { "a", " New " }));
    EXPECT_EQ(ini.ReadString(" new ", " K ", fallback), " v ");
    EXPECT_EQ(ini.ReadString(" new ", "k", fallback), fallback);
    EXPECT_EQ(ini.ReadString("new", " k ", fallback), fallback);
}

TEST(TVirtualIniFile, WriteStringGoesToTheLastDuplicateSection)
{
    TVirtualIniFile ini;
    ini.LoadFromText("[obj_1]\nk=1\n[obj_1]\nk=2\n");
    ini.WriteString("obj_1", "k", "3");
    ini.EraseSection("obj_1");
    // The first of the two sections was never touched and is visible again.
    EXPECT_EQ(ini.ReadString("obj_1", "k", fallback), "1");
}

TEST(TVirtualIniFile, TypedWritesStoreTheirText)
{
    TVirtualIniFile ini;
    // Written as a subtraction because 2147483648 does not fit an int, so INT32_MIN cannot be
    // spelled as a negated int literal.
    ini.WriteInteger("s", "n", -2147483647 - 1);
    ini.WriteInteger("s", "m", 255);
    ini.WriteBool("s", "t", true);
    ini.WriteBool("s", "f", false);
    EXPECT_EQ(sectionLines(ini, "s"), (std::vector<std::string> { "n=-2147483648", "m=255", "t=1", "f=0" }));
    EXPECT_EQ(ini.ReadInteger("s", "n", 0), INT32_MIN);
    EXPECT_TRUE(ini.ReadBool("s", "t", false));
    EXPECT_FALSE(ini.ReadBool("s", "f", true));
}

TEST(TVirtualIniFile, EraseAndDeleteRemoveTheLastMatch)
{
    TVirtualIniFile ini;
    ini.LoadFromText("[a]\nk=1\nk=2\nj=3\n[b]\nk=4\n[a]\nk=5\n");
    // This empties the last [a], which still hides the first one, so the lookup below gives the
    // fallback.
    ini.DeleteKey("A", "K");
    EXPECT_EQ(ini.ReadString("a", "k", fallback), fallback);
    // With the last [a] gone, the first answers again, and its own last k is 2.
    ini.EraseSection("a");
    EXPECT_EQ(ini.ReadString("a", "k", fallback), "2");
    ini.DeleteKey("a", "k");
    EXPECT_EQ(ini.ReadString("a", "k", fallback), "1");
    // Erasing what does not exist must leave the content alone, as the comparisons below confirm.
    ini.DeleteKey("a", "missing");
    ini.DeleteKey("missing", "k");
    ini.EraseSection("missing");
    EXPECT_EQ(sectionLines(ini, "a"), (std::vector<std::string> { "k=1", "j=3" }));
    EXPECT_EQ(ini.ReadString("b", "k", fallback), "4");
    ini.UpdateFile();
    EXPECT_EQ(ini.SaveToText(), "[a]\r\nk=1\r\nj=3\r\n\r\n[b]\r\nk=4\r\n\r\n");
}

TEST(TVirtualIniFile, AddSectionAppendsAnEmptySectionEvenWhenTheNameExists)
{
    TVirtualIniFile ini;
    ini.LoadFromText("[s]\nk=1\n");
    // The new empty section hides the older [s] at once. The returned reference leads into the
    // stored section, so a line added through it is seen by the next lookup.
    TLocateHashedStringList& keys = ini.AddSection("S");
    EXPECT_EQ(ini.ReadString("s", "k", fallback), fallback);
    keys.add("k=2");
    EXPECT_EQ(ini.ReadString("s", "k", fallback), "2");
    ini.Clear();
    EXPECT_EQ(ini.sections().count(), 0);
    EXPECT_EQ(ini.SaveToText(), "");
}

// The script runner keeps the lines it read while the generation stands: every change made
// through the store's calls must move it, reads must not, and no two stores share one.
TEST(TVirtualIniFile, EveryChangeMovesTheGenerationAndReadsKeepIt)
{
    TVirtualIniFile ini;
    ini.LoadFromText("[s]\nk=1\nj=2\n");
    const std::vector<void (*)(TVirtualIniFile&)> changes {
        [](TVirtualIniFile& store) { store.WriteString("s", "k", "1"); },
        [](TVirtualIniFile& store) { store.WriteInteger("t", "n", 3); },
        [](TVirtualIniFile& store) { store.WriteBool("s", "b", true); },
        [](TVirtualIniFile& store) { store.DeleteKey("s", "j"); },
        [](TVirtualIniFile& store) { store.EraseSection("t"); },
        [](TVirtualIniFile& store) { store.AddSection("u"); },
        [](TVirtualIniFile& store) { store.LoadFromText("[s]\nk=1\nj=2\n"); },
        [](TVirtualIniFile& store) { store.SetStrings({ "[s]", "k=1" }); },
        [](TVirtualIniFile& store) {
            std::istringstream in("[s]\nk=1\n");
            store.LoadFromStream(&in);
        },
        [](TVirtualIniFile& store) { store.Clear(); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        const uint64_t before = ini.generation();
        (void)ini.ReadString("s", "k", fallback);
        (void)sectionLines(ini, "s");
        EXPECT_EQ(ini.generation(), before) << "a read, before change " << i;
        changes[i](ini);
        EXPECT_NE(ini.generation(), before) << "change " << i;
    }

    TVirtualIniFile other;
    EXPECT_NE(other.generation(), ini.generation());
    const uint64_t moved = ini.generation();
    TVirtualIniFile taken(std::move(ini));
    EXPECT_EQ(taken.generation(), moved);
    EXPECT_NE(ini.generation(), moved); // NOLINT(bugprone-use-after-move): the emptied store
    other = std::move(taken);
    EXPECT_EQ(other.generation(), moved);
    EXPECT_NE(taken.generation(), moved); // NOLINT(bugprone-use-after-move)
}

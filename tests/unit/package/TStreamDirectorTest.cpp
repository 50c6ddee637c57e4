/*
 * Checks how TStreamDirector reads a container, which is a 32-bit little-endian count, then the
 * headers, then the data blocks in header order. A table of sources drives the parsing test and
 * compares the error, the count and chosen entries. Further tests cover reloading, lookup by index
 * and by name, random bytes and files. They also fix what a failed load leaves: a negative count
 * or a missing file keeps the old entries, while a missing data block leaves the new names without
 * their streams.
 */
#include "PackageBytes.h"
#include "support/Files.h"

#include "core/Exception.h"
#include "package/TStreamDirector.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace autorun {
namespace {

using test::container;
using test::header;
using test::le32;

// Carries its own index, so that a row can name a few entries out of many, such as number
// 1999999999 of two billion.
struct ExpectedEntry {
    uint32_t index;
    std::string name;
    std::optional<std::string> data; // nullopt: the entry has no stream
};

// A null error means that the load must not throw. The count and the entries are checked either
// way, so a row with an error also describes the state after the failure.
struct ContainerCase {
    const char* title;
    std::string source;
    int count = 0;
    std::vector<ExpectedEntry> entries;
    const char* error = nullptr;
};

// In "a data block cut short" five bytes follow the headers. Entry a takes its two and leaves
// three where b needs five, so a keeps its stream and b gets none. In "a header cut short" the
// four bytes left are the length 5 and "men", so the name is filled up to five bytes with two
// zeros.
std::vector<ContainerCase> containerCases()
{
    // 128 bytes is the longest name a header can hold, so a length byte of 200 is cut down to it.
    const std::string longName(128, 'N');
    return {
        { "empty source", "", 0, {} },
        { "source shorter than the count", "\x02\x00\x00", 0, {} },
        { "count 0", le32(0) + "trailing bytes are never read", 0, {} },
        { "two entries: the data blocks follow both headers",
            container({ { "menu1", "[main]\r\ncaption=One\r\n" }, { "menu2", "[main]" } }), 2,
            { { 0, "menu1", "[main]\r\ncaption=One\r\n" }, { 1, "menu2", "[main]" } } },
        { "name length byte 200 gives the 128 name bytes", le32(1) + header(longName, 2, 200) + "ab", 1,
            { { 0, longName, "ab" } } },
        { "name length counts only its bytes; the filler is ignored", le32(1) + header("menu1xyz", 1, 5) + "z", 1,
            { { 0, "menu1", "z" } } },
        { "a size-0 entry is empty and the next data follows directly",
            container({ { "a", "" }, { "b", "BBB" }, { "c", "" } }), 3,
            { { 0, "a", "" }, { 1, "b", "BBB" }, { 2, "c", "" } } },
        { "bytes after the last block are not read", container({ { "a", "x" } }) + "junk", 1, { { 0, "a", "x" } } },
        { "a header cut short is completed with zeros", le32(1) + header("menu1", 0).substr(0, 4), 1,
            { { 0, std::string("men\0\0", 5), "" } } },
        { "headers beyond the source are empty entries of size 0", le32(3) + header("a", 0), 3,
            { { 0, "a", "" }, { 1, "", "" }, { 2, "", "" } } },
        { "a count of two billion over a few bytes", le32(2000000000) + std::string("\x02xy", 3) + std::string(13, 'q'),
            2000000000, { { 0, "xy", "" }, { 1, "", "" }, { 1999999999, "", "" } } },
        { "a data block cut short", le32(2) + header("a", 2) + header("b", 5) + "aa" + "bbb", 2,
            { { 0, "a", "aa" }, { 1, "b", std::nullopt } }, "Stream read error" },
        { "a size of four billion", le32(2) + header("a", 0xFFFFFFF0u) + header("b", 0) + "aaaa", 2,
            { { 0, "a", std::nullopt }, { 1, "b", std::nullopt } }, "Stream read error" },
        { "headers cut short, then a block that the source lacks",
            le32(5) + header("a", 1000), 5,
            { { 0, "a", std::nullopt }, { 1, "", std::nullopt }, { 4, "", std::nullopt } }, "Stream read error" },
    };
}

TEST(TStreamDirector, LoadsTheContainerCases)
{
    for (const ContainerCase& row : containerCases()) {
        SCOPED_TRACE(row.title);
        TStreamDirector sd;
        if (row.error) {
            try {
                // The exception is caught here, so the checks below still run on the half-loaded
                // container.
                sd.LoadFromStream(row.source);
                ADD_FAILURE() << "no error";
            } catch (const Exception& error) {
                EXPECT_EQ(error.message(), row.error);
            }
        } else {
            EXPECT_NO_THROW(sd.LoadFromStream(row.source));
        }
        EXPECT_EQ(sd.Count(), row.count);
        for (const ExpectedEntry& expected : row.entries) {
            SCOPED_TRACE(expected.index);
            TStreamEntry entry;
            sd.GetEntry(expected.index, entry);
            EXPECT_EQ(entry.Name, expected.name);
            // ASSERT rather than EXPECT, because the comparison below dereferences the stream. A
            // mismatch ends the whole test, later rows included.
            ASSERT_EQ(entry.Stream != nullptr, expected.data.has_value());
            if (expected.data) {
                EXPECT_EQ(*entry.Stream, *expected.data);
            }
        }
    }
}

TEST(TStreamDirector, ANegativeCountLeavesTheEntriesAsTheyWere)
{
    TStreamDirector sd;
    sd.LoadFromStream(container({ { "menu1", "text" } }));
    try {
        // Read as a signed number the count is -1, which must be refused before the entries of the
        // first load are dropped.
        sd.LoadFromStream(le32(0xFFFFFFFFu) + header("other", 0));
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "Range check error");
    }
    ASSERT_EQ(sd.Count(), 1);
    TStreamEntry entry;
    sd.GetEntry(0, entry);
    EXPECT_EQ(entry.Name, "menu1");
    ASSERT_NE(entry.Stream, nullptr);
    EXPECT_EQ(*entry.Stream, "text");
}

TEST(TStreamDirector, ANewLoadReplacesAllEntries)
{
    TStreamDirector sd;
    sd.LoadFromStream(container({ { "a", "1" }, { "b", "2" } }));
    sd.LoadFromStream(container({ { "c", "3" } }));
    EXPECT_EQ(sd.Count(), 1);
    // A name of the earlier load must not be found any more, even though its old index 0 is in use
    // again.
    EXPECT_EQ(sd.IndexOfEntry("a"), -1);
    EXPECT_EQ(sd.IndexOfEntry("c"), 0);
}

TEST(TStreamDirector, LoadsFromItsOwnEntry)
{
    // A nested package handed back to the same container must not be freed while it is read.
    TStreamDirector sd;
    sd.LoadFromStream(container({ { "inner", container({ { "menu1", "deep" } }) } }));
    TStreamEntry entry;
    sd.GetEntry(0, entry);
    sd.LoadFromStream(*entry.Stream);
    // Fetched again because the load replaced the entry that the previous pointer came from.
    sd.GetEntry(0, entry);
    EXPECT_EQ(entry.Name, "menu1");
    EXPECT_EQ(*entry.Stream, "deep");
}

TEST(TStreamDirector, GetEntryOutOfRangeGivesNothing)
{
    TStreamDirector sd;
    sd.LoadFromStream(container({ { "menu1", "a" }, { "menu2", "b" } }));
    // Two entries make 2 the first index out of range. A failed IndexOfEntry gives -1, which turns
    // into 0xFFFFFFFF here, so its result can go straight into GetEntry.
    for (const uint32_t index : { 2u, 3u, 0xFFFFFFFFu, static_cast<uint32_t>(sd.IndexOfEntry("missing")) }) {
        SCOPED_TRACE(index);
        // Filled with a name and a non-null pointer beforehand, so a GetEntry that left its
        // argument untouched would fail the test.
        TStreamEntry entry { "stale", &entry.Name };
        sd.GetEntry(index, entry);
        EXPECT_EQ(entry.Name, "");
        EXPECT_EQ(entry.Stream, nullptr);
    }
}

TEST(TStreamDirector, IndexOfEntryFoldsCaseInWindows1251)
{
    TStreamDirector sd;
    // "\xEC\xE5\xED\xFE" is the Cyrillic word for menu in lower case, "\xCC\xC5\xCD\xDE" in capitals.
    sd.LoadFromStream(container({ { "menu1", "first" }, { "\xEC\xE5\xED\xFE", "cyr" }, { "MENU1", "second" },
        { "menu1 ", "spaced" } }));
    struct Row {
        std::string name;
        int index;
    };
    // Names are compared with spaces and all, and the lowest index wins: "MENU1" is stored at 2
    // but found at 0. The Cyrillic capitals differ from the small letters by 0x20 in each byte,
    // 0xCC against 0xEC, which a fold of ASCII letters alone would miss.
    const Row rows[] = {
        { "menu1", 0 },
        { "MENU1", 0 },
        { "Menu1", 0 },
        { "\xCC\xC5\xCD\xDE", 1 },
        { "\xEC\xE5\xED\xFE", 1 },
        { "menu1 ", 3 },
        { " menu1", -1 },
        { "menu", -1 },
        { "", -1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sd.IndexOfEntry(row.name), row.index);
    }
    // A container that never loaded anything has no entries, so even the empty name isn't found.
    EXPECT_EQ(TStreamDirector().IndexOfEntry("menu1"), -1);
    EXPECT_EQ(TStreamDirector().IndexOfEntry(""), -1);
}

TEST(TStreamDirector, AnEmptyNameFindsTheFirstEmptyEntry)
{
    TStreamDirector sd;
    // The count promises four entries but two headers follow. Entries 2 and 3 are filled with
    // zeros and are nameless as well, and the search stops at 1.
    sd.LoadFromStream(le32(4) + header("a", 0) + header("", 0));
    EXPECT_EQ(sd.IndexOfEntry(""), 1);
    sd.LoadFromStream(le32(4) + header("a", 0));
    EXPECT_EQ(sd.IndexOfEntry(""), 1); // the zero-completed entries beyond the source
}

TEST(TStreamDirector, SurvivesGarbage)
{
    // The seed is fixed and this generator's sequence is set by the C++ standard, so a failing
    // round comes back on the next run.
    std::mt19937 random(20240601);
    for (int round = 0; round < 2000; ++round) {
        std::string source(random() % 600, '\0');
        for (char& c : source)
            c = static_cast<char>(random());
        // About half of all random 32-bit counts are negative and nearly all others are huge. The
        // odd rounds therefore get a count from 0 to 5.
        if (round % 2 && source.size() >= 4)
            source.replace(0, 4, le32(random() % 6)); // small counts reach the data blocks
        TStreamDirector sd;
        try {
            sd.LoadFromStream(source);
        } catch (const Exception& error) {
            // An exception of another type isn't caught here and fails the test.
            EXPECT_TRUE(error.message() == "Stream read error" || error.message() == "Range check error");
        }
        TStreamEntry entry;
        // The count can be close to two billion after a successful load, so at most eight entries
        // are looked at.
        for (uint32_t i = 0; i < static_cast<uint32_t>(std::min(sd.Count(), 8)); ++i) {
            sd.GetEntry(i, entry);
            EXPECT_LE(entry.Name.size(), 128u);
            if (entry.Stream) {
                // A stream is a piece of the source, so it can't be longer than the source.
                EXPECT_LE(entry.Stream->size(), source.size());
            }
        }
    }
}

TEST(TStreamDirector, LoadFromFileReadsTheWholeFile)
{
    test::TemporaryFolder folder;
    const std::string path = folder.file("package.bin");
    test::writeFile(path, container({ { "menu1", "[main]" } }));
    TStreamDirector sd;
    sd.LoadFromFile(path);
    TStreamEntry entry;
    sd.GetEntry(0, entry);
    EXPECT_EQ(entry.Name, "menu1");
    EXPECT_EQ(*entry.Stream, "[main]");
}

TEST(TStreamDirector, LoadFromFileOfAMissingFileNamesIt)
{
    test::TemporaryFolder folder;
    const std::string path = folder.file("missing.bin");
    TStreamDirector sd;
    // Loaded first, so that the count at the end shows whether the failed file load touched the
    // entries.
    sd.LoadFromStream(container({ { "menu1", "kept" } }));
    try {
        sd.LoadFromFile(path);
        FAIL() << "no error";
    } catch (const Exception& error) {
        // rfind with position 0 matches at the very beginning or not at all. The system's own
        // reason follows that prefix and differs between platforms.
        EXPECT_EQ(error.message().rfind("Cannot open file \"" + path + "\". ", 0), 0u) << error.message();
        EXPECT_GT(error.message().size(), path.size() + 20);
    }
    EXPECT_EQ(sd.Count(), 1);
}

}
}

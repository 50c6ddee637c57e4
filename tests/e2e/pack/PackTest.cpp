/*
 * Runs the built packer as a child process and checks its exit code, its messages and the files it
 * leaves behind. The fixture gives each test a fresh folder holding a small runnable player; a
 * test writes menu files there, packs them, and then compares the output bytes or reads the
 * entries back. Tests of listing and extracting share that fixture, but several of them assemble
 * the container by hand, so they can hold names and sizes of their own choosing. Across the tests,
 * exit code 0 means success (warnings included), 1 a run that failed, and 2 a command line that
 * makes no sense.
 */
#include "PackRunner.h"
#include "support/Bytes.h"

#include "unit/package/PackagedEntries.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace autorun {
namespace {

using test::le32;
using test::readFile;
using test::writeFile;

using Entry = test::PackagedEntry;
using test::packagedEntries;

// GoogleTest constructs a new fixture object for each test, so files written by one test are not
// seen by another.
class Pack : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
    // Initialised from folder, so it has to stay declared after it: members are initialised in
    // declaration order.
    const std::string player = folder.file("player");
    std::string playerBytes;

    void SetUp() override
    {
        // A real executable that exits with 0, which lets a test run the packed result and see
        // that the appended package did not break it.
        std::filesystem::copy_file("/bin/true", player);
        // Kept in memory from before any run, so later checks can show both that the output starts
        // with these bytes and that the player file itself is unchanged.
        playerBytes = readFile(player);
    }
    // The temporary folder is the working directory of the run, so tests can pass bare names such
    // as "out" and "menu1.ini".
    test::Finished pack(const std::vector<std::string>& arguments)
    {
        return test::runProgram(test::packProgram(), arguments, folder.path());
    }
    void write(const std::string& name, const std::string& bytes) { writeFile(folder.file(name), bytes); }
    std::string read(const std::string& name) { return readFile(folder.file(name)); }
};

TEST_F(Pack, WritesThePlayerWithThePackageAppended)
{
    const std::string menu1 = "[main]\r\ncaption=Menu\r\nobj_count=0\r\n";
    write("menu1.ini", menu1);
    write("other.ini", "[main]");
    const auto run = pack({ "-o", "out", "--player", "player", "menu1.ini", "second=other.ini" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // The container byte for byte: count, both headers, both blocks, the trailer.
    const std::string output = read("out");
    std::string expected = playerBytes + le32(2);
    // A header takes 136 bytes: one byte for the name's length, the name filled with spaces to
    // 128, three more spaces, and the data size as four little-endian bytes. For "menu1" that is 1
    // + 5 + 123 + 3 + 4.
    expected += std::string(1, 5) + "menu1" + std::string(123, ' ') + "   " + le32(static_cast<uint32_t>(menu1.size()));
    expected += std::string(1, 6) + "second" + std::string(122, ' ') + "   " + le32(6);
    expected += menu1 + "[main]";
    // The trailer holds the size of the whole package, its own four bytes included. Here menu1 is
    // 35 bytes long, so the value is 4 + 272 + 35 + 6 + 4 = 321; counting back that far from the
    // end of the file finds the entry count.
    expected += le32(static_cast<uint32_t>(4 + 2 * 136 + menu1.size() + 6 + 4));
    EXPECT_EQ(output, expected);

    struct stat status {};
    ASSERT_EQ(::stat(folder.file("out").c_str(), &status), 0);
    // The mask covers the execute bits of owner, group and others, and all three must be set.
    EXPECT_EQ(status.st_mode & 0111, 0111u);
    EXPECT_EQ(test::runProgram(folder.file("out"), {}, folder.path()).exitCode, 0); // still runs

    const auto list = pack({ "--list", "out" });
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // Each row is the index counted from 0, the name and the data size in bytes, separated by
    // tabs.
    EXPECT_EQ(list.out, "0\tmenu1\t" + std::to_string(menu1.size()) + "\n1\tsecond\t6\n");
}

TEST_F(Pack, NamesMenusAfterTheirFiles)
{
    std::filesystem::create_directory(folder.file("menus"));
    write("menus/menu1.ini", "a");
    write("menus/intro.v2.ini", "b");
    write("x=y.ini", "c");
    write("noext", "d");
    // Only the first equals sign separates a name from its file, so "Third=x=y.ini" packs the file
    // "x=y.ini" as "Third". Without a name, the folder and the final ".ini" are dropped, which
    // leaves "intro.v2" with its inner dot. The same file may be packed twice under different
    // names.
    const auto run = pack({ "-o", "out", "--player", "player", "menus/menu1.ini", "menus/intro.v2.ini",
        "Third=x=y.ini", "noext", "\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8E=noext" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Entry> expected = {
        { "menu1", "a" }, { "intro.v2", "b" }, { "Third", "c" }, { "noext", "d" },
        { "\xEC\xE5\xED\xFE", "d" }, // the name is converted to Windows-1251 like the text
    };
    EXPECT_EQ(packagedEntries(folder.file("out")), expected);
}

TEST_F(Pack, ConvertsUtf8MenusToWindows1251)
{
    struct Row {
        const char* title;
        std::string file;
        std::vector<std::string> options;
        std::string packed;
    };
    const Row rows[] = {
        { "ASCII stays as it is", "[main]\r\ncaption=Setup\r\n", {}, "[main]\r\ncaption=Setup\r\n" },
        { "Cyrillic UTF-8 becomes Windows-1251", "caption=\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", {},
            "caption=\xCF\xF0\xE8\xE2\xE5\xF2" },
        { "the byte-order mark is dropped", "\xEF\xBB\xBF[main]", {}, "[main]" },
        { "Windows-1251 bytes (not UTF-8) are kept", "caption=\xCF\xF0\xE8\xE2\xE5\xF2", {},
            "caption=\xCF\xF0\xE8\xE2\xE5\xF2" },
        { "--raw keeps UTF-8 and its mark", "\xEF\xBB\xBF\xD0\x9F", { "--raw" }, "\xEF\xBB\xBF\xD0\x9F" },
        { "--raw keeps characters Windows-1251 lacks", "\xE4\xB8\xAD", { "--raw" }, "\xE4\xB8\xAD" },
        { "the euro sign and typographic quotes exist in Windows-1251", "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D", {},
            "\x88 \x93q\x94" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // Every row reuses the same menu file and the same output, so each run after the first
        // also has to replace an existing output.
        write("menu1.ini", row.file);
        std::vector<std::string> arguments = { "-o", "out", "--player", "player" };
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        arguments.push_back("menu1.ini");
        const auto run = pack(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(packagedEntries(folder.file("out")), std::vector<Entry>({ { "menu1", row.packed } }));
    }
}

TEST_F(Pack, ACharacterWindows1251LacksIsAnErrorWithItsLineAndColumn)
{
    struct Row {
        std::string file;
        std::string position;
    };
    // In the second row "caption=" fills columns 1 to 8, which puts the character at column 9. In
    // the third, two letters of two bytes each come first, so the column is 3 where a count of
    // bytes would give 5.
    const Row rows[] = {
        { "\xE4\xB8\xAD", "menu1.ini:1:1: the character U+4E2D " },
        { "[main]\r\ncaption=\xC3\xBC", "menu1.ini:2:9: the character U+00FC " },
        { "a\n\n\xD0\x9F\xD1\x80\xF0\x9F\x98\x80", "menu1.ini:3:3: the character U+1F600 " }, // columns count characters
        { "\xEF\xBB\xBFx\xE4\xB8\xAD", "menu1.ini:1:2: the character U+4E2D " }, // the dropped mark is no column
    };
    // Placed here before the runs so that a failed conversion can be seen to leave an earlier
    // output untouched.
    write("out", "existing output");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        write("menu1.ini", row.file);
        const auto run = pack({ "-o", "out", "--player", "player", "menu1.ini" });
        EXPECT_EQ(run.exitCode, 1);
        // Searching backwards from position 0 can match only at the very start, so this demands
        // that the message begins with the program name and the position.
        EXPECT_EQ(run.err.rfind("autorun-pack: " + row.position, 0), 0u) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(read("out"), "existing output");
    }
}

TEST_F(Pack, ReplacesThePackageOfAPackagedPlayer)
{
    write("menu1.ini", "first");
    write("next.ini", "second");
    ASSERT_EQ(pack({ "-o", "once", "--player", "player", "menu1.ini" }).exitCode, 0);
    // The output of the first run serves as the player of the second, so its old package must be
    // removed before the new one is appended.
    const auto run = pack({ "-o", "twice", "--player", "once", "menu1=next.ini" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(packagedEntries(folder.file("twice")), std::vector<Entry>({ { "menu1", "second" } }));
    const std::string twice = read("twice");
    EXPECT_EQ(twice.substr(0, playerBytes.size()), playerBytes);
    // One package of 4 + 136 + 6 + 4 = 150 bytes follows the player. Had the first package stayed,
    // the file would be 149 bytes longer, since its data "first" is one byte shorter than
    // "second".
    EXPECT_EQ(twice.size(), playerBytes.size() + 4 + 136 + 6 + 4);
}

TEST_F(Pack, KeepsAPlayerWhoseEndOnlyLooksLikeATrailer)
{
    // A trailer that points into the player but before which no whole container lies.
    const std::string oddPlayer = playerBytes + "tail" + le32(12);
    // The final number claims a package of 12 bytes, which would start four bytes before the end
    // of the original player. That leaves only "tail" between a supposed count and the trailer,
    // too little for even one header of 136 bytes, so these bytes belong to the player and must be
    // kept.
    write("odd", oddPlayer);
    write("menu1.ini", "m");
    ASSERT_EQ(pack({ "-o", "out", "--player", "odd", "menu1.ini" }).exitCode, 0);
    EXPECT_EQ(read("out").substr(0, oddPlayer.size()), oddPlayer);
}

TEST_F(Pack, RefusesToWriteOverThePlayer)
{
    write("menu1.ini", "m");
    // The two links, like "./player", reach the same file under another name, so comparing the
    // path texts alone would not recognise the player.
    std::filesystem::create_hard_link(player, folder.file("hardlink"));
    std::filesystem::create_symlink("player", folder.file("symlink"));
    for (const char* output : { "player", "./player", "hardlink", "symlink" }) {
        SCOPED_TRACE(output);
        const auto run = pack({ "-o", output, "--player", "player", "menu1.ini" });
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("is the player itself"), std::string::npos) << run.err;
        EXPECT_EQ(read("player"), playerBytes);
    }
}

TEST_F(Pack, AFailedRunLeavesTheOutputAsItWas)
{
    write("menu1.ini", "m");
    write("out", "existing output");
    // The last two rows fail on the name: one is empty, the other has 129 characters, one more
    // than the 128 bytes a header has for it.
    const std::vector<std::vector<std::string>> failures = {
        { "-o", "out", "--player", "player", "missing.ini" },
        { "-o", "out", "--player", "missing-player", "menu1.ini" },
        { "-o", "out", "--player", "player", "menu1.ini", "=menu1.ini" },
        { "-o", "out", "--player", "player", std::string(129, 'n') + "=menu1.ini" },
    };
    // Taken after the inputs and the old output are in place, so any difference later comes from a
    // run of the packer.
    const auto before = test::folderNames(folder.path());
    for (const auto& arguments : failures) {
        SCOPED_TRACE(arguments[arguments.size() - 1]);
        const auto run = pack(arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(read("out"), "existing output");
        EXPECT_EQ(test::folderNames(folder.path()), before); // no temporary file left behind
    }
    // The output's folder is not created by the packer, and the message must name both the output
    // and the folder that is absent.
    const auto run = pack({ "-o", "missing-folder/out", "--player", "player", "menu1.ini" });
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("missing-folder/out"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("the folder \"missing-folder\" does not exist"), std::string::npos) << run.err;
}

TEST_F(Pack, WarnsWithoutAMenuNamedMenu1)
{
    write("intro.ini", "m");
    struct Row {
        std::string menu;
        bool warns;
    };
    // Letter case does not matter for this check, so "MENU1" and "Menu1" both count. The missing
    // name is only a warning: the exit code stays 0 in every row.
    const Row rows[] = { { "intro.ini", true }, { "MENU1=intro.ini", false }, { "Menu1=intro.ini", false } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.menu);
        const auto run = pack({ "-o", "out", "--player", "player", row.menu });
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err.find("warning: no menu is named menu1") != std::string::npos, row.warns) << run.err;
    }
}

TEST_F(Pack, UsageErrorsExitWith2)
{
    write("menu1.ini", "m");
    // Besides missing arguments, the rows cover an unknown option, two modes at once, a mode mixed
    // with packing options, and a value given to --raw, which takes none.
    const std::vector<std::vector<std::string>> rows = {
        {},
        { "menu1.ini" },
        { "-o" },
        { "-o", "out" },
        { "--bogus", "-o", "out", "menu1.ini" },
        { "--list" },
        { "--extract", "out" },
        { "--list", "out", "menu1.ini" },
        { "--list", "out", "-o", "x" },
        { "--list", "a", "--extract", "b", "c" },
        { "--raw=yes", "-o", "out", "menu1.ini" },
    };
    for (const auto& arguments : rows) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        const auto run = pack(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // Nothing in this test creates "out", so its presence would mean that the packer wrote
        // before it had checked its arguments.
        EXPECT_FALSE(std::filesystem::exists(folder.file("out")));
    }
}

TEST_F(Pack, HelpDescribesTheConversionsAndTheExtractRules)
{
    const auto run = pack({ "--help" });
    EXPECT_EQ(run.exitCode, 0);
    // The help is looked for on standard output, not on the error stream. The phrases are
    // fragments, so the wording around them can change without breaking the test.
    for (const char* phrase : { "--output", "--player", "--raw", "--list", "--extract", "byte-order mark",
             "Windows-1251", "\"..\"", "NUL" })
        EXPECT_NE(run.out.find(phrase), std::string::npos) << phrase;
}

TEST_F(Pack, OptionsTakeTheEqualsForm)
{
    write("menu1.ini", "m");
    const auto run = pack({ "--output=out", "--player=player", "menu1.ini" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(packagedEntries(folder.file("out")), std::vector<Entry>({ { "menu1", "m" } }));
}

TEST_F(Pack, FindsThePlayerBesideItself)
{
    // A copy of the packer in a folder of its own, found through /proc/self/exe.
    std::filesystem::create_directory(folder.file("bin"));
    std::filesystem::copy_file(test::packProgram(), folder.file("bin/autorun-pack"));
    write("menu1.ini", "m");
    // Without --player the packer looks for "autorun-player" in its own folder. It is not there
    // yet, so this run must fail and name the path it tried.
    const auto missing = test::runProgram(folder.file("bin/autorun-pack"), { "-o", "out", "menu1.ini" }, folder.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("bin/autorun-player"), std::string::npos) << missing.err;

    // With the player now in place, the same command has to succeed, and the output must start
    // with this player's bytes.
    std::filesystem::copy_file(player, folder.file("bin/autorun-player"));
    const auto run = test::runProgram(folder.file("bin/autorun-pack"), { "-o", "out", "menu1.ini" }, folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(read("out").substr(0, playerBytes.size()), playerBytes);
}

// Adds nothing to the fixture; deriving from it gives these tests a suite name of their own.
class Extract : public Pack { };

TEST_F(Extract, WritesEachMenuToItsFile)
{
    write("menu1.ini", "[main]\r\ncaption=\xD0\x9F\r\n");
    write("b.ini", "second");
    ASSERT_EQ(pack({ "-o", "out", "--player", "player", "menu1.ini", "\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8E=b.ini" }).exitCode, 0);
    // Neither "menus" nor "extracted" exists yet, so extraction has to create both levels.
    const auto run = pack({ "--extract", "out", "menus/extracted" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(test::folderNames(folder.file("menus/extracted")),
        std::vector<std::string>({ "menu1.ini", "\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8E.ini" }));
    // Names and contents are treated differently: the file name comes back as UTF-8, while the
    // text keeps the Windows-1251 byte CF that packing stored for the two UTF-8 bytes D0 9F.
    EXPECT_EQ(read("menus/extracted/menu1.ini"), "[main]\r\ncaption=\xCF\r\n"); // the stored bytes
    EXPECT_EQ(read("menus/extracted/\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8E.ini"), "second");

    // Packing the extracted files again gives the same package.
    ASSERT_EQ(pack({ "-o", "again", "--player", "player", "menus/extracted/menu1.ini",
                  "menus/extracted/\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8E.ini" })
                  .exitCode,
        0);
    // This holds because the extracted CF followed by a carriage return is not valid UTF-8, so it
    // is packed as it stands and not converted a second time. The menus must also be passed in
    // their original order.
    EXPECT_EQ(read("again"), read("out"));
}

// Builds one 136-byte entry header without the packer. The name may hold any bytes, NUL included,
// but must be at most 128 long: the resize would cut a longer one while the length byte still gave
// the full count.
std::string headerOf(const std::string& name, uint32_t size)
{
    std::string header(1, static_cast<char>(name.size()));
    header += name;
    // The length byte plus the 128 bytes of the name field, filled with spaces.
    header.resize(129, ' ');
    return header + "   " + le32(size);
}

// Appends a container to the player with the count first, then all headers, then all data in the
// same order. The 4 added at the end makes the trailer count itself: one entry with 9 bytes of
// data gives 4 + 136 + 9 + 4 = 153.
std::string packagedPlayer(const std::string& player, const std::vector<Entry>& entries)
{
    std::string package = le32(static_cast<uint32_t>(entries.size()));
    for (const Entry& entry : entries)
        package += headerOf(entry.name, static_cast<uint32_t>(entry.data.size()));
    for (const Entry& entry : entries)
        package += entry.data;
    return player + package + le32(static_cast<uint32_t>(package.size() + 4));
}

TEST_F(Extract, NeverWritesOutsideTheFolder)
{
    // The last name is given its length of 5 explicitly, because a string made from the literal
    // alone would end at the NUL and become plain "nul".
    const std::string unsafe[] = { "../escape", "a/b", "/tmp/abs", "..", ".", "", "back\\slash", std::string("nul\0x", 5) };
    // Created beforehand because is_empty throws for a path that does not exist.
    std::filesystem::create_directory(folder.file("menus"));
    for (const std::string& name : unsafe) {
        SCOPED_TRACE(name);
        write("crafted", packagedPlayer(playerBytes, { { "menu1", "safe" }, { name, "evil" } }));
        const auto run = pack({ "--extract", "crafted", "menus" });
        EXPECT_EQ(run.exitCode, 1);
        // Entries are counted from 0, so this is the second one.
        EXPECT_NE(run.err.find("entry 1"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("nothing was extracted"), std::string::npos) << run.err;
        // The acceptable "menu1" comes first in the container and still must not appear, so all
        // names have to be checked before the first file is written.
        EXPECT_TRUE(std::filesystem::is_empty(folder.file("menus")));
    }
    // The place where "../escape" would have landed, seen from the "menus" folder.
    EXPECT_FALSE(std::filesystem::exists(folder.file("escape.ini")));
}

TEST_F(Extract, WritesOnlyTheFirstOfTwoNamesThePlayerCannotTellApart)
{
    // The Cyrillic names differ in letter case in Windows-1251 only.
    write("crafted", packagedPlayer(playerBytes, { { "menu1", "first" }, { "MENU1", "second" }, { "b", "b" },
                                                     { "\xEC\xE5\xED\xFE", "c" }, { "\xCC\xC5\xCD\xDE", "d" } }));
    // By index, entry 1 repeats entry 0 and entry 4 repeats entry 3, each in other letter case.
    // The later one of each pair is skipped with a warning, and the run still succeeds.
    const auto run = pack({ "--extract", "crafted", "menus" });
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("warning: entry 1"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("warning: entry 4"), std::string::npos) << run.err;
    EXPECT_EQ(test::folderNames(folder.file("menus")),
        std::vector<std::string>({ "b.ini", "menu1.ini", "\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8E.ini" }));
    EXPECT_EQ(read("menus/menu1.ini"), "first");
    EXPECT_EQ(read("menus/\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8E.ini"), "c");
}

TEST_F(Extract, ListAndExtractRefuseFilesWithoutAWholePackage)
{
    // The trailer's 149 matches the bytes really present, so the damage shows only in the header,
    // which promises 1000 bytes of data where 5 follow.
    write("damaged", playerBytes + le32(1) + headerOf("menu1", 1000) + "short" + le32(4 + 136 + 5 + 4));
    // The trailer covers just the count and itself, 8 bytes, while the count calls for two billion
    // headers. At 136 bytes each that is 272,000,000,000, which also overflows 32-bit arithmetic,
    // so the count has to be checked against the room there is.
    write("huge-count", playerBytes + le32(2000000000) + le32(8));
    for (const char* file : { "player", "damaged", "huge-count", "missing" }) {
        SCOPED_TRACE(file);
        for (const auto& arguments : { std::vector<std::string> { "--list", file },
                 std::vector<std::string> { "--extract", file, "menus" } }) {
            const auto run = pack(arguments);
            EXPECT_EQ(run.exitCode, 1);
            // Listing must not print any rows before it finds that the package is incomplete.
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
    // A refused extraction does not even create its target folder.
    EXPECT_FALSE(std::filesystem::exists(folder.file("menus")));
}


TEST_F(Extract, ReplacesALinkPlantedAtAnOutputNameInsteadOfWritingThroughIt)
{
    write("victim.txt", "precious");
    write("crafted", packagedPlayer(playerBytes, { { "menu1", "menu text" } }));
    std::filesystem::create_directory(folder.file("menus"));
    std::filesystem::create_symlink(folder.file("victim.txt"), folder.file("menus/menu1.ini"));
    const auto run = pack({ "--extract", "crafted", "menus" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(read("victim.txt"), "precious");
    // Needed beside the content check, because reading follows links and would show the same text
    // through one.
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("menus/menu1.ini")));
    EXPECT_EQ(read("menus/menu1.ini"), "menu text");
    // No temporary file remains beside the replaced one.
    EXPECT_EQ(test::folderNames(folder.file("menus")), std::vector<std::string>({ "menu1.ini" }));
}

TEST_F(Extract, ListWritesEveryNameOnItsOwnLine)
{
    // Printed as it is, the second name would start a new line that looks like a genuine row for
    // "menu1" with size 5.
    write("crafted", packagedPlayer(playerBytes,
                         { { "menu1", "12345" }, { "evil\n1\tmenu1\t5", "x" }, { "back\\slash\r\x01\x7F", "y" }, { "\xEF\xE0", "z" } }));
    const auto run = pack({ "--list", "crafted" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Control characters become visible escapes, and a backslash is doubled so that it cannot be
    // confused with the start of one. The last name is stored as the Windows-1251 bytes EF E0 and
    // is listed as UTF-8.
    EXPECT_EQ(run.out,
        "0\tmenu1\t5\n"
        "1\tevil\\n1\\tmenu1\\t5\t1\n"
        "2\tback\\\\slash\\r\\x01\\x7F\t1\n"
        "3\t\xD0\xBF\xD0\xB0\t1\n");
}

TEST_F(Pack, RefusesPlayersAndMenusThatAreNoPlainFiles)
{
    write("menu1.ini", "[main]\n");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
    // packer that simply opened it would hang.
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    // Sparse: larger than a package may be, yet taking no room.
    write("huge", "");
    // 2147483649 bytes, one more than 2 GiB.
    std::filesystem::resize_file(std::filesystem::path(folder.file("huge")), (uint64_t { 1 } << 31) + 1);
    struct Row {
        std::vector<std::string> arguments;
        std::string reason;
    };
    // The same refusals are expected for a player, for a menu and with --media. /dev/zero never
    // ends, so reading it to the end would not finish.
    const Row rows[] = {
        { { "-o", "out", "--player", "/dev/zero", "menu1.ini" }, "not a regular file" },
        { { "-o", "out", "--player", "player", "menu1=/dev/zero" }, "not a regular file" },
        { { "-o", "out", "--player", "player", "menu1=fifo" }, "not a regular file" },
        { { "-o", "out", "--player", "fifo", "menu1.ini" }, "not a regular file" },
        { { "-o", "out", "--player", "player", "menu1=huge" }, "larger than 2 GiB" },
        { { "-o", "out", "--player", "huge", "menu1.ini" }, "larger than 2 GiB" },
        { { "--media", "medium", "--player", "/dev/zero", "menu1.ini" }, "not a regular file" },
        { { "--media", "medium", "--player", "fifo", "menu1.ini" }, "not a regular file" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments[2] + " " + row.arguments[4]);
        const auto run = pack(row.arguments);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("Cannot open file"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(row.reason), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // Just the inputs remain: neither "out" nor "medium" was created, and no temporary file was
    // left.
    EXPECT_EQ(test::folderNames(folder.path()), std::vector<std::string>({ "fifo", "huge", "menu1.ini", "player" }));
}

}
}

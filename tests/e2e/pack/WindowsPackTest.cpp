// Packing onto the Windows player and laying out a Windows medium, with the real packer and
// the autorun.exe that the build puts beside it.
#include "PackRunner.h"

#include "package/ExtractPackage.h"
#include "package/TStreamDirector.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace autorun {
namespace {

namespace fs = std::filesystem;
using test::buildBin;
using test::readFile;
using test::writeFile;

// UTF-16LE behind its byte-order mark, for ASCII and the Cyrillic letters the cases use.
std::string utf16le(std::u16string_view text)
{
    // Each UTF-16 unit goes out low byte first, so U+041C becomes 1C 04 and 'A' becomes 41 00. The
    // mark FF FE in front is U+FEFF in the same order.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Gives back the text of one menu from a packed program. It reports trouble as a marker string
// instead of failing, so an EXPECT_EQ on the result prints "<no package>" or "<no entry>" beside
// the menu that was expected.
std::string menuData(const std::string& packed, const std::string& name)
{
    std::string package;
    if (!ExtractPackage(packed, package))
        return "<no package>";
    TStreamDirector sd;
    sd.LoadFromStream(package);
    TStreamEntry entry;
    sd.GetEntry(static_cast<uint32_t>(sd.IndexOfEntry(name)), entry);
    return entry.Stream ? *entry.Stream : "<no entry>";
}

// Each test gets a temporary folder of its own and runs the real packer there. The cases pass bare
// names such as "menu1.ini" to the packer and reach the same files through folder.file(), so both
// sides must agree on that folder.
class WindowsPack : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
    const std::string windowsPlayer = (buildBin() / "autorun.exe").string();

    // A skip in SetUp keeps the test body from running, so the bodies may rely on windowsPlayer
    // being there.
    void SetUp() override
    {
        if (!fs::exists(windowsPlayer))
            GTEST_SKIP() << "no autorun.exe beside autorun-pack: mingw-w64 is not installed";
    }
    // The second argument lets a case run a packer from another place, which matters because
    // --windows looks for autorun.exe beside the packer that runs.
    test::Finished pack(const std::vector<std::string>& arguments, const std::string& packer = test::packProgram())
    {
        return test::runProgram(packer, arguments, folder.path());
    }
    void write(const std::string& name, const std::string& bytes) { writeFile(folder.file(name), bytes); }
    std::string read(const std::string& name) { return readFile(folder.file(name)); }
};

// Packs the same menu twice, once with the player found by --windows and once with it named by
// --player, and wants the same bytes. The output must also begin with the untouched player and be
// longer than it, the rest being the package that menuData reads.
TEST_F(WindowsPack, WindowsPicksTheBuiltPlayerAsPlayerDoes)
{
    const std::string menu = "[main]\r\ncaption=Setup\r\n";
    write("menu1.ini", menu);
    const auto picked = pack({ "--windows", "-o", "picked.exe", "menu1.ini" });
    ASSERT_EQ(picked.exitCode, 0) << picked.err;
    const auto given = pack({ "--player", windowsPlayer, "-o", "given.exe", "menu1.ini" });
    ASSERT_EQ(given.exitCode, 0) << given.err;

    const std::string player = readFile(windowsPlayer);
    const std::string output = read("picked.exe");
    EXPECT_EQ(output, read("given.exe"));
    ASSERT_GT(output.size(), player.size());
    EXPECT_EQ(output.substr(0, player.size()), player);
    EXPECT_EQ(menuData(folder.file("picked.exe"), "menu1"), menu);

    // Packed again, the package is replaced, not nested.
    const auto again = pack({ "--player", "picked.exe", "-o", "again.exe", "menu1.ini" });
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // picked.exe served as the player here and already carried a package. Had that one been kept
    // under the new one, again.exe would be longer than the first output.
    EXPECT_EQ(read("again.exe"), output);
}

TEST_F(WindowsPack, WindowsWithoutABuiltPlayerSaysHowToGetOne)
{
    // A packer copied away from the build has no autorun.exe beside it.
    fs::create_directory(folder.file("alone"));
    // The folder "alone" holds nothing but this copy, so the lookup beside the packer must come
    // back empty.
    const std::string packer = folder.file("alone/autorun-pack");
    fs::copy_file(test::packProgram(), packer);
    // Replaces the copy's permissions so that its owner can certainly run it.
    fs::permissions(packer, fs::perms::owner_all);
    write("menu1.ini", "[main]\r\n");
    const auto run = pack({ "--windows", "-o", "out.exe", "menu1.ini" }, packer);
    // Exit code 1 is for a run that fails although its options fit together; the refusals of wrong
    // options further down expect 2.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no autorun.exe beside autorun-pack"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder.file("out.exe")));
}

TEST_F(WindowsPack, MediaLaysOutThePlayerAndItsAutorunInf)
{
    struct Row {
        const char* title;
        std::string menu1; // empty: no menu named menu1
        std::vector<std::string> options;
        std::u16string label;
    };
    // The first two rows spell Cyrillic captions in different encodings: the bytes D0 9C in UTF-8
    // and the single byte CC in Windows-1251 both have to become U+041C in the label.
    const Row rows[] = {
        { "the caption of menu1", "[main]\r\ncaption=\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E 1\r\n", {}, u"\u041C\u0435\u043D\u044E 1" },
        { "a Windows-1251 caption", "[main]\r\ncaption=\xCC\xE5\xED\xFE\r\n", {}, u"\u041C\u0435\u043D\u044E" },
        { "--label wins", "[main]\r\ncaption=Menu\r\n", { "--label", "\xD0\x94\xD0\xB8\xD1\x81\xD0\xBA" }, u"\u0414\u0438\u0441\u043A" },
        { "the player's default caption", "[main]\r\nw=200\r\n", {}, u"AutoRun from Qarno" },
        { "no menu1: the default too", "", {}, u"AutoRun from Qarno" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        const std::string medium = folder.file("medium");
        // Every row lays out a new medium, so a file left by the row before cannot satisfy the
        // checks.
        fs::remove_all(medium);
        // This menu has a caption of its own and comes before menu1 among the arguments. The label
        // must still come from menu1, or be the default when there is no menu1, and so never
        // "Other".
        write("other.ini", "[main]\r\ncaption=Other\r\n");
        std::vector<std::string> arguments = { "--media", medium, "--windows" };
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        arguments.push_back("other.ini");
        // In the last row menu1.ini still lies in the folder from the row before. It counts as
        // absent because it is not handed to the packer.
        if (!row.menu1.empty()) {
            write("menu1.ini", row.menu1);
            arguments.push_back("menu1.ini");
        }
        const auto run = pack(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(test::folderNames(medium), (std::vector<std::string> { "autorun.exe", "autorun.inf", "autorun.sha256", "licenses" }));
        // The whole file is compared, so the byte-order mark, the CRLF line ends and the order of
        // the keys are all part of what is checked.
        EXPECT_EQ(readFile(medium + "/autorun.inf"),
            utf16le(u"[autorun]\r\nopen=autorun.exe\r\nicon=autorun.exe,0\r\nlabel=" + row.label + u"\r\n"));
        EXPECT_EQ(menuData(medium + "/autorun.exe", "other"), "[main]\r\ncaption=Other\r\n");
        const std::string player = readFile(windowsPlayer);
        EXPECT_EQ(readFile(medium + "/autorun.exe").substr(0, player.size()), player);
    }
}

TEST_F(WindowsPack, LinuxAndWindowsMediaShareOneFolder)
{
    // SetUp checked for autorun.exe alone; the Linux half of this test needs the other player too.
    if (!fs::exists(buildBin() / "autorun-player"))
        GTEST_SKIP() << "autorun-player is not built";
    const std::string medium = folder.file("medium");
    fs::create_directory(medium);
    // The music is on the medium before anything is laid out, so the packer has to work in a
    // folder that already has files and leave them there.
    writeFile(medium + "/music.mid", "MThd");
    write("menu1.ini", "[main]\r\ncaption=Both\r\nmusic=music.mid\r\n");
    const auto linuxLayout = pack({ "--media", medium, "menu1.ini" });
    ASSERT_EQ(linuxLayout.exitCode, 0) << linuxLayout.err;
    const auto windows = pack({ "--media", medium, "--windows", "menu1.ini" });
    ASSERT_EQ(windows.exitCode, 0) << windows.err;
    EXPECT_EQ(windows.err, ""); // the music is found on the medium
    // A Windows layout alone makes autorun.exe, autorun.inf, autorun.sha256 and licenses, as the
    // test above shows. The Linux run adds .autorun-lib, autorun and autorun.sh, and music.mid was
    // there before.
    const std::vector<std::string> expected = { ".autorun-lib", "autorun", "autorun.exe", "autorun.inf", "autorun.sh", "autorun.sha256", "licenses", "music.mid" };
    EXPECT_EQ(test::folderNames(medium), expected);

    // Laid out again for Linux, the Windows half stays.
    const std::string inf = readFile(medium + "/autorun.inf");
    const auto again = pack({ "--media", medium, "menu1.ini" });
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(test::folderNames(medium), expected);
    // The list of names would not show a rewritten autorun.inf, so its bytes are compared with
    // those read before the third run.
    EXPECT_EQ(readFile(medium + "/autorun.inf"), inf);
    EXPECT_EQ(test::folderNames(medium + "/licenses"), (std::vector<std::string> { "autorun-menu.txt", "linux", "windows" }));
    EXPECT_EQ(menuData(medium + "/autorun.exe", "menu1"), "[main]\r\ncaption=Both\r\nmusic=music.mid\r\n");
    EXPECT_EQ(menuData(medium + "/.autorun-lib/autorun-player", "menu1"), "[main]\r\ncaption=Both\r\nmusic=music.mid\r\n");
}

TEST_F(WindowsPack, RefusesWhatAWindowsMediumCannotTake)
{
    write("menu1.ini", "[main]\r\n");
    struct Row {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    };
    // Options that do not go together end with 2. The last row has a valid set of options but a
    // label that cannot stand on one line of autorun.inf, and ends with 1.
    const Row rows[] = {
        { { "--label", "x", "-o", "out", "menu1.ini" }, 2, "--label goes with --media --windows" },
        { { "--media", "m", "--label", "x", "menu1.ini" }, 2, "--label goes with --media --windows" },
        { { "--run", "--windows", "menu1.ini" }, 2, "it takes no --windows" },
        { { "--media", "m", "--windows", "--with-soundfont", "menu1.ini" }, 2, "--with-soundfont goes with a Linux medium" },
        { { "--list", "x", "--windows" }, 2, "--list and --extract take no" },
        { { "--media", "m", "--windows", "--label", "two\nlines", "menu1.ini" }, 1, "line break" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        const auto run = pack(row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
        // "m" and "out" are the names the rows give as targets. A refused run must stop before
        // creating either.
        EXPECT_FALSE(fs::exists(folder.file("m")));
        EXPECT_FALSE(fs::exists(folder.file("out")));
    }
}

}
}

namespace autorun {
namespace {

// autorun.exe links the mingw-w64 runtime and GCC's libraries into itself: a Windows medium
// carries their notices and the project's licence.
TEST_F(WindowsPack, AWindowsMediumCarriesTheNoticesOfItsRuntime)
{
    write("menu1.ini", "[main]\r\ncaption=Notices\r\n");
    const auto laidOut = pack({ "--media", "medium", "--windows", "menu1.ini" });
    ASSERT_EQ(laidOut.exitCode, 0) << laidOut.err;
    EXPECT_EQ(read("medium/licenses/autorun-menu.txt"), readFile(fs::path(AUTORUN_TEST_SOURCE_DIR) / "LICENSE"));
    for (const char* package : { "mingw-w64-x86-64-dev", "gcc-mingw-w64-base" }) {
        const fs::path copyright = fs::path("/usr/share/doc") / package / "copyright";
        if (fs::exists(copyright)) {
            EXPECT_EQ(read(std::string("medium/licenses/windows/") + package + ".txt"), readFile(copyright)) << package;
        }
    }
    EXPECT_NE(read("medium/licenses/windows/mingw-w64-x86-64-dev.txt").find("winpthreads"), std::string::npos);
    EXPECT_NE(read("medium/licenses/windows/gcc-mingw-w64-base.txt").find("GCC RUNTIME LIBRARY EXCEPTION"), std::string::npos);

    // Laid out again, the Windows notices are replaced whole, and the Linux ones stay.
    write("medium/licenses/windows/stale.txt", "old");
    // A Windows layout does not make the linux folder, so the test makes one with a file whose
    // text must survive.
    fs::create_directories(folder.file("medium/licenses/linux"));
    write("medium/licenses/linux/index.txt", "kept");
    ASSERT_EQ(pack({ "--media", "medium", "--windows", "menu1.ini" }).exitCode, 0);
    EXPECT_FALSE(fs::exists(folder.file("medium/licenses/windows/stale.txt")));
    EXPECT_EQ(read("medium/licenses/linux/index.txt"), "kept");
}

}
}

// The Windows player under Wine where files fight back: a save on a full medium keeps
// the user's file and says why, a move to another letter case of a file's own name (Windows
// names ignore case) keeps the file, and the scratch folders of killed players are swept.
#include "PackRunner.h"
#include "WineRunner.h"
#include "support/MenuCases.h"
#include "support/SmallMedium.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace autorun {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto ExitTimeout = std::chrono::seconds(60);

// Packs `menu` onto a copy of autorun.exe in `folder`; its path.
std::string packed(const test::TemporaryFolder& folder, const std::string& menu)
{
    test::writeFile(folder.file("menu1.ini"), menu);
    const auto result = test::packWindowsMenu(folder);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return folder.file("autorun.exe");
}

std::vector<std::string> copiesIn(const fs::path& folder)
{
    std::vector<std::string> found;
    for (const std::string& name : test::folderNames(folder)) {
        if (name.starts_with(".~copy"))
            found.push_back(name);
    }
    return found;
}

// Saves onto a medium that is full: the box shows (the timer goes on ticking in it), the
// user's files keep what they held and no partial copy is left.
TEST(WindowsFileFaults, ASaveOnAFullMediumKeepsTheOldFile)
{
    std::string bigText;
    for (int line = 0; bigText.size() < 200 * 1024; ++line)
        bigText += "line " + std::to_string(line) + " of a long text\r\n";
    struct Case {
        const char* line;
        const char* saved;
    };
    const Case cases[] = { { "m.text.save", "m.rtf" }, { "p.picture.save", "p.bmp" } };
    test::VirtualDisplay display;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.line);
        test::TemporaryFolder player;
        test::TemporaryFolder disk;
        const test::SmallMedium medium(disk.path().string(), "1m");
        if (!medium.isMounted())
            GTEST_SKIP() << "mounting a tmpfs is not allowed here";
        const std::string program = packed(player,
            std::string("[main]\r\nobj_count=3\r\nrun1=") + row.line + "\r\nrun2=create_dir(\"after\")\r\nrun3=close\r\n"
                + "[obj_1]\r\ntype=memo\r\nname=m\r\nw=100\r\nh=40\r\nfile_name=big.txt\r\n"
                + "[obj_2]\r\ntype=picture\r\nname=p\r\nfile_name=big.bmp\r\n"
                + "[obj_3]\r\ntype=timer\r\nname=watch\r\ninterval=100\r\nrun1=create_dir(\"alive\")\r\n");
        test::writeFile(disk.file("big.txt"), bigText);
        test::writeFile(disk.file("big.bmp"), test::bitmap24(200, 200));
        const std::string old = "the user's own file";
        test::writeFile(disk.file(row.saved), old);
        medium.fillLeaving(disk.file("filler"), 32 * 1024);
        test::WineProgram run(display, program, disk.path());
        std::optional<int> ended;
        // A loaded machine may take a while to bring Wine up and the box out.
        for (const auto deadline = std::chrono::steady_clock::now() + 2 * ExitTimeout;
             !ended && !fs::exists(disk.path() / "alive") && std::chrono::steady_clock::now() < deadline;)
            ended = run.waitForExit(50ms);
        EXPECT_TRUE(fs::exists(disk.path() / "alive")) << "no timer ran in the error box";
        if (!ended)
            ended = run.waitForExit(500ms);
        EXPECT_FALSE(ended.has_value()) << "the player ended (" << ended.value_or(0) << ") instead of showing its box";
        run.kill();
        const std::string now = test::readFile(disk.file(row.saved));
        EXPECT_TRUE(now == old) << row.saved << " now holds " << now.size() << " bytes";
        EXPECT_FALSE(fs::exists(disk.path() / "after"));
        EXPECT_TRUE(copiesIn(disk.path()).empty()) << ::testing::PrintToString(copiesIn(disk.path()));
    }
}

// Windows names ignore letter case: "notes.txt" and "Notes.txt" are one file.
TEST(WindowsFileFaults, AMoveToAnotherLetterCaseOfItsOwnNameKeepsTheFile)
{
    test::TemporaryFolder folder;
    test::writeFile(folder.file("notes.txt"), "the notes");
    test::writeFile(folder.file("data.txt"), "the data");
    test::writeFile(folder.file("old.txt"), "the old one");
    const std::string program = packed(folder,
        "[main]\r\nrun1=cut_file(\"notes.txt\",\"Notes.txt\")\r\nrun2=copy_file(\"data.txt\",\"DATA.TXT\")\r\n"
        "run3=rename_file(\"old.txt\",\"Old.txt\")\r\nrun4=create_dir(\"after\")\r\nrun5=close\r\n");
    test::VirtualDisplay display;
    test::WineProgram player(display, program, folder.path());
    ASSERT_EQ(player.waitForExit(ExitTimeout), 0);
    EXPECT_TRUE(fs::exists(folder.path() / "after"));
    EXPECT_EQ(test::readFile(folder.file("Notes.txt")), "the notes");
    EXPECT_FALSE(fs::exists(folder.path() / "notes.txt"));
    EXPECT_EQ(test::readFile(folder.file("data.txt")), "the data");
    EXPECT_EQ(test::readFile(folder.file("Old.txt")), "the old one");
}

// A scratch folder left by a killed player (its lock held by no one) goes at the next start;
// one without a lock that is too young to tell from one being made stays.
TEST(WindowsFileFaults, TheNextStartSweepsTheScratchFolderOfAKilledPlayer)
{
    test::TemporaryFolder folder;
    const std::string program = packed(folder, "[main]\r\nrun1=create_dir(\"after\")\r\nrun2=close\r\n");
    // The temp folder of the prefix's user, who is the user running the tests.
    fs::path temp;
    for (const auto& user : fs::directory_iterator(test::winePrefix() / "drive_c" / "users")) {
        if (user.path().filename() != "Public")
            temp = user.path() / "Temp";
    }
    ASSERT_FALSE(temp.empty());
    fs::create_directories(temp);
    const std::string mark = folder.path().filename().string();
    const fs::path killed = temp / ("autorun-player.killed-" + mark);
    const fs::path young = temp / ("autorun-player.young-" + mark);
    // Whatever the test's end, nothing planted stays in the prefix.
    struct Planted {
        std::vector<fs::path> folders;
        ~Planted()
        {
            std::error_code ignored;
            for (const fs::path& folder : folders)
                fs::remove_all(folder, ignored);
        }
    } planted { { killed, young } };
    for (const fs::path& folder : planted.folders) {
        fs::create_directory(folder);
        test::writeFile(folder / "tovik_menu.$$$", "[main]\r\n");
    }
    test::writeFile(killed / "player.lock", "1\r\n");

    test::VirtualDisplay display;
    test::WineProgram player(display, program, folder.path());
    ASSERT_EQ(player.waitForExit(ExitTimeout), 0);
    EXPECT_TRUE(fs::exists(folder.path() / "after"));
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(young / "tovik_menu.$$$"));
}

}
}

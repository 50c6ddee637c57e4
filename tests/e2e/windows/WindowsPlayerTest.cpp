// The Windows player as a user meets it: a menu packed onto autorun.exe, started under
// Wine, shows its window.
#include "PackRunner.h"
#include "WineRunner.h"

#include "core/Cp1251.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

namespace autorun {
namespace {

constexpr auto WindowTimeout = std::chrono::seconds(60);

struct TitleCase {
    const char* name;
    const char* menu; // UTF-8, as an author writes it; nullptr: the bare player, no package
    const char* title; // UTF-8
    std::pair<int, int> size; // outer width and height
};

// The caption crosses the packer's conversion to Windows-1251 and the player's conversion
// back to UTF-16: Cyrillic shows only when both are right.
const TitleCase TitleCases[] = {
    { "Cyrillic", "[main]\r\ncaption=Меню диска\r\nobj_count=0\r\nw=420\r\nh=$12C\r\n", "Меню диска", { 420, 300 } },
    { "NoMainSection", "[other]\r\nkey=1\r\n", "AutoRun from Qarno", { 340, 363 } },
    { "NoPackage", nullptr, "AutoRun from Qarno", { 340, 363 } },
};

void PrintTo(const TitleCase& row, std::ostream* out)
{
    *out << row.name;
}

// The scratch files that hold `menu` (the packed menu's bytes) in the prefix's temp folders.
// Programs of other tests run at the same time, and a killed one leaves its file behind:
// the file of this test's program is the one that was not there before it started.
std::set<std::filesystem::path> scratchFilesHolding(const std::string& menu)
{
    std::set<std::filesystem::path> files;
    std::error_code error;
    for (const auto& user : std::filesystem::directory_iterator(test::winePrefix() / "drive_c" / "users", error)) {
        for (const auto& folder : std::filesystem::directory_iterator(user.path() / "Temp", error)) {
            const auto file = folder.path() / "tovik_menu.$$$";
            if (folder.path().filename().string().starts_with("autorun-player.") && test::readFile(file.string()) == menu)
                files.insert(file);
        }
    }
    return files;
}

class WindowsPlayer : public ::testing::TestWithParam<TitleCase> { };

TEST_P(WindowsPlayer, ShowsAWindowTitledWithTheMenusCaptionAndOfItsSize)
{
    const TitleCase& row = GetParam();
    test::TemporaryFolder folder;
    std::string program = (test::buildBin() / "autorun.exe").string();
    if (row.menu) {
        test::writeFile(folder.file("menu1.ini"), row.menu);
        const auto packed = test::runProgram(test::packProgram(),
            { "-o", folder.file("autorun.exe"), "--player", program, "menu1.ini" }, folder.path());
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
        program = folder.file("autorun.exe");
    }
    const std::string packedMenu = row.menu ? *utf8ToCp1251(row.menu) : std::string();
    const std::set<std::filesystem::path> earlierScratch = scratchFilesHolding(packedMenu);
    test::VirtualDisplay display;
    test::WineProgram player(display, program, folder.path());
    ASSERT_TRUE(test::waitForShownWindow(display, row.title, WindowTimeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    EXPECT_EQ(test::shownWindowSize(display, row.title), row.size);
    const auto shot = folder.path() / "screen.png";
    EXPECT_TRUE(test::saveScreenshot(display, shot));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);

    // Closing the window ends the program, as its close button does, and takes the scratch
    // file with it.
    std::vector<std::filesystem::path> scratch;
    if (row.menu) {
        std::ranges::set_difference(scratchFilesHolding(packedMenu), earlierScratch, std::back_inserter(scratch));
        EXPECT_EQ(scratch.size(), 1u) << "the menu is read through a scratch file in the temp folder";
    }
    EXPECT_EQ(test::closeAndWaitForExit(display, player, row.title, WindowTimeout), 0);
    for (const auto& file : scratch)
        EXPECT_FALSE(std::filesystem::exists(file)) << file.string();
}

INSTANTIATE_TEST_SUITE_P(Titles, WindowsPlayer, ::testing::ValuesIn(TitleCases),
    [](const auto& info) { return std::string(info.param.name); });

}
}

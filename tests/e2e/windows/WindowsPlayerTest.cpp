// The Windows player as a user meets it: a menu packed onto autorun.exe, started under
// Wine, shows its window.
#include "PackRunner.h"
#include "WineRunner.h"

#include <gtest/gtest.h>

namespace autorun {
namespace {

constexpr auto WindowTimeout = std::chrono::seconds(60);

struct TitleCase {
    const char* name;
    const char* menu; // UTF-8, as an author writes it; nullptr: the bare player, no package
    const char* title; // UTF-8
};

// The caption crosses the packer's conversion to Windows-1251 and the player's conversion
// back to UTF-16: Cyrillic shows only when both are right.
const TitleCase TitleCases[] = {
    { "Cyrillic", "[main]\r\ncaption=Меню диска\r\nobj_count=0\r\n", "Меню диска" },
    { "NoMainSection", "[other]\r\nkey=1\r\n", "AutoRun from Qarno" },
    { "NoPackage", nullptr, "AutoRun from Qarno" },
};

void PrintTo(const TitleCase& row, std::ostream* out)
{
    *out << row.name;
}

class WindowsPlayer : public ::testing::TestWithParam<TitleCase> { };

TEST_P(WindowsPlayer, ShowsAWindowTitledWithTheMenusCaption)
{
    const TitleCase& row = GetParam();
    test::Folder folder;
    std::string program = (test::buildBin() / "autorun.exe").string();
    if (row.menu) {
        test::writeFile(folder.file("menu1.ini"), row.menu);
        const auto packed = test::runProgram(test::packProgram(),
            { "-o", folder.file("autorun.exe"), "--player", program, "menu1.ini" }, folder.path());
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
        program = folder.file("autorun.exe");
    }
    test::VirtualDisplay display;
    test::WineProgram player(display, program, folder.path());
    ASSERT_TRUE(test::waitForShownWindow(display, row.title, WindowTimeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    const auto shot = folder.path() / "screen.png";
    EXPECT_TRUE(test::saveScreenshot(display, shot));
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

INSTANTIATE_TEST_SUITE_P(Titles, WindowsPlayer, ::testing::ValuesIn(TitleCases),
    [](const auto& info) { return std::string(info.param.name); });

}
}

// The bundled demo as a Windows medium: laid out by the packer, started under Wine, it shows
// its start menu with its picture, music and objects, a real click on "About this disc"
// switches to the second menu, and closing the window ends the player cleanly.
#include "PackRunner.h"
#include "WineRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace autorun {
namespace {

constexpr auto Timeout = std::chrono::seconds(60);

TEST(WindowsDemo, StartsShowsItsMenusAndEndsWhenClosed)
{
    const char* source = std::getenv("AUTORUN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::filesystem::path demo = std::filesystem::path(source) / "demo";
    test::TemporaryFolder medium;
    for (const auto& file : std::filesystem::directory_iterator(demo / "media"))
        std::filesystem::copy_file(file.path(), medium.path() / file.path().filename());
    const auto laidOut = test::runProgram(test::packProgram(),
        { "--media", medium.path().string(), "--windows", "--player", (test::buildBin() / "autorun.exe").string(),
            "menu1=" + (demo / "menu1.ini").string(), "about=" + (demo / "about.ini").string() },
        medium.path());
    ASSERT_EQ(laidOut.exitCode, 0) << laidOut.err;
    ASSERT_TRUE(std::filesystem::is_regular_file(medium.path() / "autorun.inf"));

    test::VirtualDisplay display;
    test::WineProgram player(display, medium.path() / "autorun.exe", medium.path());
    ASSERT_TRUE(test::waitForShownWindow(display, "Summer Photos 2026", Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    EXPECT_EQ(test::shownWindowSize(display, "Summer Photos 2026"), (std::pair<int, int> { 580, 440 }));
    EXPECT_TRUE(test::saveScreenshot(display, medium.path() / "start.png"));

    // The About button spans y 248-290 of the client area; 282 from the window's outer
    // corner lands on it under any title bar of up to 34 pixels.
    ASSERT_TRUE(test::clickInWindow(display, "Summer Photos 2026", 174, 282));
    ASSERT_TRUE(test::waitForShownWindow(display, "About this disc", Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    EXPECT_EQ(test::closeAndWaitForExit(display, player, "About this disc", Timeout), 0);
}

}
}

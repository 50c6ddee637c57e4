// The demo as a Windows medium worked from the keyboard alone under Wine: Tab to "About this
// disc" and Return open the About menu, Return there is its Back button (its default button),
// and Escape closes the start menu, which asks for it.
#include "PackRunner.h"
#include "WineRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace autorun {
namespace {

constexpr auto Timeout = std::chrono::seconds(60);

TEST(WindowsPlayerKeyboard, TheDemoIsUsedWithTheKeyboardAlone)
{
    const std::filesystem::path demo = std::filesystem::path(AUTORUN_TEST_SOURCE_DIR) / "demo";
    test::TemporaryFolder medium;
    for (const auto& file : std::filesystem::directory_iterator(demo / "media"))
        std::filesystem::copy_file(file.path(), medium.path() / file.path().filename());
    const auto laidOut = test::runProgram(test::packProgram(),
        { "--media", medium.path().string(), "--windows", "--player", (test::buildBin() / "autorun.exe").string(),
            "menu1=" + (demo / "menu1.ini").string(), "about=" + (demo / "about.ini").string() },
        medium.path());
    ASSERT_EQ(laidOut.exitCode, 0) << laidOut.err;

    test::VirtualDisplay display;
    test::WineProgram player(display, medium.path() / "autorun.exe", medium.path());
    ASSERT_TRUE(test::waitForShownWindow(display, "Summer Photos 2026", Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    // The focus starts on the first object of the menu's order, "More tips"; the slideshow,
    // the photo folder and "About this disc" follow.
    ASSERT_TRUE(test::pressKeysInWindow(display, "Summer Photos 2026", { "Tab", "Tab", "Tab", "Return" }));
    ASSERT_TRUE(test::waitForShownWindow(display, "About this disc", Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    EXPECT_TRUE(test::saveScreenshot(display, medium.path() / "about.png"));
    ASSERT_TRUE(test::pressKeysInWindow(display, "About this disc", { "Return" }));
    ASSERT_TRUE(test::waitForShownWindow(display, "Summer Photos 2026", Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    // The focus starts on the first object of the menu's order, "More tips"; the slideshow,
    // the photo folder and "About this disc" follow.
    ASSERT_TRUE(test::pressKeysInWindow(display, "Summer Photos 2026", { "Tab", "Tab", "Tab", "Return" }));
    ASSERT_TRUE(test::waitForShownWindow(display, "About this disc", Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    EXPECT_TRUE(test::saveScreenshot(display, medium.path() / "about.png"));
    ASSERT_TRUE(test::pressKeysInWindow(display, "About this disc", { "Return" }));
    for (int i = 0; i < 10; ++i) {
        usleep(100000);
        fprintf(stderr, "DEBUG %d %s exited=%d\n", i, ::testing::PrintToString(test::shownWindowTitles(display)).c_str(), (int)player.waitForExit(std::chrono::milliseconds(1)).has_value());
    }
    ASSERT_TRUE(test::waitForShownWindow(display, "Summer Photos 2026", Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    // The window may be gone before xdotool is done with it, which xdotool reports as a
    // failure: what counts is that the player ends.
    test::pressKeysInWindow(display, "Summer Photos 2026", { "Escape" });
    EXPECT_EQ(player.waitForExit(Timeout), 0);
}

}
}

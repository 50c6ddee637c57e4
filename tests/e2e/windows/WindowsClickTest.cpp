// The Windows player under Wine clicked with the mouse: a real press and release through
// the X server reach the objects' child windows, which run their scripts; click sounds on a
// machine without an audio device stay silent and keep the scripts running.
#include "PackRunner.h"
#include "WineRunner.h"
#include "support/MenuCases.h"
#include "support/Wave.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace autorun {
namespace {

constexpr auto Timeout = std::chrono::seconds(60);

// A window without frame, so the window's corner is the corner of its client area, where
// the objects' coordinates start.
constexpr const char* ClickMenu = "[main]\r\ncaption=click-menu\r\nwindow=2\r\nw=240\r\nh=200\r\nobj_count=3\r\n"
                                  "[obj_1]\r\ntype=button\r\nname=btn_go\r\nx=10\r\ny=10\r\nw=100\r\nh=30\r\ncaption=Go\r\n"
                                  "music=click.wav\r\nrun1=create_dir(\"by-button-$self$\")\r\n"
                                  "[obj_2]\r\ntype=label\r\nname=lbl_go\r\nx=10\r\ny=70\r\nw=100\r\nh=20\r\nauto_size=0\r\n"
                                  "caption=Label\r\nmusic=click.wav\r\nrun1=create_dir(\"by-label-$self$\")\r\n"
                                  "[obj_3]\r\ntype=picture\r\nname=pic_go\r\nx=10\r\ny=120\r\nw=40\r\nh=40\r\nstretch=1\r\n"
                                  "file_name=dot.bmp\r\nrun1=create_dir(\"by-picture-$self$\")\r\nrun2=close\r\n";

// Each object in turn: the button, the label and the picture, clicked in the middle; each
// click's script leaves its folder before the next click, and the picture's ends the player.
TEST(WindowsPlayerClick, AClickOnAButtonALabelAndAPictureRunsTheirScripts)
{
    test::TemporaryFolder folder;
    test::writeFile(folder.file("menu1.ini"), ClickMenu);
    test::writeFile(folder.file("click.wav"), test::pcmWave(8000, 8, std::string(800, '\x80')));
    test::writeFile(folder.file("dot.bmp"), test::bitmap24(4, 4));
    const auto packed = test::packWindowsMenu(folder);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;

    test::VirtualDisplay display;
    test::WineProgram player(display, folder.file("autorun.exe"), folder.path());
    ASSERT_TRUE(test::waitForShownWindow(display, "click-menu", Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));

    struct Click {
        int x;
        int y;
        const char* leaves;
    };
    for (const Click& click : { Click { 60, 25, "by-button-btn_go" }, Click { 40, 80, "by-label-lbl_go" },
             Click { 30, 140, "by-picture-pic_go" } }) {
        SCOPED_TRACE(click.leaves);
        ASSERT_TRUE(test::clickInWindow(display, "click-menu", click.x, click.y));
        EXPECT_TRUE(test::waitForPath(folder.path() / click.leaves, Timeout));
    }
    EXPECT_EQ(player.waitForExit(Timeout), 0) << "the picture's script closes the player";
}

// A click on a button whose click sound is no sound at all: the box reports the file, the
// button's script does not run, and the player stays up, as the Linux player does.
TEST(WindowsPlayerClick, AClickSoundOfNoFormatIsReportedAndTheScriptDoesNotRun)
{
    test::TemporaryFolder folder;
    test::writeFile(folder.file("menu1.ini"),
        "[main]\r\ncaption=junk-click\r\nwindow=2\r\nw=240\r\nh=200\r\nobj_count=1\r\n"
        "[obj_1]\r\ntype=button\r\nname=btn_go\r\nx=10\r\ny=10\r\nw=100\r\nh=30\r\ncaption=Go\r\n"
        "music=junk.wav\r\nrun1=create_dir(\"clicked\")\r\n");
    test::writeFile(folder.file("junk.wav"), "this is no sound at all, only bytes\r\n");
    const auto packed = test::packWindowsMenu(folder);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;

    test::VirtualDisplay display;
    test::WineProgram player(display, folder.file("autorun.exe"), folder.path(), {}, test::WindowTexts::Traced);
    ASSERT_TRUE(test::waitForShownWindow(display, "junk-click", Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    ASSERT_TRUE(test::clickInWindow(display, "junk-click", 60, 25));
    EXPECT_TRUE(test::waitForWindowText(player, "junk.wav\". Unrecognized audio format", Timeout))
        << ::testing::PrintToString(player.windowTexts());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "clicked"));
    EXPECT_EQ(player.waitForExit(std::chrono::seconds(1)), std::nullopt) << "the player ended";
}

}
}

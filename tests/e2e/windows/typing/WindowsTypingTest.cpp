// The Windows player under Wine typed into through the X server. These tests run alone:
// every program of the prefix shares its one Windows desktop, which gives the keys to its
// foreground window, and another test's program would take them.
#include "PackRunner.h"
#include "WineRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace autorun {
namespace {

constexpr auto Timeout = std::chrono::seconds(60);

constexpr const char* TypingMenu = "[main]\r\ncaption=typing-menu\r\nwindow=2\r\nw=240\r\nh=160\r\nobj_count=2\r\n"
                                   "[obj_1]\r\ntype=memo\r\nname=ed\r\nx=10\r\ny=10\r\nw=200\r\nh=60\r\n"
                                   "[obj_2]\r\ntype=button\r\nname=btn_keep\r\nx=10\r\ny=100\r\nw=100\r\nh=30\r\ncaption=Keep\r\n"
                                   "run1=create_dir(\"typed-ed.text\")\r\n";

// Keys typed into a memo through the X server reach its editor, and the button's script
// reads what was typed.
TEST(WindowsPlayerTyping, KeysTypedIntoAMemoAreItsText)
{
    test::TemporaryFolder folder;
    test::writeFile(folder.file("menu1.ini"), TypingMenu);
    const auto packed = test::packWindowsMenu(folder);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;

    test::VirtualDisplay display;
    test::WineProgram player(display, folder.file("autorun.exe"), folder.path());
    ASSERT_TRUE(test::waitForShownWindow(display, "typing-menu", Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    ASSERT_TRUE(test::clickInWindow(display, "typing-menu", 100, 40));
    ASSERT_TRUE(test::typeInWindow(display, "typing-menu", "hello"));
    ASSERT_TRUE(test::clickInWindow(display, "typing-menu", 60, 115));
    EXPECT_TRUE(test::waitForPath(folder.path() / "typed-hello", Timeout));
}

// The one-line filter on a memo: "a", Enter, "b" typed through the X server leave "ab", as
// on the Linux player; Enter makes no new line.
TEST(WindowsPlayerTyping, EnterTypedIntoAOneLineMemoIsDiscarded)
{
    test::TemporaryFolder folder;
    test::writeFile(folder.file("menu1.ini"),
        "[main]\r\ncaption=one-line-menu\r\nwindow=2\r\nw=240\r\nh=160\r\nobj_count=2\r\nrun1=ed.editor=true\r\n"
        "[obj_1]\r\ntype=memo\r\nname=ed\r\nx=10\r\ny=10\r\nw=200\r\nh=60\r\n"
        "[obj_2]\r\ntype=button\r\nname=btn_keep\r\nx=10\r\ny=100\r\nw=100\r\nh=30\r\ncaption=Keep\r\n"
        "run1=create_dir(\"typed-ed.text-ed.length\")\r\n");
    const auto packed = test::packWindowsMenu(folder);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;

    test::VirtualDisplay display;
    test::WineProgram player(display, folder.file("autorun.exe"), folder.path());
    ASSERT_TRUE(test::waitForShownWindow(display, "one-line-menu", Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    ASSERT_TRUE(test::clickInWindow(display, "one-line-menu", 100, 40));
    ASSERT_TRUE(test::pressKeysInWindow(display, "one-line-menu", { "a", "Return", "b" }));
    ASSERT_TRUE(test::clickInWindow(display, "one-line-menu", 60, 115));
    EXPECT_TRUE(test::waitForPath(folder.path() / "typed-ab-2", Timeout));
}

}
}

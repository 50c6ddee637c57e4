/*
 * Checks the way from a program file to its start window. loadStartMenu reads a menu from the
 * package appended to an executable, windowSettingsOf turns it into a caption and a size, and
 * MainWindow creates the window from such settings. The files are made up in a temporary folder,
 * while the window test builds a real window and asks the system about it.
 */
#include "win32/MainWindow.h"
#include "win32/StartMenu.h"

#include "package/ScratchFolder.h"
#include "unit/package/PackageBytes.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace autorun::win32 {
namespace {

namespace fs = std::filesystem;

TEST(StartMenu, TheModuleIsTheRunningProgramsFile)
{
    const std::string path = moduleFilePath();
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(path))) << path;
    EXPECT_EQ(fs::u8path(path).filename().string(), "unit_win32.exe");
}

TEST(StartMenu, TheTitleIsTheFileNameBeforeItsFirstDot)
{
    EXPECT_EQ(applicationTitleOf("D:\\autorun.exe"), "autorun");
    // The title ends at the first dot, not at the extension, so my.menu.exe gives my.
    EXPECT_EQ(applicationTitleOf("Z:\\discs\\my.menu.exe"), "my");
    EXPECT_EQ(applicationTitleOf("C:\\\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E.exe"), "\xCC\xE5\xED\xFE");
    EXPECT_EQ(applicationTitleOf("noext"), "noext");
}

TEST(StartMenu, Menu1ComesFromThePackageAtTheEndOfTheFile)
{
    test::TemporaryFolder folder;
    const std::string menu = "[main]\r\ncaption=\xCC\xE5\xED\xFE\r\nw=500\r\nh=$100\r\n";
    const std::string packed = folder.file("packed.exe");
    // The other entry comes first and has its own caption, so taking the first menu in the package
    // would fail the caption check.
    test::writeFile(packed, test::executableWith("MZ player bytes", test::container({ { "other", "[main]\r\ncaption=No\r\n" }, { "MENU1", menu } })));
    const ScratchFolder scratch(folder.withSeparator());

    const WindowSettings settings = windowSettingsOf(loadStartMenu(packed, scratch));
    EXPECT_EQ(settings.caption, "\xCC\xE5\xED\xFE");
    EXPECT_EQ(settings.width, 500);
    // The dollar sign marks hexadecimal: h=$100 is 256.
    EXPECT_EQ(settings.height, 256);
}

TEST(StartMenu, WithoutAPackageEveryKeyTakesItsDefault)
{
    test::TemporaryFolder folder;
    const std::string plain = folder.file("plain.exe");
    test::writeFile(plain, "MZ no package here");
    const ScratchFolder scratch(folder.withSeparator());
    const WindowSettings settings = windowSettingsOf(loadStartMenu(plain, scratch));
    EXPECT_EQ(settings.caption, "AutoRun from Qarno");
    EXPECT_EQ(settings.width, 340);
    EXPECT_EQ(settings.height, 363);
}

TEST(MainWindow, HasTheMenusTitleAndOuterSizeCentredOnTheScreen)
{
    const MainWindow window(GetModuleHandleW(nullptr), { "\xCC\xE5\xED\xFE \xE4\xE8\xF1\xEA\xE0", 300, 200 });
    wchar_t title[64] {};
    GetWindowTextW(window.handle(), title, 64);
    // The caption is given in Windows-1251 bytes and must reach the system as the same Cyrillic
    // letters in UTF-16.
    EXPECT_STREQ(title, L"\u041C\u0435\u043D\u044E \u0434\u0438\u0441\u043A\u0430");
    RECT frame {};
    ASSERT_TRUE(GetWindowRect(window.handle(), &frame));
    EXPECT_EQ(frame.right - frame.left, 300);
    EXPECT_EQ(frame.bottom - frame.top, 200);
    // On a screen 1920 wide the left edge is (1920 - 300) / 2 = 810; a window larger than the
    // screen starts at 0 rather than off its edge.
    EXPECT_EQ(frame.left, std::max(0, (GetSystemMetrics(SM_CXSCREEN) - 300) / 2));
    EXPECT_EQ(frame.top, std::max(0, (GetSystemMetrics(SM_CYSCREEN) - 200) / 2));
    const LONG style = GetWindowLongW(window.handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME) << "a fixed frame";
}

}
}

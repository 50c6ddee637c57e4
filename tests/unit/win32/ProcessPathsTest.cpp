/*
 * Checks the paths the process reports about itself, as UTF-8 text, and the application title
 * derived from such a path.
 */
#include "win32/ProcessPaths.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace autorun::win32 {
namespace {

namespace fs = std::filesystem;

TEST(ProcessPaths, TheModuleIsTheRunningProgramsFile)
{
    const std::string path = moduleFilePath();
    EXPECT_TRUE(fs::is_regular_file(fs::u8path(path))) << path;
    EXPECT_EQ(fs::u8path(path).filename().string(), "unit_win32.exe");
}

TEST(ProcessPaths, TheCurrentDirectoryIsTheProcesssOwn)
{
    test::TemporaryFolder folder;
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    const std::string path = currentDirectoryPath();
    // Restored before the check, and before the temporary folder goes, because Windows does not
    // remove a directory that is a process's current one.
    fs::current_path(before);
    EXPECT_TRUE(fs::equivalent(fs::u8path(path), folder.path())) << path;
}

TEST(ProcessPaths, TheTitleIsTheFileNameBeforeItsFirstDot)
{
    EXPECT_EQ(applicationTitleOf("D:\\autorun.exe"), "autorun");
    EXPECT_EQ(applicationTitleOf("Z:\\discs\\my.menu.exe"), "my");
    // The path comes in as UTF-8, but the title comes out in Windows-1251.
    EXPECT_EQ(applicationTitleOf("C:\\\xD0\x9C\xD0\xB5\xD0\xBD\xD1\x8E.exe"), "\xCC\xE5\xED\xFE");
    EXPECT_EQ(applicationTitleOf("noext"), "noext");
}

}
}

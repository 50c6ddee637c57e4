// The built autorun.exe carries an icon of its own: autorun.inf makes its first icon the
// medium's.
#include "win32/ProcessPaths.h"

#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace autorun::win32 {
namespace {

TEST(ProgramIcon, TheFirstIconOfThePlayerIsItsOwn)
{
    // The test program sits in tests/, the player in bin/.
    const std::filesystem::path player = std::filesystem::u8path(moduleFilePath()).parent_path().parent_path() / "bin" / "autorun.exe";
    ASSERT_TRUE(std::filesystem::exists(player)) << player.string();
    EXPECT_GE(ExtractIconExW(player.c_str(), -1, nullptr, nullptr, 0), 1u);
    HICON large = nullptr;
    HICON small = nullptr;
    ASSERT_EQ(ExtractIconExW(player.c_str(), 0, &large, &small, 1), 2u);
    ICONINFO info {};
    ASSERT_TRUE(GetIconInfo(large, &info));
    BITMAP bitmap {};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXICON));
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(large);
    DestroyIcon(small);
}

}
}

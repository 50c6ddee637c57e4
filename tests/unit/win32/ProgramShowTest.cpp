// The built autorun.exe started as a shortcut starts it: minimised or maximised, its window
// first shows so; any other start, even a hidden one, shows it as a normal window.
#include "win32/ProcessPaths.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace autorun::win32 {
namespace {

struct Shown {
    HWND window { nullptr };
    DWORD process { 0 };
};

BOOL CALLBACK findShown(HWND window, LPARAM data)
{
    auto* shown = reinterpret_cast<Shown*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != shown->process || !IsWindowVisible(window))
        return TRUE;
    shown->window = window;
    return FALSE;
}

// The visible top-level window of `process`; nullptr when none is shown by the deadline.
HWND waitForShownWindow(DWORD process)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    Shown shown { nullptr, process };
    while (std::chrono::steady_clock::now() < deadline) {
        EnumWindows(findShown, reinterpret_cast<LPARAM>(&shown));
        if (shown.window)
            return shown.window;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return nullptr;
}

TEST(ProgramShow, TheFirstShowFollowsTheStartersShowCommand)
{
    // The test program sits in tests/, the player in bin/.
    const std::filesystem::path player = std::filesystem::u8path(moduleFilePath()).parent_path().parent_path() / "bin" / "autorun.exe";
    ASSERT_TRUE(std::filesystem::exists(player)) << player.string();
    struct Row {
        const char* name;
        WORD show;
        bool minimised;
        bool maximised;
    };
    const Row rows[] = {
        { "minimised, as a shortcut starts it", SW_SHOWMINNOACTIVE, true, false },
        { "minimised", SW_SHOWMINIMIZED, true, false },
        { "maximised", SW_SHOWMAXIMIZED, false, true },
        { "normal", SW_SHOWNORMAL, false, false },
        { "hidden: shown all the same", SW_HIDE, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = row.show;
        PROCESS_INFORMATION process {};
        std::wstring commandLine = L"\"" + player.wstring() + L"\"";
        ASSERT_TRUE(CreateProcessW(player.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
        const HWND window = waitForShownWindow(process.dwProcessId);
        EXPECT_NE(window, nullptr);
        if (window) {
            EXPECT_EQ(IsIconic(window) != FALSE, row.minimised);
            EXPECT_EQ(IsZoomed(window) != FALSE, row.maximised);
            // Restored, it stands where the first show always puts it: centred.
            ShowWindow(window, SW_RESTORE);
            RECT outer {};
            ASSERT_TRUE(GetWindowRect(window, &outer));
            EXPECT_EQ(outer.left, std::max((GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2, 0L));
            EXPECT_EQ(outer.top, std::max((GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2, 0L));
            PostMessageW(window, WM_CLOSE, 0, 0);
        } else {
            TerminateProcess(process.hProcess, 1);
        }
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 60'000), WAIT_OBJECT_0);
        DWORD exitCode = 1;
        GetExitCodeProcess(process.hProcess, &exitCode);
        EXPECT_EQ(exitCode, 0u);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

}
}

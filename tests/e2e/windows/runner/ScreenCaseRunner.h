#pragma once

// The shared screen cases run on either packed player, each case on an X display of its
// own: the Linux player on Qt's xcb platform, the Windows player under Wine. For the tests'
// programs: it reports through GoogleTest.

#include "PackRunner.h"
#include "WineRunner.h"
#include "support/ChildProcess.h"
#include "support/MenuCases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace autorun::test {

enum class Player { Linux, Windows };

namespace screen {

inline constexpr auto Timeout = std::chrono::seconds(60);
// A shown window may still be painting: each colour is looked at until it is right or this
// has passed.
inline constexpr auto PaintTimeout = std::chrono::seconds(5);

// The case's folder with its files and its packed player.
struct PreparedCase {
    PreparedCase(const ScreenCase& screenCase, Player player) : row(screenCase)
    {
        for (const auto& [name, bytes] : row.files)
            writeFile(folder.file(name), bytes);
        writeFile(folder.file("menu1.ini"), row.menu);
        program = folder.file(player == Player::Windows ? "autorun.exe" : "autorun");
        const std::string base = (buildBin() / (player == Player::Windows ? "autorun.exe" : "autorun-player")).string();
        const auto packed = runProgram(packProgram(), { "-o", program, "--player", base, "menu1=menu1.ini" }, folder.path());
        EXPECT_EQ(packed.exitCode, 0) << row.name << ": " << packed.err;
    }
    const ScreenCase& row;
    TemporaryFolder folder;
    std::string program;
};

inline std::string hex(uint32_t rgb)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", rgb);
    return text;
}

// Each pixel is looked at until it has its colour or PaintTimeout has passed.
inline void expectPixels(const VirtualDisplay& display, const std::string& title, const std::vector<ScreenPixel>& pixels)
{
    for (const ScreenPixel& pixel : pixels) {
        const auto deadline = std::chrono::steady_clock::now() + PaintTimeout;
        std::optional<uint32_t> seen = pixelInWindow(display, title, pixel.x, pixel.y);
        while (seen != pixel.rgb && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            seen = pixelInWindow(display, title, pixel.x, pixel.y);
        }
        EXPECT_EQ(seen ? hex(*seen) : "none", hex(pixel.rgb)) << pixel.what << " at " << pixel.x << "," << pixel.y;
    }
}

// What both players must show and do; the window is being shown and the player runs.
inline void expectScreen(const VirtualDisplay& display, const PreparedCase& prepared)
{
    const ScreenCase& row = prepared.row;
    ASSERT_TRUE(waitForShownWindow(display, row.name, Timeout)) << "shown: " << ::testing::PrintToString(shownWindowTitles(display));
    EXPECT_EQ(shownWindowSize(display, row.name), (std::pair<int, int> { row.width, row.height }));
    expectPixels(display, row.name, row.pixels);
    for (const ScreenStep& step : row.steps) {
        SCOPED_TRACE("step at " + std::to_string(step.x) + "," + std::to_string(step.y));
        if (step.hover) {
            ASSERT_TRUE(moveInWindow(display, row.name, step.x, step.y));
        } else {
            ASSERT_TRUE(clickInWindow(display, row.name, step.x, step.y));
        }
        if (!step.typed.empty()) {
            ASSERT_TRUE(typeInWindow(display, row.name, step.typed));
        }
        if (!step.keys.empty()) {
            ASSERT_TRUE(pressKeysInWindow(display, row.name, step.keys));
        }
        if (!step.leaves.empty()) {
            EXPECT_TRUE(waitForPath(prepared.folder.path() / step.leaves, Timeout)) << step.leaves;
        }
        expectPixels(display, row.name, step.pixels);
    }
    for (const ExpectedPath& expected : row.expected)
        EXPECT_EQ(std::filesystem::exists(prepared.folder.path() / expected.path), expected.exists) << expected.path;
}

inline std::vector<std::string> linuxEnvironment(const VirtualDisplay& display)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!text.starts_with("DISPLAY=") && !text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("WAYLAND_DISPLAY="))
            environment.push_back(text);
    }
    environment.push_back("DISPLAY=" + display.name());
    environment.push_back("QT_QPA_PLATFORM=xcb");
    environment.push_back("SDL_AUDIODRIVER=dummy");
    return environment;
}

}

// Runs every case whose `types` is `typing` on the player, one after the other; each player
// ends with code 0 when its window is closed.
inline void runScreenCases(Player player, bool typing)
{
    for (const ScreenCase& row : screenCases()) {
        if (row.types != typing)
            continue;
        SCOPED_TRACE(row.name);
        const screen::PreparedCase prepared(row, player);
        VirtualDisplay display;
        if (player == Player::Linux) {
            Process program({ prepared.program }, screen::linuxEnvironment(display), prepared.folder.path(),
                prepared.folder.path() / "player.log");
            screen::expectScreen(display, prepared);
            EXPECT_TRUE(closeWindow(display, row.name));
            EXPECT_EQ(program.waitForExit(20), 0) << readFile(prepared.folder.path() / "player.log");
        } else {
            WineProgram program(display, prepared.program, prepared.folder.path());
            screen::expectScreen(display, prepared);
            EXPECT_EQ(closeAndWaitForExit(display, program, row.name, screen::Timeout), 0);
        }
    }
}

}

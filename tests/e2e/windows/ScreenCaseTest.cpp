// The shared screen cases on both players, each case on a display of its own: what the
// window shows (title, size, the colours of a few objects) and what clicks on the objects
// do. The Linux player on the X server is the oracle the Windows player under Wine must
// match.
#include "PackRunner.h"
#include "WineRunner.h"
#include "support/ChildProcess.h"
#include "support/MenuCases.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace autorun {
namespace {

constexpr auto Timeout = std::chrono::seconds(60);
// A shown window may still be painting: each colour is looked at until it is right or this
// has passed.
constexpr auto PaintTimeout = std::chrono::seconds(5);

enum class Player { Linux, Windows };

// The case's folder with its files and its packed player.
struct PreparedCase {
    PreparedCase(const test::ScreenCase& screenCase, Player player) : row(screenCase)
    {
        for (const auto& [name, bytes] : row.files)
            test::writeFile(folder.file(name), bytes);
        test::writeFile(folder.file("menu1.ini"), row.menu);
        program = folder.file(player == Player::Windows ? "autorun.exe" : "autorun");
        const std::string base = (test::buildBin() / (player == Player::Windows ? "autorun.exe" : "autorun-player")).string();
        const auto packed = test::runProgram(test::packProgram(), { "-o", program, "--player", base, "menu1=menu1.ini" }, folder.path());
        EXPECT_EQ(packed.exitCode, 0) << row.name << ": " << packed.err;
    }
    const test::ScreenCase& row;
    test::TemporaryFolder folder;
    std::string program;
};

std::string hex(uint32_t rgb)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", rgb);
    return text;
}

// What both players must show and do; the window is shown and the player runs.
void expectScreen(const test::VirtualDisplay& display, const PreparedCase& prepared)
{
    const test::ScreenCase& row = prepared.row;
    ASSERT_TRUE(test::waitForShownWindow(display, row.name, Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    EXPECT_EQ(test::shownWindowSize(display, row.name), (std::pair<int, int> { row.width, row.height }));
    for (const test::ScreenPixel& pixel : row.pixels) {
        const auto deadline = std::chrono::steady_clock::now() + PaintTimeout;
        std::optional<uint32_t> seen = test::pixelInWindow(display, row.name, pixel.x, pixel.y);
        while (seen != pixel.rgb && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            seen = test::pixelInWindow(display, row.name, pixel.x, pixel.y);
        }
        EXPECT_EQ(seen ? hex(*seen) : "none", hex(pixel.rgb)) << pixel.what << " at " << pixel.x << "," << pixel.y;
    }
    for (const test::ScreenClick& click : row.clicks) {
        SCOPED_TRACE("click at " + std::to_string(click.x) + "," + std::to_string(click.y));
        ASSERT_TRUE(test::clickInWindow(display, row.name, click.x, click.y));
        if (!click.leaves.empty()) {
            EXPECT_TRUE(test::waitForPath(prepared.folder.path() / click.leaves, Timeout)) << click.leaves;
        }
    }
    for (const test::ExpectedPath& expected : row.expected)
        EXPECT_EQ(std::filesystem::exists(prepared.folder.path() / expected.path), expected.exists) << expected.path;
}

std::vector<std::string> linuxEnvironment(const test::VirtualDisplay& display)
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

TEST(ScreenCases, TheLinuxPlayerShowsAndDoesWhatEachCaseSays)
{
    for (const test::ScreenCase& row : test::screenCases()) {
        SCOPED_TRACE(row.name);
        const PreparedCase prepared(row, Player::Linux);
        test::VirtualDisplay display;
        test::Process player({ prepared.program }, linuxEnvironment(display), prepared.folder.path(),
            prepared.folder.path() / "player.log");
        expectScreen(display, prepared);
        ASSERT_TRUE(test::closeWindow(display, row.name));
        EXPECT_EQ(player.waitForExit(20), 0) << test::readFile(prepared.folder.path() / "player.log");
    }
}

TEST(ScreenCases, TheWindowsPlayerShowsAndDoesWhatEachCaseSays)
{
    for (const test::ScreenCase& row : test::screenCases()) {
        SCOPED_TRACE(row.name);
        PreparedCase prepared(row, Player::Windows);
        test::VirtualDisplay display;
        test::WineProgram player(display, prepared.program, prepared.folder.path());
        expectScreen(display, prepared);
        EXPECT_EQ(test::closeAndWaitForExit(display, player, row.name, Timeout), 0);
    }
}

}
}

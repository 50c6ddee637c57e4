// The Windows player's colour-keyed window under Wine on a real X server: the same window
// the Linux player is checked with, the same places and the same clicks. The system makes
// the key colour's pixels holes that show and take what lies behind; everything else of
// the window, its controls included, is drawn and takes its clicks.
#include "PackRunner.h"
#include "WineRunner.h"
#include "support/ColourKeyMenu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace autorun {
namespace {

constexpr auto Timeout = std::chrono::seconds(60);
constexpr const char* Title = "colour-key";

enum class Keyed {
    Yes,
    No,
};

struct Case {
    const char* label;
    std::string windowKeys;
    Keyed keyed;
};

void PrintTo(const Case& row, std::ostream* out) { *out << row.label; }

class WindowsColourKey : public ::testing::TestWithParam<Case> { };

TEST_P(WindowsColourKey, IsSeeThroughOnlyInItsKeyColourAndItsControlsTakeClicks)
{
    const Case& row = GetParam();
    const bool keyed = row.keyed == Keyed::Yes;
    test::TemporaryFolder folder;
    test::writeFile(folder.file("menu1.ini"), test::colorKeyMenu(row.windowKeys));
    const auto packed = test::packWindowsMenu(folder);
    ASSERT_EQ(packed.exitCode, 0) << packed.err;

    test::VirtualDisplay display;
    test::WineProgram player(display, folder.file("autorun.exe"), folder.path());
    ASSERT_TRUE(test::waitForShownWindow(display, Title, Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));

    // The window has painted, and the system has taken its shape, when every place shows
    // what it must; the last screenshot tells which do not.
    const std::filesystem::path shotPath = folder.path() / "screen.ppm";
    const auto expectShows = [&](const std::vector<test::Probe>& probes) {
        std::vector<std::string> mismatches { "no screenshot" };
        const auto deadline = std::chrono::steady_clock::now() + Timeout;
        while (true) {
            const auto origin = test::shownWindowOrigin(display, Title);
            if (origin && test::saveScreenshot(display, shotPath)) {
                if (const auto shot = test::Screenshot::read(shotPath.string()))
                    mismatches = test::colorKeyMismatches(*shot, origin->first, origin->second, probes, keyed);
            }
            if (mismatches.empty() || std::chrono::steady_clock::now() > deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        EXPECT_THAT(mismatches, ::testing::IsEmpty());
    };
    expectShows(test::colorKeyProbes());
    for (const test::ColourKeyClick& click : test::colorKeyClicks()) {
        SCOPED_TRACE(click.leaves);
        ASSERT_TRUE(test::clickInWindow(display, Title, click.x, click.y));
        EXPECT_TRUE(test::waitForPath(folder.path() / click.leaves, Timeout)) << "the click did not reach it";
    }
    expectShows(test::colorKeyProbesAfterClicks());
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowsColourKey,
    ::testing::Values(Case { "InMain", "transparent=1\r\n", Keyed::Yes },
        Case { "ByTheStartScript", "run1=form.transparent=1\r\n", Keyed::Yes },
        Case { "SwitchedOffByTheStartScript", "transparent=1\r\nrun1=form.transparent=0\r\n", Keyed::No }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.label); });

}
}

// Damaged and hostile pictures in the real Windows player under Wine: each class of file that
// crashed, held or flooded it ends as on the Linux player, the player alive, small and showing
// its error box, or showing the picture and carrying on.
#include "PackRunner.h"
#include "WineRunner.h"
#include "support/PictureCorpus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace autorun {
namespace {

using namespace std::chrono_literals;
namespace hostile = test::hostile;
namespace corpus = test::corpus;

// The player's peak memory while its box waits; the hostile metafile took 765 MiB before.
constexpr long maxErrorPeakKiB = 300 * 1024;
constexpr auto Timeout = 90s;

// The peak resident memory of a process, from the kernel; nothing when it cannot be read.
std::optional<long> peakKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    }
    return std::nullopt;
}

struct Case {
    const char* label;
    const char* file;
    std::string bytes;
    bool failsWithBox; // else the menu goes on and ends by itself
};

TEST(WindowsPlayerHostilePictures, EachClassEndsWithItsErrorOrThePictureAndThePlayerStaysAliveAndSmall)
{
    const Case cases[] = {
        { "emf with a record past its end", "past.emf", corpus::emfWithARecordPastItsEnd(), true },
        { "emf with path coordinates in the millions", "paths.emf", hostile::emfPathReaching(1000000, 200), true },
        { "emf with a 4x4 RLE8 bitmap claiming 32768x32768", "rle.emf", hostile::emfBitmapClaiming(32768, 32768), true },
        { "wmf DIBSTRETCHBLT of width 1073741828", "wide.wmf", hostile::wmfStretchingBitmap(1073741828, 1, std::string(64, '\x7F')), true },
        { "mng with IHDR 10289164x48", "wide.mng", hostile::mngClaiming(10289164, 48), true },
        { "gif without a colour table", "plain.gif", corpus::gifWithoutColors(), false },
        { "gif of a 5000x5000 screen and 60 frames", "frames.gif", hostile::gifOfOnePixelFrames(5000, 5000, 60), false },
    };
    std::vector<std::unique_ptr<test::TemporaryFolder>> folders;
    for (const Case& row : cases) {
        auto& folder = *folders.emplace_back(std::make_unique<test::TemporaryFolder>());
        test::writeFile(folder.file(row.file), row.bytes);
        test::writeFile(folder.file("menu1.ini"),
            std::string("[main]\r\ncaption=") + row.file + "\r\nobj_count=1\r\nrun1=create_dir(\"after\")\r\nrun2=close\r\n"
                + "[obj_1]\r\ntype=picture\r\nname=p\r\nw=50\r\nh=50\r\nstretch=1\r\nfile_name=" + row.file + "\r\n");
        const auto packed = test::packWindowsMenu(folder);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }
    // One display each: an error box is known by its title, the program's name.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& row = cases[i];
        SCOPED_TRACE(row.label);
        test::VirtualDisplay display;
        test::WineProgram player(display, folders[i]->file("autorun.exe"), folders[i]->path());
        if (!row.failsWithBox) {
            EXPECT_EQ(player.waitForExit(Timeout), 0) << "the menu did not carry on to its end";
            EXPECT_TRUE(std::filesystem::exists(folders[i]->path() / "after"));
            continue;
        }
        ASSERT_TRUE(test::waitForShownWindow(display, "autorun", Timeout))
            << "no error box; shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
        // Alive with its box, not ended by a fault, and the start script never ran.
        EXPECT_FALSE(player.waitForExit(500ms).has_value());
        EXPECT_FALSE(std::filesystem::exists(folders[i]->path() / "after"));
        if (const std::optional<long> peak = peakKiB(player.pid())) {
            std::printf("%s: peak %ld KiB\n", row.label, *peak);
            EXPECT_LT(*peak, maxErrorPeakKiB);
        }
        player.kill();
    }
}

}
}

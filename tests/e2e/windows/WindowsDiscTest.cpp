// The demo as a disc image for both systems: made by autorun-pack --iso --windows, its files
// extracted as a Windows reader sees them (the Joliet tree), the Windows player started from
// there under Wine shows the demo's start menu and ends when closed.
#include "PackRunner.h"
#include "WineRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace autorun {
namespace {

namespace fs = std::filesystem;

constexpr auto Timeout = std::chrono::seconds(60);

TEST(WindowsDisc, TheDemoPlaysFromTheImagesJolietFiles)
{
    const char* source = std::getenv("AUTORUN_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path demo = fs::path(source) / "demo";
    test::TemporaryFolder folder;
    const fs::path disc = folder.path() / "disc";
    fs::create_directories(disc);
    for (const auto& file : fs::directory_iterator(demo / "media"))
        fs::copy_file(file.path(), disc / file.path().filename());
    const fs::path image = folder.path() / "demo.iso";
    const auto made = test::runProgram(test::packProgram(),
        { "--iso", image.string(), "--windows", "--player", (test::buildBin() / "autorun.exe").string(),
            "menu1=" + (demo / "menu1.ini").string(), "about=" + (demo / "about.ini").string() },
        disc);
    ASSERT_EQ(made.exitCode, 0) << made.err;

    // Joliet alone, as Windows reads a disc: no Rock Ridge modes, the names as written.
    const fs::path medium = folder.path() / "medium";
    const auto extracted = test::runProgram("/usr/bin/xorriso",
        { "-no_rc", "-report_about", "SORRY", "-read_fs", "norock", "-osirrox", "on", "-indev", image.string(), "-extract", "/",
            medium.string() },
        folder.path());
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
    ASSERT_TRUE(fs::is_regular_file(medium / "autorun.inf"));
    ASSERT_TRUE(fs::is_regular_file(medium / "autorun.exe"));
    // Files from the disc come read-only; the player must not need to write beside itself.
    for (const auto& entry : fs::recursive_directory_iterator(medium))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::remove);

    test::VirtualDisplay display;
    test::WineProgram player(display, medium / "autorun.exe", medium);
    ASSERT_TRUE(test::waitForShownWindow(display, "Summer Photos 2026", Timeout))
        << "shown: " << ::testing::PrintToString(test::shownWindowTitles(display));
    EXPECT_EQ(test::shownWindowSize(display, "Summer Photos 2026"), (std::pair<int, int> { 580, 440 }));
    EXPECT_EQ(test::closeAndWaitForExit(display, player, "Summer Photos 2026", Timeout), 0);
    for (const auto& entry : fs::recursive_directory_iterator(medium))
        fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
}

}
}

// Pictures and texts that would hold the window or flood its memory: headers claiming
// gigabytes, metafiles that keep their library busy, links to endless devices, files of
// gigabytes, a FIFO. Each menu runs in its own real player, side by side; each ends either
// with its file's error in a box (the player alive, idle and small) or, where the file is
// one the menu may show, with the menu carrying on.
#include "HostilePlayer.h"
#include "support/HostilePictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace autorun::hostile {

namespace {

using namespace std::chrono_literals;
namespace pictures = autorun::test::hostile;

// The player's own memory while its error box waits, and while a 5000 x 5000 animation
// plays (one still and one frame at a time, 100 MB each, not 6 GB of frames).
constexpr long maxErrorRssKiB = 400 * 1024;
constexpr long maxAnimationRssKiB = 800 * 1024;

struct Case {
    const char* label;
    const char* file;    // written into the folder; empty for none
    std::string bytes;
    std::string section; // obj_1's keys, "%s" standing for the file
    std::string mainRun; // run lines of [main] before create_dir("after")
    std::string error;   // a text the error box holds; empty when the menu carries on
};

enum class Special { None, ZeroLink, Sparse, Fifo };

std::string fill(std::string text, const std::string& file)
{
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + file.size()))
        text.replace(at, 2, file);
    return text;
}

TEST(HostilePictures, HostileFilesFailWithTheirErrorsAndThePlayerStaysSmallAndAlive)
{
    if (buildBin().empty())
        GTEST_SKIP() << "AUTORUN_BUILD_BIN is not set";
    struct Row {
        Case c;
        Special special;
    };
    const std::string stopAfterABit = "[obj_2]\ntype=timer\nname=t\ninterval=1500\nrun1=close\n";
    const Row rows[] = {
        { { "gif of a 5000x5000 screen and 60 frames", "frames.gif", pictures::gifOfOnePixelFrames(5000, 5000, 60),
              "type=picture\nname=p\nfile_name=%s\nw=50\nh=50\nstretch=1\n" + stopAfterABit, "", "" }, Special::None },
        { { "mng with IHDR 10289164x48", "wide.mng", pictures::mngClaiming(10289164, 48), "type=picture\nname=p\nfile_name=%s\n", "", "MNG image is not valid" }, Special::None },
        { { "mng whose TERM repeats a frame of no delay for ever", "term.mng", pictures::mngLoopingWithoutDelay(0x7FFFFFFF),
              "type=picture\nname=p\nfile_name=%s\n", "", "MNG image is not valid" }, Special::None },
        { { "emf with a 4x4 RLE8 bitmap claiming 32768x32768", "rle.emf", pictures::emfBitmapClaiming(32768, 32768),
              "type=picture\nname=p\nfile_name=%s\n", "", "Metafile is not valid" }, Special::None },
        { { "wmf DIBSTRETCHBLT of width 1073741828", "wide.wmf", pictures::wmfStretchingBitmap(1073741828, 1, std::string(64, '\x7F')),
              "type=picture\nname=p\nfile_name=%s\n", "", "Metafile is not valid" }, Special::None },
        { { "emf with path coordinates in the millions", "paths.emf", pictures::emfPathReaching(1000000, 200),
              "type=picture\nname=p\nfile_name=%s\n", "", "Metafile is not valid" }, Special::None },
        { { "emf glyph with path coordinates in the millions", "paths.emf", pictures::emfPathReaching(1000000, 200),
              "type=button\nname=b\npic=%s\n", "", "Metafile is not valid" }, Special::None },
        { { "pic.filename of a link to /dev/zero", "zero.jpg", "", "type=picture\nname=p\n", "run1=p.filename=%s\n",
              "The path is not a regular file" }, Special::ZeroLink },
        { { "memo.filename of a link to /dev/zero", "zero.txt", "", "type=memo\nname=m\nw=100\nh=100\n", "run1=m.filename=%s\n",
              "The path is not a regular file" }, Special::ZeroLink },
        { { "memo.filename of a FIFO", "pipe.txt", "", "type=memo\nname=m\nw=100\nh=100\n", "run1=m.filename=%s\n",
              "The path is not a regular file" }, Special::Fifo },
        { { "picture file_name of a link to /dev/zero", "zero.bmp", "", "type=picture\nname=p\nfile_name=%s\n", "", "" }, Special::ZeroLink },
        { { "glyph of a link to /dev/zero", "zero.png", "", "type=button\nname=b\npic=%s\n", "", "" }, Special::ZeroLink },
        { { "picture file_name of a 3 GiB file", "huge.jpg", "", "type=picture\nname=p\nfile_name=%s\n", "", "JPEG image is not valid" }, Special::Sparse },
        { { "glyph of a 3 GiB file", "huge.bmp", "", "type=button\nname=b\npic=%s\n", "", "Bitmap image is not valid" }, Special::Sparse },
        { { "memo file_name of a 3 GiB file", "huge.txt", "", "type=memo\nname=m\nfile_name=%s\nw=100\nh=100\n", "", "File too large" }, Special::Sparse },
    };
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const Row& row : rows) {
        auto& folder = folders.emplace_back(std::make_unique<PlayerFolder>());
        const std::string path = folder->path(row.c.file);
        switch (row.special) {
        case Special::None:
            folder->write(row.c.file, row.c.bytes);
            break;
        case Special::ZeroLink:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        case Special::Sparse:
            folder->write(row.c.file, "");
            ASSERT_EQ(::truncate(path.c_str(), off_t { 3 } << 30), 0);
            break;
        case Special::Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        }
        const bool twoObjects = row.c.section.find("[obj_2]") != std::string::npos;
        const std::string menu = std::string("[main]\nobj_count=") + (twoObjects ? "2" : "1") + "\n" + fill(row.c.mainRun, row.c.file)
            + (row.c.mainRun.empty() ? "run1" : "run2") + "=create_dir(\"after\")\n"
            + (twoObjects ? "" : (row.c.mainRun.empty() ? "run2=close\n" : "run3=close\n")) + "[obj_1]\n" + fill(row.c.section, row.c.file);
        std::string error;
        ASSERT_TRUE(folder->pack({ { "menu1", menu } }, error)) << error;
    }
    // All packed first, so that each player is watched from its start.
    for (const auto& folder : folders) {
        runs.push_back(std::make_unique<PlayerRun>(*folder));
        ASSERT_TRUE(runs.back()->started());
    }
    std::vector<PlayerRun*> all;
    for (auto& run : runs)
        all.push_back(run.get());
    // The metafile children stop at their limit of a few seconds; then every player is
    // either in its box or gone (the sanitizer build beside the whole suite may take several
    // times that).
    std::vector<std::string> errors;
    for (const Row& row : rows)
        errors.push_back(row.c.error);
    waitUntilSettled(all, errors, 45s);
    const std::vector<IdleReport> reports = watchIdle(all, 0ms, 1000ms);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& row = rows[i].c;
        SCOPED_TRACE(row.label);
        PlayerRun& run = *runs[i];
        std::printf("%s: %s after %lld ms, peak RSS %ld KiB\n", row.label, run.running() ? "error box" : "closed",
            static_cast<long long>(run.runTime().count()), run.peakRssKiB());
        if (row.error.empty()) {
            ASSERT_FALSE(run.running()) << "the menu did not carry on to its end";
            EXPECT_TRUE(run.exitedNormally()) << "signal " << run.signal() << "\n" << run.stderrText();
            EXPECT_TRUE(folders[i]->exists("after"));
            EXPECT_LT(run.peakRssKiB(), maxAnimationRssKiB);
            continue;
        }
        ASSERT_TRUE(reports[i].alive) << "the player ended: signal " << run.signal() << ", exit " << run.exitCode() << "\n"
                                      << run.stderrText();
        EXPECT_TRUE(reports[i].idle) << reports[i].describe();
        EXPECT_LT(run.peakRssKiB(), maxErrorRssKiB);
        EXPECT_FALSE(folders[i]->exists("after"));
        expectBoxHolds(run, row.error);
        run.stop();
    }
}

}

}

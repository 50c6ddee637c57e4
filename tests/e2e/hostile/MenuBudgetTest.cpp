// Budgets per menu, not per picture: many objects that show one large picture share it, many
// large pictures together stop at the bound on the pictures a window holds, and many slow
// metafiles together at the start's allowance of time. Each menu
// runs in its own real player, side by side, whose memory is watched through /proc.
#include "HostilePlayer.h"
#include "support/HostilePictures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace autorun::hostile {

namespace {

using namespace std::chrono_literals;
namespace pictures = autorun::test::hostile;

// Far below what a copy of the picture for each object takes (2 GB and more), far above what
// one shared picture does.
constexpr long maxSharedRssKiB = 600 * 1024;
// The bound's 512 MiB of pictures and the player itself; the 24 pictures would take 1.5 GiB.
constexpr long maxBoundRssKiB = 800 * 1024;

std::string pngOfOneColor(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    const std::string path = std::filesystem::temp_directory_path() / ("autorun-budget-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(image.save(QString::fromStdString(path), "png"));
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::remove(path);
    return bytes;
}

struct Row {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;
    std::string objects; // sections of the picture objects, numbered from 1
    int objectCount;
    std::string error;   // the box's text; empty when the menu carries on to its end
    long maxRssKiB;
};

std::string pictureSection(int k, const std::string& file, const std::string& keys)
{
    return "[obj_" + std::to_string(k) + "]\ntype=picture\nname=p" + std::to_string(k) + "\nfile_name=" + file + "\n" + keys;
}

// Objects of both kinds of drawing: scaled to a small rectangle, and at the picture's size.
std::string sharedSections(int count, const std::string& file)
{
    std::string sections;
    for (int k = 1; k <= count; ++k)
        sections += pictureSection(k, file, k % 2 ? "x=" + std::to_string(k * 10) + "\nw=60\nh=60\nstretch=1\n" : "auto_size=1\n");
    return sections;
}

}

TEST(MenuBudget, ObjectsShareOnePictureAndAllPicturesStayBelowTheWindowsBound)
{
    if (buildBin().empty())
        GTEST_SKIP() << "AUTORUN_BUILD_BIN is not set";
    const std::string large = pngOfOneColor(5790);
    const std::string photo = pngOfOneColor(4096);
    std::vector<std::pair<std::string, std::string>> photos;
    std::string photoSections;
    for (int k = 1; k <= 24; ++k) {
        photos.emplace_back("photo" + std::to_string(k) + ".png", photo);
        photoSections += pictureSection(k, "photo" + std::to_string(k) + ".png", "w=50\nh=50\nstretch=1\n");
    }
    const std::string slow = pictures::emfPathReaching(100000, 200);
    std::vector<std::pair<std::string, std::string>> slowMetafiles;
    std::string slowSections;
    for (int k = 1; k <= 50; ++k) {
        slowMetafiles.emplace_back("slow" + std::to_string(k) + ".emf", slow);
        slowSections += pictureSection(k, "slow" + std::to_string(k) + ".emf", "w=50\nh=50\nstretch=1\n");
    }
    const Row rows[] = {
        { "one 5790x5790 png shown by 16 objects", { { "large.png", large } }, sharedSections(16, "large.png"), 16, "", maxSharedRssKiB },
        { "one 5000x5000 gif of 60 frames shown by 8 objects", { { "frames.gif", pictures::gifOfOnePixelFrames(5000, 5000, 60) } },
            sharedSections(8, "frames.gif"), 8, "", maxSharedRssKiB },
        { "24 pngs of 4096x4096", photos, photoSections, 24, "Out of memory", maxBoundRssKiB },
        // Each takes a second or two, within its own limit; 50 of them took over a minute.
        { "50 slow emfs", slowMetafiles, slowSections, 50, "Metafile is not valid", maxSharedRssKiB },
    };
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const Row& row : rows) {
        auto& folder = folders.emplace_back(std::make_unique<PlayerFolder>());
        for (const auto& [name, bytes] : row.files)
            folder->write(name, bytes);
        // The start script leaves its mark; a timer ends a menu that carries on.
        const std::string menu = "[main]\nobj_count=" + std::to_string(row.objectCount + 1) + "\nrun1=create_dir(\"after\")\n"
            + row.objects + "[obj_" + std::to_string(row.objectCount + 1) + "]\ntype=timer\nname=t\ninterval=1500\nrun1=close\n";
        std::string error;
        ASSERT_TRUE(folder->pack({ { "menu1", menu } }, error)) << error;
    }
    for (const auto& folder : folders) {
        runs.push_back(std::make_unique<PlayerRun>(*folder));
        ASSERT_TRUE(runs.back()->started());
    }
    std::vector<PlayerRun*> all;
    std::vector<std::string> errors;
    for (size_t i = 0; i < runs.size(); ++i) {
        all.push_back(runs[i].get());
        errors.push_back(rows[i].error);
    }
    waitUntilSettled(all, errors, 60s);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.label);
        PlayerRun& run = *runs[i];
        std::printf("%s: %s after %lld ms, peak RSS %ld KiB\n", row.label, run.running() ? "error box" : "closed",
            static_cast<long long>(run.runTime().count()), run.peakRssKiB());
        EXPECT_LT(run.peakRssKiB(), row.maxRssKiB);
        if (row.error.empty()) {
            ASSERT_FALSE(run.running()) << "the menu did not carry on to its end";
            EXPECT_TRUE(run.exitedNormally()) << "signal " << run.signal() << "\n" << run.stderrText();
            EXPECT_TRUE(folders[i]->exists("after"));
            continue;
        }
        ASSERT_TRUE(run.running()) << "the player ended: signal " << run.signal() << ", exit " << run.exitCode() << "\n"
                                   << run.stderrText();
        EXPECT_FALSE(folders[i]->exists("after"));
        expectBoxHolds(run, row.error);
        run.stop();
    }
}

}

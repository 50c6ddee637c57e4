// A hostile machine: disks that fill up, sources that cannot be read, destinations that
// cannot be made, a damaged package, a temp folder that refuses the scratch file or holds a
// planted link, no sound device, sound files that lie. The player reports or ignores each
// as the menu language says, stays up, and leaves every file it did not mean to change as
// it was.
#include "HostilePlayer.h"
#include "support/Bytes.h"
#include "support/MenuCases.h"
#include "support/Wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace autorun::hostile {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr long maxRssKiB = 400 * 1024;

enum class Outcome {
    Closes, // runs to `close` and exits 0
    ErrorBox, // stays up, idle, in an error box
    StaysUp, // stays up, idle, without knowing whether a box shows
};

const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Closes:
        return "closes";
    case Outcome::ErrorBox:
        return "error box";
    case Outcome::StaysUp:
        return "stays up";
    }
    return "?";
}

// Checks one player against what its row expects; returns what it saw for the report.
void expectOutcome(PlayerRun& run, Outcome outcome, const IdleReport& report, const std::string& boxText = {})
{
    if (outcome == Outcome::Closes) {
        ASSERT_TRUE(run.waitForExit(10s)) << "the player did not end by itself";
        EXPECT_TRUE(run.exitedNormally()) << "signal " << run.signal() << "\n" << run.stderrText();
        EXPECT_EQ(run.exitCode(), 0) << run.stderrText();
        return;
    }
    ASSERT_TRUE(report.alive) << "the player ended: signal " << run.signal() << ", exit " << run.exitCode() << "\n"
                              << run.stderrText();
    EXPECT_TRUE(report.idle) << report.describe();
    EXPECT_LT(report.rssKiB, maxRssKiB) << report.describe();
    if (outcome == Outcome::ErrorBox && !boxText.empty()) {
        const std::optional<bool> shown = memoryHoldsUtf16(run.pid(), boxText);
        if (shown) {
            EXPECT_TRUE(*shown) << "no box holds \"" << boxText << "\"";
        }
    }
    run.stop();
}

void expectOutcome(PlayerRun& run, Outcome outcome, const std::string& boxText = {})
{
    expectOutcome(run, outcome, outcome == Outcome::Closes ? IdleReport {} : watchIdle(run, 1500ms, 1000ms), boxText);
}

// Watches all runs side by side: the idle reports for the rows that stay up.
std::vector<IdleReport> watchAll(const std::vector<std::unique_ptr<PlayerRun>>& runs)
{
    std::vector<PlayerRun*> all;
    for (const auto& run : runs)
        all.push_back(run.get());
    return watchIdle(all, 2500ms, 1000ms);
}

class FaultTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (buildBin().empty())
            GTEST_SKIP() << "AUTORUN_BUILD_BIN is not set";
    }
};

// Copies that cannot complete because the player may not write more than a limit.
TEST_F(FaultTest, ACopyCutShortByAFullDiskLeavesSourceAndDestinationAsTheyWere)
{
    constexpr size_t limit = size_t { 1 } << 20;
    std::string big(3 * limit, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 4096);
    struct Case {
        const char* line;
        const char* destination;
        const char* before; // the destination's content before, or null
        const char* boxText;
    };
    const Case cases[] = {
        { "copy_file(\"big.bin\",\"dest.bin\")", "dest.bin", "old destination", "Cannot create file \"dest.bin\". File too large" },
        { "copy_file(\"big.bin\",\"fresh.bin\")", "fresh.bin", nullptr, "Cannot create file \"fresh.bin\". File too large" },
        { "cut_file(\"big.bin\",\"moved.bin\")", "moved.bin", nullptr, "Cannot create file \"moved.bin\". File too large" },
    };
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const Case& row : cases) {
        auto& folder = *folders.emplace_back(std::make_unique<PlayerFolder>());
        folder.write("big.bin", big);
        if (row.before)
            folder.write(row.destination, row.before);
        std::string error;
        ASSERT_TRUE(folder.pack({ { "menu1",
                                    std::string("[main]\nrun1=") + row.line + "\nrun2=create_dir(\"after\")\nrun3=close\n" } },
            error))
            << error;
        StartOptions options;
        options.fileSizeLimit = limit;
        runs.push_back(std::make_unique<PlayerRun>(folder, options));
    }
    const std::vector<IdleReport> reports = watchAll(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].line);
        const PlayerFolder& folder = *folders[i];
        expectOutcome(*runs[i], Outcome::ErrorBox, reports[i], cases[i].boxText);
        EXPECT_EQ(folder.read("big.bin"), big);
        if (cases[i].before)
            EXPECT_EQ(folder.read(cases[i].destination), cases[i].before);
        else
            EXPECT_FALSE(folder.exists(cases[i].destination));
        EXPECT_FALSE(folder.exists("after"));
        for (const std::string& name : folder.names())
            EXPECT_EQ(name.find(".~copy"), std::string::npos) << "temporary file left: " << name;
    }
}

// Sources that exist but cannot be read, destinations that cannot be made.
TEST_F(FaultTest, UnreadableSourcesAndImpossibleDestinationsLeaveFilesIntact)
{
    struct Case {
        const char* line;
        Outcome outcome;
        const char* boxText = "";
    };
    const Case cases[] = {
        // "procmem" links to /proc/self/mem, a file that opens and cannot be read; the link
        // keeps the word self, the current object's placeholder, out of the line.
        { "copy_file(\"procmem\",\"out.bin\")", Outcome::ErrorBox, "Cannot open file \"procmem\". Input/output error" },
        { "cut_file(\"procmem\",\"out.bin\")", Outcome::ErrorBox, "Cannot open file \"procmem\"" },
        { "copy_file(\"adir\",\"out.bin\")", Outcome::Closes },
        { "copy_file(\"a.txt\",\"afile\\x.txt\")", Outcome::ErrorBox, "Cannot create file \"afile\\x.txt\". Not a directory" },
        { "cut_file(\"a.txt\",\"afile\\x.txt\")", Outcome::ErrorBox, "Cannot create file \"afile\\x.txt\"" },
        { "copy_file(\"a.txt\",\"/proc/out.txt\")", Outcome::ErrorBox, "Cannot create file \"/proc/out.txt\"" },
        { "copy_file(\"a.txt\",\"missing\\deep\\x.txt\")", Outcome::ErrorBox, "Cannot create file \"missing\\deep\\x.txt\"" },
        { "copy_file(\"a.txt\",\"adir\")", Outcome::ErrorBox, "Cannot create file \"adir\"" },
        { "rename_file(\"a.txt\",\"afile\\x.txt\")", Outcome::Closes },
        { "rename_file(\"a.txt\",\"afile\")", Outcome::Closes },
        { "create_dir(\"afile\\sub\")", Outcome::Closes },
        { "delete_dir(\"/proc\")", Outcome::Closes },
        { "delete_file(\"adir\")", Outcome::Closes },
        { "load(\"adir\")", Outcome::Closes },
        // A menu file that cannot be read loads as an empty menu, whose start script has no
        // second line: the player stays up with the empty menu.
        { "load(\"procmem\")", Outcome::StaysUp },
        { "beep(\"procmem\")", Outcome::StaysUp },
    };
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const Case& row : cases) {
        auto& folder = *folders.emplace_back(std::make_unique<PlayerFolder>());
        folder.write("a.txt", "alpha");
        folder.write("afile", "a plain file");
        fs::create_directory(folder.path("adir"));
        folder.write("adir/inside.txt", "inside");
        fs::create_symlink("/proc/self/mem", folder.path("procmem"));
        std::string error;
        ASSERT_TRUE(folder.pack({ { "menu1",
                                    std::string("[main]\nrun1=") + row.line + "\nrun2=create_dir(\"after\")\nrun3=close\n" } },
            error))
            << error;
        runs.push_back(std::make_unique<PlayerRun>(folder));
    }
    const std::vector<IdleReport> reports = watchAll(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].line);
        const PlayerFolder& folder = *folders[i];
        std::printf("%s: expected %s\n", cases[i].line, outcomeName(cases[i].outcome));
        expectOutcome(*runs[i], cases[i].outcome, reports[i], cases[i].boxText);
        EXPECT_EQ(folder.read("a.txt"), "alpha");
        EXPECT_EQ(folder.read("afile"), "a plain file");
        EXPECT_EQ(folder.read("adir/inside.txt"), "inside");
        EXPECT_FALSE(folder.exists("out.bin"));
        EXPECT_FALSE(folder.exists("missing"));
        for (const std::string& name : folder.names())
            EXPECT_EQ(name.find(".~copy"), std::string::npos) << "temporary file left: " << name;
    }
}

uint32_t readLe32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void writeLe32(std::string& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// A packed player damaged after packing: bytes cut from the package, or its numbers
// changed, with the trailer kept pointing inside the file.
TEST_F(FaultTest, ADamagedPackageStartsWithWhatItCanAndNeverCrashes)
{
    const std::string first = "[main]\ncaption=First\nrun1=create_dir(\"first-ran\")\nrun2=close\n;" + std::string(4000, 'f') + "\n";
    const std::string second = "[main]\ncaption=Second\n;" + std::string(4000, 's') + "\n";
    PlayerFolder source;
    std::string error;
    ASSERT_TRUE(source.pack({ { "menu1", first }, { "second", second } }, error)) << error;
    const std::string packed = source.read("autorun");
    const uint32_t trailer = readLe32(packed, packed.size() - 4);
    const size_t package = packed.size() - trailer;
    ASSERT_EQ(readLe32(packed, package), 2u);
    const size_t data = package + 4 + 2 * 136;

    // Removes `count` bytes at `at` and moves the trailer so it still counts from the
    // package's first byte.
    auto cut = [&](size_t at, size_t count) {
        std::string damaged = packed;
        damaged.erase(at, count);
        writeLe32(damaged, damaged.size() - 4, trailer - static_cast<uint32_t>(count));
        return damaged;
    };
    auto patched = [&](size_t at, uint32_t value) {
        std::string damaged = packed;
        writeLe32(damaged, at, value);
        return damaged;
    };
    struct Case {
        const char* label;
        std::string bytes;
        Outcome outcome;
    };
    const Case cases[] = {
        { "cut in the middle of the first entry", cut(data + 2000, 1000), Outcome::ErrorBox },
        { "cut in the middle of the second entry", cut(data + first.size() + 2000, 1000), Outcome::ErrorBox },
        { "cut through the headers", cut(package + 4 + 100, 136), Outcome::ErrorBox },
        { "count of two thousand million", patched(package, 0x7FFFFFFFu), Outcome::ErrorBox },
        { "negative count", patched(package, 0x80000000u), Outcome::ErrorBox },
        { "entry size of 4 GiB", patched(package + 4 + 132, 0xFFFFFFFFu), Outcome::ErrorBox },
        // The menu is found before the damage: the start script runs and closes.
        { "second entry's size past the end", patched(package + 4 + 136 + 132, 0x7FFFFFFFu), Outcome::ErrorBox },
        { "trailer larger than the file", patched(packed.size() - 4, 0x7FFFFFFFu), Outcome::StaysUp },
        { "trailer of 3", patched(packed.size() - 4, 3), Outcome::StaysUp },
    };
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const Case& row : cases) {
        auto& folder = *folders.emplace_back(std::make_unique<PlayerFolder>());
        folder.write("autorun", row.bytes);
        fs::permissions(folder.path("autorun"), fs::perms::owner_all);
        runs.push_back(std::make_unique<PlayerRun>(folder));
    }
    const std::vector<IdleReport> reports = watchAll(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        PlayerRun& run = *runs[i];
        // Damage found while reading the container ends start-up in an error box; a menu that
        // loaded despite it runs its start script to close.
        if (!run.running()) {
            std::printf("%s: ended, exit %d, signal %d\n", cases[i].label, run.exitCode(), run.signal());
            EXPECT_TRUE(run.exitedNormally()) << "signal " << run.signal() << "\n" << run.stderrText();
            EXPECT_EQ(run.exitCode(), 0);
            EXPECT_TRUE(folders[i]->exists("first-ran"));
            continue;
        }
        std::printf("%s: stays up\n", cases[i].label);
        expectOutcome(run, Outcome::StaysUp, reports[i]);
        EXPECT_FALSE(folders[i]->exists("first-ran"));
    }
}

// Mounts `folder` read-only over itself; false where the machine does not allow it.
bool mountReadOnly(const std::string& folder)
{
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    if (::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        ::umount2(folder.c_str(), MNT_DETACH);
        return false;
    }
    return true;
}

TEST_F(FaultTest, ATempFolderThatRefusesTheScratchFileIsReportedWithPathAndReason)
{
    PlayerFolder proc;
    std::string error;
    ASSERT_TRUE(proc.pack({ { "menu1", "[main]\nrun1=create_dir(\"after\")\nrun2=close\n" } }, error)) << error;
    StartOptions inProc;
    inProc.environment["TMPDIR"] = "/proc";
    PlayerRun procRun(proc, inProc);

    PlayerFolder readOnly;
    ASSERT_TRUE(readOnly.pack({ { "menu1", "[main]\nrun1=create_dir(\"after\")\nrun2=close\n" } }, error)) << error;
    fs::create_directory(readOnly.path("ro"));
    const bool mounted = mountReadOnly(readOnly.path("ro"));
    std::unique_ptr<PlayerRun> readOnlyRun;
    if (mounted) {
        StartOptions options;
        options.environment["TMPDIR"] = readOnly.path("ro");
        readOnlyRun = std::make_unique<PlayerRun>(readOnly, options);
    }

    expectOutcome(procRun, Outcome::ErrorBox, "Cannot create file \"/proc/tovik_menu.$$$\". ");
    EXPECT_FALSE(proc.exists("after"));
    if (readOnlyRun) {
        const std::string path = readOnly.path("ro") + "/tovik_menu.$$$";
        expectOutcome(*readOnlyRun, Outcome::ErrorBox, "Cannot create file \"" + path + "\". Read-only file system");
        EXPECT_FALSE(readOnly.exists("after"));
        ::umount2(readOnly.path("ro").c_str(), MNT_DETACH);
    } else {
        std::printf("read-only bind mount not allowed here; that row was not run\n");
    }
}

TEST_F(FaultTest, APlantedLinkAtTheScratchFileLeavesItsTargetAlone)
{
    enum class Plant { SymbolicLink, DanglingLink, HardLink, Fifo };
    struct Case {
        const char* label;
        Plant plant;
    };
    // The player keeps its scratch file in a folder of its own: what is planted at the file's
    // usual path in the temp folder is neither followed nor written, and the menu comes up.
    const Case cases[] = {
        { "symbolic link to a file", Plant::SymbolicLink },
        { "symbolic link to nothing", Plant::DanglingLink },
        { "hard link", Plant::HardLink },
        { "fifo", Plant::Fifo },
    };
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const Case& row : cases) {
        auto& folder = *folders.emplace_back(std::make_unique<PlayerFolder>());
        std::string error;
        ASSERT_TRUE(folder.pack({ { "menu1", "[main]\nrun1=create_dir(\"after\")\nrun2=close\n" } }, error)) << error;
        folder.write("victim", "precious");
        fs::create_directory(folder.path("tmp"));
        const std::string scratch = folder.path("tmp/tovik_menu.$$$");
        switch (row.plant) {
        case Plant::SymbolicLink:
            fs::create_symlink("../victim", scratch);
            break;
        case Plant::DanglingLink:
            fs::create_symlink("../planted", scratch);
            break;
        case Plant::HardLink:
            fs::create_hard_link(folder.path("victim"), scratch);
            break;
        case Plant::Fifo:
            ASSERT_EQ(::mkfifo(scratch.c_str(), 0600), 0);
            break;
        }
        StartOptions options;
        options.environment["TMPDIR"] = folder.path("tmp");
        runs.push_back(std::make_unique<PlayerRun>(folder, options));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        expectOutcome(*runs[i], Outcome::Closes);
        EXPECT_EQ(folders[i]->read("victim"), "precious");
        EXPECT_FALSE(folders[i]->exists("planted"));
        EXPECT_TRUE(folders[i]->exists("after"));
        const fs::file_status planted = fs::symlink_status(folders[i]->path("tmp/tovik_menu.$$$"));
        const bool link = cases[i].plant == Plant::SymbolicLink || cases[i].plant == Plant::DanglingLink;
        EXPECT_EQ(fs::is_symlink(planted), link);
        EXPECT_EQ(fs::is_fifo(planted), cases[i].plant == Plant::Fifo);
        for (const auto& entry : fs::directory_iterator(folders[i]->path("tmp")))
            EXPECT_FALSE(entry.path().filename().string().starts_with("autorun-player.")) << entry.path();
    }
}

// A short, valid PCM sound.
std::string waveFile()
{
    test::ByteWriter samples;
    for (uint32_t i = 0; i < 800; ++i)
        samples.le16((i % 40) * 800);
    return test::pcmWave(8000, 16, samples.bytes);
}

TEST_F(FaultTest, SoundWithoutADeviceAndSoundFilesThatLie)
{
    struct Case {
        const char* label;
        const char* driver;
        const char* music;
        std::string musicBytes;
        Outcome outcome;
    };
    const Case cases[] = {
        { "no audio device, real wave", "nonexistent", "tune.wav", waveFile(), Outcome::Closes },
        { "text named mid", "dummy", "tune.mid", "this is no MIDI file\n", Outcome::ErrorBox },
        { "text named wav", "dummy", "tune.wav", "this is no wave file\n", Outcome::ErrorBox },
        // The decoder plays what the file holds.
        { "wave header claiming 4 GiB", "dummy", "tune.wav", waveFile().substr(0, 44) + std::string(16, '\0'), Outcome::Closes },
    };
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const Case& row : cases) {
        auto& folder = *folders.emplace_back(std::make_unique<PlayerFolder>());
        std::string bytes = row.musicBytes;
        if (std::string(row.label).find("4 GiB") != std::string::npos) {
            writeLe32(bytes, 4, 0xFFFFFFF0u);
            writeLe32(bytes, 40, 0xFFFFFFF0u);
        }
        folder.write(row.music, bytes);
        folder.write("click.wav", waveFile());
        std::string error;
        ASSERT_TRUE(folder.pack({ { "menu1",
                                    std::string("[main]\nmusic=") + row.music
                                        + "\nmusic_repeat=1\nobj_count=1\nrun1=beep(\"click.wav\")\nrun2=create_dir(\"after\")\nrun3=close\n"
                                          "[obj_1]\ntype=button\nname=button_1\nmusic=click.wav\nw=50\nh=20\n" } },
            error))
            << error;
        StartOptions options;
        options.environment["SDL_AUDIODRIVER"] = row.driver;
        runs.push_back(std::make_unique<PlayerRun>(folder, options));
    }
    const std::vector<IdleReport> reports = watchAll(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        expectOutcome(*runs[i], cases[i].outcome, reports[i]);
        EXPECT_EQ(folders[i]->exists("after"), cases[i].outcome == Outcome::Closes);
    }
}

}

// The error-box cases both players share, all at once: each player stays up, idle, in a
// box that holds the case's text, and the case's files are as listed. The Windows player
// under Wine must show the same.
TEST_F(FaultTest, TheSharedBoxCasesShowTheirBoxes)
{
    const std::vector<test::BoxCase>& cases = test::boxCases();
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const test::BoxCase& row : cases) {
        auto& folder = *folders.emplace_back(std::make_unique<PlayerFolder>());
        for (const auto& [name, bytes] : row.files)
            folder.write(name, bytes);
        std::string error;
        ASSERT_TRUE(folder.pack({ { "menu1", row.menu } }, error)) << row.name << ": " << error;
        runs.push_back(std::make_unique<PlayerRun>(folder));
    }
    const std::vector<IdleReport> reports = watchAll(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        expectOutcome(*runs[i], Outcome::ErrorBox, reports[i], cases[i].boxText);
        for (const test::ExpectedPath& expected : cases[i].expected)
            EXPECT_EQ(folders[i]->exists(expected.path), expected.exists) << expected.path;
    }
}

}

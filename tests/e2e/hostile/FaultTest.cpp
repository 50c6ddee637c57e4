// A hostile machine: disks that fill up, sources that cannot be read, destinations that
// cannot be made, a damaged package, a temp folder that refuses the scratch file or holds a
// planted link, no sound device, sound files that lie. The player reports or ignores each
// as the menu language says, stays up, and leaves every file it did not mean to change as
// it was.
#include "HostilePlayer.h"
#include "support/Bytes.h"
#include "support/ChildProcess.h"
#include "support/HostilePictures.h"
#include "support/MenuCases.h"
#include "support/SmallMedium.h"
#include "support/Wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <csignal>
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

// The unit is KiB, so 400 * 1024 is 409600 KiB, or 400 MiB. The comparison in expectOutcome is
// strict: a report of exactly 409600 already fails.
constexpr long maxRssKiB = 400 * 1024;

// ErrorBox and StaysUp lead to the same checks of the idle report. They differ only in that
// ErrorBox also looks for the box text in the player's memory when the row gives one. Closes takes
// a separate path that never reads the report.
enum class Outcome {
    Closes, // runs to `close` and exits 0
    ErrorBox, // stays up, idle, in an error box
    StaysUp, // stays up, idle, without knowing whether a box shows
};

// The switch has no default label, so a compiler that warns about missing enumerators can point
// here when Outcome gains a value. The return after it serves values outside the enum.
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
    // A player that should close is judged by its end alone, so the caller may pass an empty
    // report. The ASSERT lines return from this function and not from the test: after a failure
    // the caller still goes on to its file checks and to the next row.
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
    // The search answers with an optional. No value means it could not tell, and then the text
    // stays unchecked without failing the row; only a definite "not found" fails.
    if (outcome == Outcome::ErrorBox && !boxText.empty()) {
        const std::optional<bool> shown = memoryHoldsUtf16(run.pid(), boxText);
        if (shown) {
            EXPECT_TRUE(*shown) << "no box holds \"" << boxText << "\"";
        }
    }
    // The stop comes last because the memory search above needs the live process behind run.pid().
    // Callers that look at the folder afterwards do so when the player has been told to stop.
    run.stop();
}

// The form for a single player, which makes its own report. For Closes it passes an empty
// IdleReport, because the form above returns before reading it; the conditional evaluates one
// branch only, so no time is spent watching a player that is about to end.
void expectOutcome(PlayerRun& run, Outcome outcome, const std::string& boxText = {})
{
    expectOutcome(run, outcome, outcome == Outcome::Closes ? IdleReport {} : watchIdle(run, 1500ms, 1000ms), boxText);
}

// Watches all runs side by side: the idle reports for the rows that stay up.
std::vector<IdleReport> watchAll(const std::vector<std::unique_ptr<PlayerRun>>& runs)
{
    // Borrowed pointers: the unique_ptrs in `runs` keep ownership and must outlive this call.
    // Callers pair reports[i] with runs[i] and cases[i], so the pointers go in by the order of the
    // runs.
    std::vector<PlayerRun*> all;
    for (const auto& run : runs)
        all.push_back(run.get());
    return watchIdle(all, 2500ms, 1000ms);
}

// The fixture holds no player folder. The tests build their own, mostly one for each table row, so
// that what one row does to its files cannot reach another.
class FaultTest : public testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running. Without a build folder the tests
    // therefore count as skipped, not as failed.
    void SetUp() override
    {
        if (buildBin().empty())
            GTEST_SKIP() << "AUTORUN_BUILD_BIN is not set";
    }
};

// Copies that cannot complete because the player may not write more than a limit.
TEST_F(FaultTest, ACopyCutShortByAFullDiskLeavesSourceAndDestinationAsTheyWere)
{
    // The limit is 1048576 bytes and the source is three times that, 3145728 bytes, so a copy has
    // to fail part way through, after some of it could have been written.
    constexpr size_t limit = size_t { 1 } << 20;
    std::string big(3 * limit, '\0');
    // The cast keeps the low eight bits. 4096 * 7 is a multiple of 256, so without the second term
    // the blocks of 4096 bytes would all be alike; with it, byte 0 is 0 and byte 4096 is 1, and a
    // neighbouring block put in the wrong place shows up in the comparison.
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 4096);
    struct Case {
        const char* line;
        const char* destination;
        const char* before; // the destination's content before, or null
        // The last part of the message is the system's own text for the error EFBIG, so the row
        // checks both the file name and the reason.
        const char* boxText;
    };
    // The rows cover a copy over an existing file, a copy to a new name and a move. For the move,
    // the source must survive in full, since the new file was never completed.
    const Case cases[] = {
        { "copy_file(\"big.bin\",\"dest.bin\")", "dest.bin", "old destination", "Cannot create file \"dest.bin\". File too large" },
        { "copy_file(\"big.bin\",\"fresh.bin\")", "fresh.bin", nullptr, "Cannot create file \"fresh.bin\". File too large" },
        { "cut_file(\"big.bin\",\"moved.bin\")", "moved.bin", nullptr, "Cannot create file \"moved.bin\". File too large" },
    };
    // The folders are declared before the runs. Locals are destroyed in reverse order, so the runs
    // go first and their folders after them, also when an ASSERT leaves the test early.
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const Case& row : cases) {
        // The PlayerFolder lives on the heap and only its pointer sits in the vector. Growing the
        // vector moves the pointers, so the folder given to a PlayerRun keeps its address.
        auto& folder = *folders.emplace_back(std::make_unique<PlayerFolder>());
        folder.write("big.bin", big);
        if (row.before)
            folder.write(row.destination, row.before);
        std::string error;
        // The directory "after" is a marker: it appears only if the script gets past run1.
        // Together with the close in run3 it tells a script that was stopped by the error from one
        // that carried on.
        ASSERT_TRUE(folder.pack({ { "menu1",
                                    std::string("[main]\nrun1=") + row.line + "\nrun2=create_dir(\"after\")\nrun3=close\n" } },
            error))
            << error;
        StartOptions options;
        // The limit belongs to the started player's options. The test itself has already written
        // the 3 MiB source and the package without it.
        options.fileSizeLimit = limit;
        runs.push_back(std::make_unique<PlayerRun>(folder, options));
    }
    // By now the whole table is running, so the waiting times overlap and do not add up row by
    // row.
    const std::vector<IdleReport> reports = watchAll(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].line);
        const PlayerFolder& folder = *folders[i];
        expectOutcome(*runs[i], Outcome::ErrorBox, reports[i], cases[i].boxText);
        EXPECT_EQ(folder.read("big.bin"), big);
        // A row with old content expects exactly that content back, neither shortened nor replaced
        // by a part of the source. A null `before` means the destination did not exist, and then
        // not even a partial file may remain.
        if (cases[i].before)
            EXPECT_EQ(folder.read(cases[i].destination), cases[i].before);
        else
            EXPECT_FALSE(folder.exists(cases[i].destination));
        EXPECT_FALSE(folder.exists("after"));
        // The mark is searched anywhere in the name, so a leftover is caught whatever stands
        // before or after it.
        for (const std::string& name : folder.names())
            EXPECT_EQ(name.find(".~copy"), std::string::npos) << "temporary file left: " << name;
    }
}

// picture.save and text.save on a medium that is full, or onto a FIFO: the user's old file
// stays whole (the save goes to a new file beside it that replaces it only when complete),
// the box says why, the line's run ends there, and the player serves its events on.
TEST_F(FaultTest, ASaveThatCannotCompleteKeepsTheOldFileAndThePlayerGoesOn)
{
    enum class Medium { FileSizeLimit, FullTmpfs, Fifo };
    struct Case {
        const char* label;
        Medium medium;
        const char* object; // the [obj_1] section
        const char* line;
        const char* saved; // the file the save writes
        const char* boxText;
    };
    const char* memo = "type=memo\nname=m\nw=100\nh=100\nfile_name=big.txt\n";
    const char* picture = "type=picture\nname=p\nfile_name=big.bmp\n";
    const Case cases[] = {
        { "memo past the file size limit", Medium::FileSizeLimit, memo, "m.text.save", "m.rtf", "m.rtf\". File too large" },
        { "picture past the file size limit", Medium::FileSizeLimit, picture, "p.picture.save", "p.bmp", "p.bmp\". File too large" },
        { "memo on a full medium", Medium::FullTmpfs, memo, "m.text.save", "m.rtf", "m.rtf\". No space left on device" },
        { "picture on a full medium", Medium::FullTmpfs, picture, "p.picture.save", "p.bmp", "p.bmp\". No space left on device" },
        { "memo onto a FIFO", Medium::Fifo, memo, "m.text.save", "m.rtf", "m.rtf\". The path is not a regular file" },
        { "picture onto a FIFO", Medium::Fifo, picture, "p.picture.save", "p.bmp", "p.bmp\". The path is not a regular file" },
    };
    std::string bigText;
    for (int line = 0; bigText.size() < 600 * 1024; ++line)
        bigText += "line " + std::to_string(line) + " of a long text\r\n";
    const std::string bigBitmap = test::bitmap24(500, 400);
    const std::string old = "the user's own file";

    std::vector<std::unique_ptr<PlayerFolder>> packed;
    std::vector<std::unique_ptr<PlayerFolder>> disks;
    std::vector<std::unique_ptr<test::SmallMedium>> media;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    std::vector<const Case*> ran;
    std::vector<const PlayerFolder*> ranDisks;
    for (const Case& row : cases) {
        auto& player = *packed.emplace_back(std::make_unique<PlayerFolder>());
        auto& disk = *disks.emplace_back(std::make_unique<PlayerFolder>());
        std::string error;
        ASSERT_TRUE(player.pack({ { "menu1", std::string("[main]\nobj_count=2\nrun1=") + row.line
                                                 + "\nrun2=create_dir(\"after\")\nrun3=close\n[obj_1]\n" + row.object
                                                 + aliveTimerSection(2) } },
            error))
            << error;
        if (row.medium == Medium::FullTmpfs) {
            auto& medium = *media.emplace_back(std::make_unique<test::SmallMedium>(disk.root(), "2m"));
            if (!medium.isMounted()) {
                std::printf("%s: mounting a tmpfs is not allowed here (%s); row not run\n", row.label, std::strerror(errno));
                continue;
            }
        }
        disk.write("big.txt", bigText);
        disk.write("big.bmp", bigBitmap);
        if (row.medium == Medium::Fifo)
            ASSERT_EQ(::mkfifo(disk.path(row.saved).c_str(), 0600), 0);
        else
            disk.write(row.saved, old);
        if (row.medium == Medium::FullTmpfs)
            media.back()->fillLeaving(disk.path("filler"), 64 * 1024);
        // The menu's folder is the medium; the player and its temp folder lie elsewhere.
        StartOptions options;
        options.executable = player.path("autorun");
        options.directory = disk.root();
        options.environment["TMPDIR"] = player.root();
        if (row.medium == Medium::FileSizeLimit)
            options.fileSizeLimit = 256 * 1024;
        runs.push_back(std::make_unique<PlayerRun>(disk, options));
        ran.push_back(&row);
        ranDisks.push_back(&disk);
    }
    const std::vector<IdleReport> reports = watchAll(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& row = *ran[i];
        SCOPED_TRACE(row.label);
        const PlayerFolder& disk = *ranDisks[i];
        expectOutcome(*runs[i], Outcome::ErrorBox, reports[i], row.boxText);
        if (row.medium == Medium::Fifo)
            EXPECT_TRUE(fs::is_fifo(disk.path(row.saved)));
        else
            EXPECT_TRUE(disk.read(row.saved) == old) << row.saved << " now holds " << disk.read(row.saved).size() << " bytes";
        EXPECT_FALSE(disk.exists("after"));
        EXPECT_TRUE(disk.exists("alive")) << "no timer ran after the failed save";
        for (const std::string& name : disk.names())
            EXPECT_EQ(name.find(".~copy"), std::string::npos) << "temporary file left: " << name;
    }
}

// Started with SIGCHLD ignored, as some launchers start programs: the metafiles, drawn in a
// child process of their own, still come out of it.
TEST_F(FaultTest, MetafilesDrawWhenThePlayerStartsWithChildSignalsIgnored)
{
    PlayerFolder folder;
    std::string pixels;
    for (int row = 0; row < 2; ++row)
        pixels += std::string("\x10\x20\x30\x40\x50\x60\0\0", 8);
    folder.write("small.wmf", test::hostile::wmfStretchingBitmap(2, 2, pixels));
    folder.write("small.emf", test::hostile::emfBitmapClaiming(4, 4, test::hostile::Rle8::Off));
    std::string error;
    ASSERT_TRUE(folder.pack({ { "menu1",
                                "[main]\nobj_count=2\nrun1=create_dir(\"after\")\nrun2=close\n"
                                "[obj_1]\ntype=picture\nname=w\nfile_name=small.wmf\n"
                                "[obj_2]\ntype=button\nname=e\npic=small.emf\n" } },
        error))
        << error;
    StartOptions options;
    options.ignoredSignals = { SIGCHLD };
    PlayerRun run(folder, options);
    expectOutcome(run, Outcome::Closes);
    EXPECT_TRUE(folder.exists("after")) << run.stderrText();
}

// The player's scratch folders in the temp folder.
std::vector<std::string> scratchFoldersIn(const PlayerFolder& folder)
{
    std::vector<std::string> found;
    for (const std::string& name : folder.names()) {
        if (name.starts_with("autorun-player."))
            found.push_back(name);
    }
    return found;
}

bool waitForPath(const PlayerFolder& folder, const std::string& name, std::chrono::milliseconds timeout)
{
    for (const auto deadline = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < deadline;) {
        if (folder.exists(name))
            return true;
        std::this_thread::sleep_for(20ms);
    }
    return folder.exists(name);
}

// Whatever signal ends the player, its scratch folder goes with it; what SIGKILL leaves (no
// handler runs), the next player started by the user sweeps.
TEST_F(FaultTest, EverySignalThatEndsThePlayerTakesItsScratchFolderAndTheNextSweepsAKilledOnes)
{
    const std::string menu = "[main]\nobj_count=1\n" + aliveTimerSection(1, 50);
    struct Case {
        const char* label;
        int signalNumber;
    };
    const Case cases[] = {
        { "SIGTERM", SIGTERM }, { "SIGQUIT", SIGQUIT }, { "SIGUSR1", SIGUSR1 }, { "SIGUSR2", SIGUSR2 },
        { "SIGALRM", SIGALRM }, { "SIGXCPU", SIGXCPU }, { "SIGVTALRM", SIGVTALRM }, { "SIGABRT", SIGABRT },
        { "SIGRTMIN+5", SIGRTMIN + 5 },
    // A sanitized player leaves a crash to the sanitizer's own handler.
#if !defined(__SANITIZE_ADDRESS__)
        { "SIGSEGV", SIGSEGV },
#endif
    };
    std::vector<std::unique_ptr<PlayerFolder>> folders;
    std::vector<std::unique_ptr<PlayerRun>> runs;
    for (const Case& row : cases) {
        auto& folder = *folders.emplace_back(std::make_unique<PlayerFolder>());
        std::string error;
        ASSERT_TRUE(folder.pack({ { "menu1", menu } }, error)) << error;
        StartOptions options;
        options.noCoreDump = true;
        options.defaultSignals = { row.signalNumber };
        runs.push_back(std::make_unique<PlayerRun>(folder, options));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        ASSERT_TRUE(waitForPath(*folders[i], "alive", 20s)) << runs[i]->stderrText();
        EXPECT_EQ(scratchFoldersIn(*folders[i]).size(), 1u);
        ::kill(runs[i]->pid(), cases[i].signalNumber);
        ASSERT_TRUE(runs[i]->waitForExit(10s));
        EXPECT_EQ(runs[i]->signal(), cases[i].signalNumber);
        EXPECT_TRUE(scratchFoldersIn(*folders[i]).empty()) << ::testing::PrintToString(scratchFoldersIn(*folders[i]));
    }

    // A trace written into a pipe that nobody reads ends the player by SIGPIPE.
    PlayerFolder traced;
    std::string error;
    ASSERT_TRUE(traced.pack({ { "menu1", "[main]\nrun1=create_dir(\"before\")\nrun2=create_dir(\"after\")\n" } }, error)) << error;
    StartOptions intoClosedPipe;
    intoClosedPipe.arguments = { "--trace" };
    intoClosedPipe.errorIntoClosedPipe = true;
    intoClosedPipe.defaultSignals = { SIGPIPE };
    PlayerRun tracedRun(traced, intoClosedPipe);
    ASSERT_TRUE(tracedRun.waitForExit(20s));
    EXPECT_EQ(tracedRun.signal(), SIGPIPE);
    EXPECT_TRUE(scratchFoldersIn(traced).empty()) << ::testing::PrintToString(scratchFoldersIn(traced));

    // SIGKILL leaves the folder; the next player of the user takes it away, and leaves
    // alone the folder of a player that still runs. Each folder's lock names its player.
    PlayerFolder shared;
    ASSERT_TRUE(shared.pack({ { "menu1", menu } }, error)) << error;
    const auto folderOf = [&](pid_t pid) {
        for (const std::string& name : scratchFoldersIn(shared)) {
            if (shared.read(name + "/player.lock") == std::to_string(pid) + "\n")
                return name;
        }
        return std::string();
    };
    const auto waitForFolderOf = [&](pid_t pid) {
        for (const auto deadline = std::chrono::steady_clock::now() + 20s;
             folderOf(pid).empty() && std::chrono::steady_clock::now() < deadline;)
            std::this_thread::sleep_for(20ms);
        return folderOf(pid);
    };
    PlayerRun killed(shared);
    PlayerRun living(shared);
    const std::string killedFolder = waitForFolderOf(killed.pid());
    const std::string livingFolder = waitForFolderOf(living.pid());
    ASSERT_FALSE(killedFolder.empty());
    ASSERT_FALSE(livingFolder.empty());
    ::kill(killed.pid(), SIGKILL);
    ASSERT_TRUE(killed.waitForExit(10s));
    EXPECT_TRUE(shared.exists(killedFolder)) << "SIGKILL runs no handler: its folder stays until the next start";
    PlayerRun next(shared);
    const std::string nextFolder = waitForFolderOf(next.pid());
    ASSERT_FALSE(nextFolder.empty()) << next.stderrText();
    EXPECT_FALSE(shared.exists(killedFolder)) << "the killed player's folder is swept at the next start";
    EXPECT_TRUE(shared.exists(livingFolder)) << "a living player's folder is kept";
    EXPECT_TRUE(living.running());
    living.stop();
    next.stop();
    EXPECT_TRUE(scratchFoldersIn(shared).empty()) << ::testing::PrintToString(scratchFoldersIn(shared));
}

// A FAT or exFAT stick: an image of a few MiB on a loop device, mounted over a folder by the
// user-space driver, as a desktop mounts a stick; unmounted with the object. Mounting needs
// the right to; without it failure() says why.
class UserSpaceStick {
public:
    enum class Kind { Fat, ExFat };

    // The system's program of that name; the name alone when none is found (its start fails).
    static std::string tool(const std::string& name)
    {
        for (const char* folder : { "/usr/sbin/", "/usr/bin/", "/sbin/", "/bin/" }) {
            if (::access((folder + name).c_str(), X_OK) == 0)
                return folder + name;
        }
        return name;
    }

    UserSpaceStick(Kind kind, const std::string& mountPoint, const std::string& image) : m_mountPoint(mountPoint)
    {
        const bool fat = kind == Kind::Fat;
        test::writeFile(image, "");
        fs::resize_file(image, 16u << 20);
        const std::string maker = tool(fat ? "mkfs.vfat" : "mkfs.exfat");
        if (::access(maker.c_str(), X_OK) != 0) {
            m_failure = maker + " is not installed";
            return;
        }
        const test::Finished made = test::runToEnd({ maker, image });
        if (made.exitCode != 0) {
            m_failure = "cannot make the file system: " + made.out;
            return;
        }
        const test::Finished loop = test::runToEnd({ tool("losetup"), "-f", "--show", image });
        if (loop.exitCode != 0) {
            m_failure = "no loop device: " + loop.out;
            return;
        }
        m_device = loop.out.substr(0, loop.out.find('\n'));
        const test::Finished mounted = fat ? test::runToEnd({ tool("fusefat"), "-o", "rw+", m_device, mountPoint })
                                           : test::runToEnd({ tool("mount.exfat-fuse"), m_device, mountPoint });
        if (mounted.exitCode != 0) {
            m_failure = "cannot mount: " + mounted.out;
            return;
        }
        // The driver serves the folder once it answers for its root.
        for (int i = 0; i < 200 && !isMounted(); ++i)
            std::this_thread::sleep_for(10ms);
        if (!isMounted())
            m_failure = "the driver did not mount it";
    }
    ~UserSpaceStick()
    {
        if (isMounted())
            test::runToEnd({ tool("umount"), m_mountPoint });
        if (!m_device.empty())
            test::runToEnd({ tool("losetup"), "-d", m_device });
    }
    UserSpaceStick(const UserSpaceStick&) = delete;
    UserSpaceStick& operator=(const UserSpaceStick&) = delete;

    const std::string& failure() const { return m_failure; }
    bool isMounted() const
    {
        struct stat point {};
        struct stat above {};
        return ::stat(m_mountPoint.c_str(), &point) == 0 && ::stat((m_mountPoint + "/..").c_str(), &above) == 0
            && point.st_dev != above.st_dev;
    }

private:
    std::string m_mountPoint;
    std::string m_device;
    std::string m_failure;
};

// On a stick that ignores letter case, "notes.txt" and "Notes.txt" are one file: moving it
// from one spelling to the other only changes the spelling, copying it onto itself leaves it
// whole, and the file is never lost.
TEST_F(FaultTest, AFileMovedToAnotherLetterCaseOnAStickIsNeverLost)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a stick image needs root";
    const std::string menu = "[main]\n"
                             "run1=cut_file(\"notes.txt\",\"Notes.txt\")\n"
                             "run2=copy_file(\"data.txt\",\"DATA.TXT\")\n"
                             "run3=rename_file(\"old.txt\",\"Old.txt\")\n"
                             "run4=cut_file(\"moved.txt\",\"Away.txt\")\n"
                             "run5=copy_file(\"copied.txt\",\"Copy.txt\")\n"
                             "run6=create_dir(\"after\")\n"
                             "run7=close\n";
    struct Case {
        const char* label;
        UserSpaceStick::Kind kind;
    };
    const Case cases[] = { { "FAT", UserSpaceStick::Kind::Fat }, { "exFAT", UserSpaceStick::Kind::ExFat } };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        PlayerFolder player;
        std::string error;
        ASSERT_TRUE(player.pack({ { "menu1", menu } }, error)) << error;
        PlayerFolder disk;
        UserSpaceStick stick(row.kind, disk.root(), player.path("stick.img"));
        if (!stick.failure().empty()) {
            std::printf("%s: %s; row not run\n", row.label, stick.failure().c_str());
            continue;
        }
        disk.write("notes.txt", "the notes");
        disk.write("data.txt", "the data");
        disk.write("old.txt", "the old one");
        disk.write("moved.txt", "moved away");
        disk.write("copied.txt", "copied");
        StartOptions options;
        options.executable = player.path("autorun");
        options.directory = disk.root();
        options.environment["TMPDIR"] = player.root();
        PlayerRun run(disk, options);
        expectOutcome(run, Outcome::Closes);
        EXPECT_EQ(disk.names(), (std::vector<std::string> { "Away.txt", "Copy.txt", "Notes.txt", "Old.txt", "after", "copied.txt", "data.txt" }));
        EXPECT_EQ(disk.read("Notes.txt"), "the notes");
        EXPECT_EQ(disk.read("data.txt"), "the data");
        EXPECT_EQ(disk.read("Old.txt"), "the old one");
        EXPECT_EQ(disk.read("Away.txt"), "moved away");
        EXPECT_EQ(disk.read("Copy.txt"), "copied");
    }
}

// Sources that exist but cannot be read, destinations that cannot be made.
TEST_F(FaultTest, UnreadableSourcesAndImpossibleDestinationsLeaveFilesIntact)
{
    struct Case {
        const char* line;
        Outcome outcome;
        // Rows that close leave this out. The default is an empty string and not null because it
        // is turned into a std::string, which cannot be made from a null pointer; expectOutcome
        // skips the search for an empty text.
        const char* boxText = "";
    };
    // Rows marked Closes are failures the player passes over: the script goes on to its close.
    // Some texts stop before the reason, because the search needs only a part of the message. A
    // doubled backslash here is a single one in the menu, so "afile\\x.txt" asks for a file below
    // a plain file.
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
        // The rows start from the same set of files, so the checks after the run can be the same
        // for the whole table.
        folder.write("a.txt", "alpha");
        folder.write("afile", "a plain file");
        fs::create_directory(folder.path("adir"));
        folder.write("adir/inside.txt", "inside");
        // The link is followed by whichever process opens it, so the player meets its own memory
        // file. Reading that from offset 0, where nothing is mapped, gives the input/output error
        // that the first row expects.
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
        // These checks hold whatever the outcome. Renaming a.txt to afile, for example, closes
        // without a box, yet both files must keep their content: an existing target is not
        // replaced. A folder "missing" would mean that the copy had created the path to its
        // destination.
        EXPECT_EQ(folder.read("a.txt"), "alpha");
        EXPECT_EQ(folder.read("afile"), "a plain file");
        EXPECT_EQ(folder.read("adir/inside.txt"), "inside");
        EXPECT_FALSE(folder.exists("out.bin"));
        EXPECT_FALSE(folder.exists("missing"));
        for (const std::string& name : folder.names())
            EXPECT_EQ(name.find(".~copy"), std::string::npos) << "temporary file left: " << name;
    }
}

// memcpy is used because `at` need not be aligned for a 32-bit read. The bytes are taken in the
// machine's own order, which is little-endian on the machines where this name holds. The caller
// keeps at + 4 within the string.
uint32_t readLe32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Overwrites four bytes in place, in the same byte order as readLe32. The length stays as it is,
// so offsets worked out earlier remain valid.
void writeLe32(std::string& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// A packed player damaged after packing: bytes cut from the package, or its numbers
// changed, with the trailer kept pointing inside the file.
TEST_F(FaultTest, ADamagedPackageStartsWithWhatItCanAndNeverCrashes)
{
    // The start script leaves the directory "first-ran" as proof that it ran. The long line after
    // the semicolon is padding: the script takes up about 60 bytes at the front, so a cut of 1000
    // bytes at offset 2000 falls inside the padding and leaves the script's own lines whole.
    const std::string first = "[main]\ncaption=First\nrun1=create_dir(\"first-ran\")\nrun2=close\n;" + std::string(4000, 'f') + "\n";
    const std::string second = "[main]\ncaption=Second\n;" + std::string(4000, 's') + "\n";
    PlayerFolder source;
    std::string error;
    ASSERT_TRUE(source.pack({ { "menu1", first }, { "second", second } }, error)) << error;
    const std::string packed = source.read("autorun");
    // The last four bytes hold the distance from the package's first byte to the end of the file.
    // With a file of 1000000 bytes and a trailer of 10000, the package starts at 990000. The
    // assertion that the first number there is 2, the entries just packed, confirms this layout
    // before any damage is aimed by it.
    const uint32_t trailer = readLe32(packed, packed.size() - 4);
    const size_t package = packed.size() - trailer;
    ASSERT_EQ(readLe32(packed, package), 2u);
    // The package opens with a count of 4 bytes and two headers of 136 bytes, so the first entry's
    // content starts 276 bytes in. The second follows directly, at data + first.size().
    const size_t data = package + 4 + 2 * 136;

    // Removes `count` bytes at `at` and moves the trailer so it still counts from the
    // package's first byte.
    auto cut = [&](size_t at, size_t count) {
        std::string damaged = packed;
        damaged.erase(at, count);
        // File and trailer shrink by the same count, so size minus trailer, the package's start,
        // does not move. The cut must end before the last four bytes, which this line then
        // overwrites.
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
    // An entry's size is the last number of its header, at offset 132 of 136. The cut through the
    // headers starts 100 bytes into the first one and removes its last 36 bytes and the first 100
    // of the second. A trailer of 3 points into the trailer itself.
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
        // The damaged bytes were written as an ordinary file, not by pack, so the execute
        // permission has to be set before the player can be started.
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
            // An ended player counts as good only if it ended through its start script:
            // "first-ran" comes from run1, the line before close.
            EXPECT_TRUE(folders[i]->exists("first-ran"));
            continue;
        }
        std::printf("%s: stays up\n", cases[i].label);
        expectOutcome(run, Outcome::StaysUp, reports[i]);
        // A player that stayed up must not have begun the script, whose first line would have made
        // this directory.
        EXPECT_FALSE(folders[i]->exists("first-ran"));
    }
}

// Mounts `folder` read-only over itself; false where the machine does not allow it.
bool mountReadOnly(const std::string& folder)
{
    // Two calls are needed: a plain bind mount ignores the read-only flag, which takes effect only
    // when the bind is mounted again with MS_REMOUNT. If the second call fails, the first is
    // undone, so false means nothing is left mounted. After true, the caller has to unmount.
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
    // Only the subfolder becomes read-only. The folder above it stays writable, so a missing
    // "after" there shows that the script did not run, not that it was unable to write.
    const bool mounted = mountReadOnly(readOnly.path("ro"));
    std::unique_ptr<PlayerRun> readOnlyRun;
    if (mounted) {
        StartOptions options;
        options.environment["TMPDIR"] = readOnly.path("ro");
        readOnlyRun = std::make_unique<PlayerRun>(readOnly, options);
    }

    // The text ends just before the reason, which is left open for /proc. The read-only row below
    // checks the message with its reason.
    expectOutcome(procRun, Outcome::ErrorBox, "Cannot create file \"/proc/tovik_menu.$$$\". ");
    EXPECT_FALSE(proc.exists("after"));
    if (readOnlyRun) {
        const std::string path = readOnly.path("ro") + "/tovik_menu.$$$";
        // A failed assertion inside expectOutcome returns from that function only, so the unmount
        // below is still reached.
        expectOutcome(*readOnlyRun, Outcome::ErrorBox, "Cannot create file \"" + path + "\". Read-only file system");
        EXPECT_FALSE(readOnly.exists("after"));
        ::umount2(readOnly.path("ro").c_str(), MNT_DETACH);
    } else {
        std::printf("read-only bind mount not allowed here; that row was not run\n");
    }
}

TEST_F(FaultTest, APlantedLinkAtTheScratchFileLeavesItsTargetAlone)
{
    // The kinds go wrong in different ways if the player writes to the path. Through a symbolic or
    // a hard link the write would land in "victim"; through the dangling link it would create
    // "planted"; opening the fifo for writing would block for want of a reader, and the player
    // would not end in time.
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
            // A relative target is resolved from the link's own folder, so "../victim" inside tmp
            // is the file next to the package.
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
        // symlink_status describes the link itself and does not follow it. The ordinary status
        // would report the target, and for the dangling link nothing at all.
        const fs::file_status planted = fs::symlink_status(folders[i]->path("tmp/tovik_menu.$$$"));
        const bool link = cases[i].plant == Plant::SymbolicLink || cases[i].plant == Plant::DanglingLink;
        EXPECT_EQ(fs::is_symlink(planted), link);
        EXPECT_EQ(fs::is_fifo(planted), cases[i].plant == Plant::Fifo);
        // The player's own scratch folder, known by the start of its name, must be gone from the
        // temp folder once the player has closed.
        for (const auto& entry : fs::directory_iterator(folders[i]->path("tmp")))
            EXPECT_FALSE(entry.path().filename().string().starts_with("autorun-player.")) << entry.path();
    }
}

// A short, valid PCM sound.
std::string waveFile()
{
    // 800 samples at 8000 a second last a tenth of a second, so a player that waits for the sound
    // still closes quickly. The values climb from 0 to 39 * 800 = 31200 and start again, which
    // stays below 32767, the largest signed 16-bit sample.
    test::ByteWriter samples;
    for (uint32_t i = 0; i < 800; ++i)
        samples.le16((i % 40) * 800);
    return test::pcmWave(8000, 16, samples.bytes);
}

TEST_F(FaultTest, SoundWithoutADeviceAndSoundFilesThatLie)
{
    struct Case {
        const char* label;
        // The value goes into SDL_AUDIODRIVER. SDL finds no driver called "nonexistent", so
        // opening the sound fails; "dummy" is its driver that takes sound without a device, which
        // leaves the file as the thing under test.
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
        // The row is recognised by its label, so the words "4 GiB" must stay in it. In the usual
        // 44-byte header, offset 4 holds the size of the whole and offset 40 the size of the
        // samples; both now claim 4294967280 bytes, while 16 bytes follow the header.
        if (std::string(row.label).find("4 GiB") != std::string::npos) {
            writeLe32(bytes, 4, 0xFFFFFFF0u);
            writeLe32(bytes, 40, 0xFFFFFFF0u);
        }
        folder.write(row.music, bytes);
        // The button and the beep use this valid sound in the whole table, so the music file is
        // the part that differs.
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
        // The marker must exist exactly where the player closes. In the error box rows the bad
        // music has to stop the start script before run2.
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

// The medium's launcher against unusual and hostile media and machines: a stick without
// execute bits starts in place through a copy of the bundled dynamic loader, folder names that are no UTF-8,
// hold a "\" or end in a line break, an exported CDPATH, signals during the copy, copies
// that a killed launcher left behind, temp folders that are missing or full, and bundles
// whose player or probe is a link to a file outside.
#include "MediaProcess.h"
#include "support/BuiltPrograms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace autorun {
namespace {

namespace fs = std::filesystem;
using test::Process;
using test::buildBin;
using test::TemporaryFolder;

// The start script makes a folder in the medium's root and one in the player's temp folder.
const std::string MenuText = "[main]\ncaption=Launcher\n"
                             "run1=create_dir(\"$prog_dir$ran_here\")\n"
                             "run2=create_dir(\"$temp$from_menu\")\n"
                             "obj_count=1\n[obj_1]\ntype=label\nname=hello\ncaption=Hi\n";

// Polls until the condition holds. It is tested before the clock, so it runs at least once even
// with a limit of 0, and a slow condition can overrun the limit.
template<typename Condition>
bool eventually(double seconds, Condition condition, std::chrono::milliseconds step = std::chrono::milliseconds(50))
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(step);
    }
    return true;
}

// A path as /proc/PID/maps writes it: a line break as "\012".
std::string mapsSpelling(const std::string& path)
{
    std::string spelled;
    // A backslash passes through unchanged; only the line break has another spelling.
    for (const char c : path)
        spelled += c == '\n' ? std::string("\\012") : std::string(1, c);
    return spelled;
}

// The mapped file whose path ends in `ending`, or empty.
std::string mappedFile(pid_t pid, std::string_view ending)
{
    for (const std::string& file : test::mappedFiles(pid)) {
        if (file.ends_with(ending))
            return file;
    }
    return {};
}

// Reads the environment the process was given at its exec, not changes it made later. A missing
// variable and an empty one both give an empty string.
std::string environmentValue(pid_t pid, const std::string& name)
{
    const std::string all = test::readProcessFile("/proc/" + std::to_string(pid) + "/environ");
    size_t start = 0;
    while (start < all.size()) {
        const size_t end = all.find('\0', start);
        const std::string entry = all.substr(start, end - start);
        // The "=" belongs to the comparison: without it, a search for "TMP" would stop at
        // "TMPDIR=...".
        if (entry.starts_with(name + "="))
            return entry.substr(name.size() + 1);
        // A last entry without a closing NUL ends the loop here.
        start = end == std::string::npos ? all.size() : end + 1;
    }
    return {};
}

// Lists the launcher's copies by their name prefix, sorted so that tests can compare whole lists.
// A folder that cannot be opened gives an empty list instead of an exception.
std::vector<std::string> copiesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().filename().string().starts_with("autorun-menu."))
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The running player among the launcher and its children: the one that has its window
// (the offscreen platform plugin) loaded.
pid_t runningPlayer(pid_t launcher)
{
    std::vector<pid_t> candidates = test::childrenOf(launcher);
    // The launcher itself comes first: in a start in place it turns into the player and keeps its
    // pid, while with a copy the player is one of its children.
    candidates.insert(candidates.begin(), launcher);
    for (const pid_t pid : candidates) {
        if (!mappedFile(pid, "/libqoffscreen.so").empty())
            return pid;
    }
    return -1;
}

// The pid of a process that has ended and been reaped.
pid_t deadPid()
{
    // Once reaped, the number names no process until the kernel hands it out again, so it should
    // be used soon.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// How placeMedium() leaves the execute bits of the medium's files. Tests take Removed where the
// player has to start through the dynamic loader, and Kept together with AUTORUN_ASSUME_NOEXEC=1
// where they expect a copy in a temp folder.
enum class ProgramBits {
    Kept,
    Removed, // as a FAT stick mounted showexec
};

// Packs one medium for the whole suite and gives each test a folder of its own, into which the
// medium is copied as often as needed. The temp, home and runtime folders and the log sit side by
// side in it, so a test can list that folder to find anything that was created by mistake.
class Launcher : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Leaves s_layOut null, which SetUp() takes as the sign to skip each test.
        if (!fs::exists(buildBin() / "autorun-pack") || !fs::exists(buildBin() / "autorun-player"))
            return;
        s_build = new TemporaryFolder;
        test::writeFile(s_build->path() / "menu1.ini", MenuText);
        // A failing packer is not reported here: its exit code and output are kept, and SetUp()
        // fails every test with them.
        s_layOut = new test::Finished(test::runToEnd({ (buildBin() / "autorun-pack").string(), "--media",
            (s_build->path() / "medium").string(), "--player", (buildBin() / "autorun-player").string(),
            "menu1=" + (s_build->path() / "menu1.ini").string() }));
    }
    static void TearDownTestSuite()
    {
        delete s_layOut;
        delete s_build;
        // Back to null, so that a repeated run of the suite decides afresh whether the programs
        // are there instead of using freed objects.
        s_layOut = nullptr;
        s_build = nullptr;
    }

    void SetUp() override
    {
        if (!s_layOut)
            GTEST_SKIP() << "autorun-pack or autorun-player is not built";
        ASSERT_EQ(s_layOut->exitCode, 0) << s_layOut->out;
        fs::create_directories(temp());
        fs::create_directories(home());
        fs::create_directories(runtime());
        // XDG_RUNTIME_DIR has to belong to its user alone, so group and other bits left by the
        // umask are dropped (0700).
        fs::permissions(runtime(), fs::perms::owner_all, fs::perm_options::replace);
    }

    // Runs before m_folder is destroyed, so that its removal does not meet a mounted file system.
    // MNT_DETACH takes the mount out of the tree even while something still uses it.
    void TearDown() override
    {
        for (const fs::path& mount : m_mounts)
            ::umount2(mount.c_str(), MNT_DETACH);
    }

    fs::path temp() const { return m_folder.path() / "tmp"; }
    fs::path home() const { return m_folder.path() / "home"; }
    fs::path runtime() const { return m_folder.path() / "runtime"; }
    fs::path log() const { return m_folder.path() / "log"; }

    // The laid-out medium copied to `root`.
    static void placeMedium(const fs::path& root, ProgramBits bits)
    {
        fs::create_directories(root);
        // Existing files are not overwritten but make the copy throw, so callers that reuse a root
        // remove it first.
        fs::copy(s_build->path() / "medium", root, fs::copy_options::recursive);
        if (bits == ProgramBits::Kept)
            return;
        for (const auto& file : fs::recursive_directory_iterator(root)) {
            // Folders keep their execute bits, because without them nothing inside could be
            // reached.
            if (file.is_regular_file())
                fs::permissions(file.path(), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::remove);
        }
    }

    // A medium whose player only leaves a mark that it ran: the wrong medium.
    static void placeDecoy(const fs::path& root)
    {
        fs::create_directories(root / ".autorun-lib");
        for (const char* name : { "autorun-player", "probe" }) {
            // "$0.ran" puts the mark beside the script that ran, for example
            // .autorun-lib/probe.ran, so a test can tell which of the two was started.
            test::writeFile(root / ".autorun-lib" / name, "#!/bin/sh\ntouch \"$0.ran\"\n");
            fs::permissions(root / ".autorun-lib" / name, fs::perms::owner_all);
        }
    }

    // `extra` is appended, not merged: a name that is already in the list would appear twice, so a
    // test that changes TMPDIR has to take out the default entry.
    std::vector<std::string> environment(const std::vector<std::string>& extra = {}) const
    {
        std::vector<std::string> variables { "PATH=/usr/bin:/bin", "HOME=" + home().string(), "TMPDIR=" + temp().string(),
            "XDG_RUNTIME_DIR=" + runtime().string(), "QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy" };
        variables.insert(variables.end(), extra.begin(), extra.end());
        return variables;
    }

    // Mounting needs privileges. On failure the folder stays behind as a plain, unlimited one, so
    // callers must heed the result. A mount that worked is noted for TearDown().
    bool mountTinyTmpfs(const fs::path& folder)
    {
        fs::create_directories(folder);
        if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0)
            return false;
        m_mounts.push_back(folder);
        return true;
    }

    TemporaryFolder m_folder;
    std::vector<fs::path> m_mounts;
    static inline TemporaryFolder* s_build = nullptr;
    static inline test::Finished* s_layOut = nullptr;
};

TEST_F(Launcher, AMediumWithoutExecuteBitsStartsInPlaceWhateverItsFolderIsCalled)
{
    struct Row {
        const char* name;
        std::string folder; // the medium, relative to the current folder
        std::string decoy; // a medium beside it that must not run; empty: none
        std::vector<std::string> environment;
        bool pluginsFromTheBundle; // Qt takes plugin folders as text: a name must be UTF-8
    };
    const std::string elsewhere = (m_folder.path() / "elsewhere").string();
    const Row rows[] = {
        { "plain", "stick", "", {}, true },
        { "a Windows-1251 byte", "st\xE0\xEA", "", {}, false },
        { "a backslash", "back\\slash", "", {}, true },
        { "a line break at the end beside the same name without", "stick\n", "stick", {}, true },
        { "CDPATH exported", "stick", elsewhere + "/stick", { "CDPATH=" + elsewhere }, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path root = m_folder.path() / row.folder;
        fs::remove_all(root);
        placeMedium(root, ProgramBits::Removed);
        if (!row.decoy.empty())
            placeDecoy(fs::path(row.decoy).is_absolute() ? fs::path(row.decoy) : m_folder.path() / row.decoy);

        Process launcher({ "/bin/sh", row.folder + "/autorun.sh" }, environment(row.environment), m_folder.path(), log());
        ASSERT_TRUE(eventually(20, [&] { return runningPlayer(launcher.pid()) > 0; })) << test::readFile(log());
        ASSERT_TRUE(eventually(20, [&] { return fs::is_directory(root / "ran_here"); })) << test::readFile(log());

        // The launcher became the bundled loader, run from the user's own folder in the
        // runtime folder where it is kept for the next start, running the player in place:
        // nothing was copied to the temp folder.
        const pid_t player = launcher.pid();
        EXPECT_EQ(runningPlayer(launcher.pid()), player);
        const fs::path kept = runtime() / "autorun-menu-loader";
        EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(player) + "/exe"), kept / "ld-linux-x86-64.so.2");
        EXPECT_EQ(test::folderNames(kept), std::vector<std::string> { "ld-linux-x86-64.so.2" });
        EXPECT_EQ(test::readFile(kept / "ld-linux-x86-64.so.2"), test::readFile(root / ".autorun-lib/lib/ld-linux-x86-64.so.2"));
        EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(copiesIn(temp()), std::vector<std::string> {});
        EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(player) + "/cwd"), root);
        const std::string bundle = mapsSpelling((root / ".autorun-lib").string()) + "/";
        EXPECT_TRUE(mappedFile(player, "/libQt6Core.so.6").starts_with(bundle)) << mappedFile(player, "/libQt6Core.so.6");
        if (row.pluginsFromTheBundle) {
            EXPECT_TRUE(mappedFile(player, "/libqoffscreen.so").starts_with(bundle)) << mappedFile(player, "/libqoffscreen.so");
        }
        // The menu's folder is the medium itself, not a re-encoded or split twin beside it.
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(m_folder.path()))
            beside.push_back(entry.path().filename().string());
        std::vector<std::string> expected { "home", "log", "runtime", "tmp", row.folder };
        const fs::path decoy = fs::path(row.decoy).is_absolute() ? fs::path(row.decoy) : m_folder.path() / row.decoy;
        if (!row.decoy.empty())
            expected.push_back(fs::relative(decoy, m_folder.path()).begin()->string());
        std::sort(beside.begin(), beside.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(beside, expected);
        if (!row.decoy.empty()) {
            EXPECT_FALSE(fs::exists(decoy / ".autorun-lib/autorun-player.ran"));
            EXPECT_FALSE(fs::exists(decoy / ".autorun-lib/probe.ran"));
            fs::remove_all(m_folder.path() / fs::relative(decoy, m_folder.path()).begin()->string());
        }

        ::kill(launcher.pid(), SIGTERM);
        EXPECT_EQ(launcher.waitForExit(20), 128 + SIGTERM);
        EXPECT_EQ(copiesIn(temp()), std::vector<std::string> {});
        fs::remove_all(root);
    }
}

// The loader kept in the runtime folder is the medium's own at every start: another file in
// its place is replaced, not run, and a link in place of the folder is not followed.
TEST_F(Launcher, TheLoaderKeptForTheNextStartIsTheMediumsOwn)
{
    const fs::path root = m_folder.path() / "stick";
    placeMedium(root, ProgramBits::Removed);
    const fs::path kept = runtime() / "autorun-menu-loader";
    const fs::path mark = m_folder.path() / "planted.ran";
    const std::string planted = "#!/bin/sh\ntouch '" + mark.string() + "'\n";
    struct Row {
        const char* name;
        bool linkedFolder; // the folder is a link to one that holds the planted file
    };
    for (const Row row : { Row { "another file in its place", false }, Row { "a link in place of the folder", true } }) {
        SCOPED_TRACE(row.name);
        fs::remove_all(kept);
        const fs::path holder = row.linkedFolder ? m_folder.path() / "elsewhere" : kept;
        fs::create_directories(holder);
        fs::permissions(holder, fs::perms::owner_all, fs::perm_options::replace);
        test::writeFile(holder / "ld-linux-x86-64.so.2", planted);
        fs::permissions(holder / "ld-linux-x86-64.so.2", fs::perms::owner_all, fs::perm_options::replace);
        if (row.linkedFolder)
            fs::create_directory_symlink(holder, kept);

        Process launcher({ "/bin/sh", (root / "autorun.sh").string() }, environment(), m_folder.path(), log());
        ASSERT_TRUE(eventually(20, [&] { return runningPlayer(launcher.pid()) > 0; })) << test::readFile(log());
        EXPECT_FALSE(fs::exists(mark));
        const fs::path exe = fs::read_symlink("/proc/" + std::to_string(runningPlayer(launcher.pid())) + "/exe");
        EXPECT_EQ(test::readFile(exe), test::readFile(root / ".autorun-lib/lib/ld-linux-x86-64.so.2"));
        if (row.linkedFolder) {
            EXPECT_EQ(test::readFile(holder / "ld-linux-x86-64.so.2"), planted);
            EXPECT_NE(exe.parent_path(), holder);
        } else {
            EXPECT_EQ(exe, kept / "ld-linux-x86-64.so.2");
        }
        ::kill(launcher.pid(), SIGTERM);
        EXPECT_EQ(launcher.waitForExit(20), 128 + SIGTERM);
        fs::remove_all(kept); // a link goes, not what it leads to
    }
}


TEST_F(Launcher, ASignalDuringTheCopyLeavesNothingBehind)
{
    const fs::path root = m_folder.path() / "stick";
    placeMedium(root, ProgramBits::Kept);
    // The rounds share one temp folder. Each depends on the one before having left it empty, since
    // a leftover copy would end the next wait at once and the signal would come before the
    // copying.
    for (const int signal : { SIGHUP, SIGINT, SIGTERM }) {
        SCOPED_TRACE(signal);
        // The variable makes the launcher copy the bundle although this medium can run programs.
        // The wait that follows polls every millisecond so as to catch the copy early.
        Process launcher({ "/bin/sh", (root / "autorun.sh").string() }, environment({ "AUTORUN_ASSUME_NOEXEC=1" }), root, log());
        // As soon as the copy's folder is there, the copy is under way.
        ASSERT_TRUE(eventually(20, [&] { return !copiesIn(temp()).empty(); }, std::chrono::milliseconds(1))) << test::readFile(log());
        ::kill(launcher.pid(), signal);
        // The usual results are 129 for SIGHUP, 130 for SIGINT and 143 for SIGTERM.
        const int status = launcher.waitForExit(20);
        // Late in the copy the player may already run: it is then ended with TERM.
        EXPECT_TRUE(status == 128 + signal || status == 128 + SIGTERM) << status << test::readFile(log());
        EXPECT_EQ(copiesIn(temp()), std::vector<std::string> {});
    }
}

// Leaves one real stale copy by killing launcher and player with SIGKILL, which neither can catch
// to clean up. Around it stand folders that each differ from a stale copy in one respect; the next
// start may remove the real one only.
TEST_F(Launcher, TheNextStartRemovesTheCopiesKilledRunsLeftAndNothingElse)
{
    const fs::path root = m_folder.path() / "stick";
    placeMedium(root, ProgramBits::Kept);
    fs::path killedCopy;
    {
        Process launcher({ "/bin/sh", (root / "autorun.sh").string() }, environment({ "AUTORUN_ASSUME_NOEXEC=1" }), root, log());
        ASSERT_TRUE(eventually(20, [&] { return runningPlayer(launcher.pid()) > 0; })) << test::readFile(log());
        const pid_t player = runningPlayer(launcher.pid());
        // A copied player is executed directly, so the folder of its exe is the copy.
        killedCopy = fs::read_symlink("/proc/" + std::to_string(player) + "/exe").parent_path();
        ::kill(launcher.pid(), SIGKILL);
        ::kill(player, SIGKILL);
        launcher.waitForExit(20);
        // The player is the launcher's child and not the test's, so it cannot be waited for
        // directly. It has to be gone before the next start, or its copy would still be in use.
        ASSERT_TRUE(eventually(20, [&] { return !test::isAlive(player); }));
    }
    // Without this, the later check that the copy is gone would pass even if it had never been
    // left behind.
    ASSERT_TRUE(fs::exists(killedCopy));

    // Look-alikes that are not this user's stale copies.
    const std::string dead = std::to_string(deadPid());
    // .in-use holds process ids separated by blanks; an empty text plants a folder without that
    // file.
    const auto plantCopy = [&](const fs::path& folder, const std::string& inUse) {
        fs::create_directories(folder);
        if (!inUse.empty())
            test::writeFile(folder / ".in-use", inUse);
    };
    // In order: another owner, one living process beside a dead one, no .in-use file, an .in-use
    // without numbers, another name prefix, and a link to a folder elsewhere.
    plantCopy(temp() / "autorun-menu.theirs", dead);
    // Changing the owner needs privileges; without them the test ends here as failed.
    ASSERT_EQ(::chown((temp() / "autorun-menu.theirs").c_str(), 65534, 65534), 0);
    plantCopy(temp() / "autorun-menu.living", std::to_string(::getpid()) + " " + dead);
    plantCopy(temp() / "autorun-menu.noinfo", "");
    plantCopy(temp() / "autorun-menu.notpid", "x y");
    plantCopy(temp() / "autorun-other.AAAAAA", dead);
    plantCopy(m_folder.path() / "target", dead);
    fs::create_directory_symlink(m_folder.path() / "target", temp() / "autorun-menu.linked");

    Process launcher({ "/bin/sh", (root / "autorun.sh").string() }, environment({ "AUTORUN_ASSUME_NOEXEC=1" }), root, log());
    ASSERT_TRUE(eventually(20, [&] { return runningPlayer(launcher.pid()) > 0; })) << test::readFile(log());
    EXPECT_FALSE(fs::exists(killedCopy));
    // The new copy's name is not known beforehand, so it is read from the running player.
    const fs::path newCopy = fs::read_symlink("/proc/" + std::to_string(runningPlayer(launcher.pid())) + "/exe").parent_path();
    std::vector<std::string> expected { "autorun-menu.linked", "autorun-menu.living", "autorun-menu.noinfo", "autorun-menu.notpid",
        "autorun-menu.theirs", newCopy.filename().string() };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(copiesIn(temp()), expected);
    // copiesIn() filters by prefix and does not list this folder, so it is checked by itself. The
    // next check shows that the link was not followed into its target.
    EXPECT_TRUE(fs::exists(temp() / "autorun-other.AAAAAA/.in-use"));
    EXPECT_TRUE(fs::exists(m_folder.path() / "target/.in-use"));

    ::kill(launcher.pid(), SIGTERM);
    EXPECT_EQ(launcher.waitForExit(20), 128 + SIGTERM);
    EXPECT_FALSE(fs::exists(newCopy));
}

TEST_F(Launcher, ThePlayerGetsTheTemporaryFolderThatWorked)
{
    struct Row {
        const char* name;
        bool fullTmpdir; // a tiny tmpfs that cannot hold the bundle; else a TMPDIR that is missing
        bool copied; // a medium that cannot run programs: else one without execute bits
    };
    const Row rows[] = {
        { "missing, copied", false, true },
        { "missing, in place", false, false },
        { "full, copied", true, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path root = m_folder.path() / "stick";
        fs::remove_all(root);
        placeMedium(root, row.copied ? ProgramBits::Kept : ProgramBits::Removed);
        const fs::path tmpdir = m_folder.path() / (row.fullTmpdir ? "full" : "missing");
        if (row.fullTmpdir && !mountTinyTmpfs(tmpdir)) {
            std::cerr << "cannot mount a tmpfs here; the row is left out\n";
            continue;
        }
        std::vector<std::string> variables = environment({ "TMPDIR=" + tmpdir.string() });
        variables.erase(std::find(variables.begin(), variables.end(), "TMPDIR=" + temp().string()));
        if (row.copied)
            variables.push_back("AUTORUN_ASSUME_NOEXEC=1");

        Process launcher({ "/bin/sh", (root / "autorun.sh").string() }, variables, root, log());
        ASSERT_TRUE(eventually(20, [&] { return runningPlayer(launcher.pid()) > 0; })) << test::readFile(log());
        const pid_t player = runningPlayer(launcher.pid());
        EXPECT_EQ(environmentValue(player, "TMPDIR"), runtime().string());
        EXPECT_TRUE(eventually(20, [&] { return fs::is_directory(runtime() / "from_menu"); })) << test::readFile(log());
        // The copy, of the bundle or of its loader alone, is in the folder that worked.
        EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(player) + "/exe").parent_path().parent_path(), runtime());
        if (row.fullTmpdir) {
            EXPECT_TRUE(fs::is_empty(tmpdir)) << "a partial copy is left in the full folder";
        }
        // The full folder is passed over without a message of every file that did not fit.
        const std::string output = test::readFile(log());
        EXPECT_EQ(output.find("cp:"), std::string::npos) << output;
        EXPECT_EQ(output.find("autorun:"), std::string::npos) << output;

        ::kill(launcher.pid(), SIGTERM);
        EXPECT_EQ(launcher.waitForExit(20), 128 + SIGTERM);
        EXPECT_EQ(copiesIn(runtime()), std::vector<std::string> {});
        fs::remove_all(runtime() / "from_menu");
    }
}

// Replaces one program of the bundle by a link to a script outside the medium. The launcher has to
// refuse with exit code 1 and a message, both in place and when copying, and the script must
// neither run nor change.
TEST_F(Launcher, ABundleFileThatLinksOutsideIsNeitherRunNorChanged)
{
    const fs::path outside = m_folder.path() / "outside";
    test::writeFile(outside, "#!/bin/sh\ntouch \"$0.ran\"\n");
    // This is 0751, an uncommon mode: chmod follows links, so an execute bit set through the link
    // would most likely leave a different mode, which the comparison below would show.
    constexpr auto mode = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(outside, mode, fs::perm_options::replace);
    struct Row {
        const char* name;
        const char* linked;
        bool copied;
    };
    const Row rows[] = {
        { "player, in place", "autorun-player", false },
        { "player, copied", "autorun-player", true },
        { "probe, in place", "probe", false },
        { "probe, copied", "probe", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path root = m_folder.path() / "stick";
        fs::remove_all(root);
        placeMedium(root, ProgramBits::Kept);
        fs::remove(root / ".autorun-lib" / row.linked);
        fs::create_symlink(outside, root / ".autorun-lib" / row.linked);

        Process launcher({ "/bin/sh", (root / "autorun.sh").string() },
            environment(row.copied ? std::vector<std::string> { "AUTORUN_ASSUME_NOEXEC=1" } : std::vector<std::string> {}), root, log());
        EXPECT_EQ(launcher.waitForExit(20), 1) << test::readFile(log());
        EXPECT_NE(test::readFile(log()).find("symbolic link"), std::string::npos) << test::readFile(log());
        // The script would create this file next to itself if it were started through the link.
        EXPECT_FALSE(fs::exists(m_folder.path() / "outside.ran"));
        EXPECT_EQ(fs::status(outside).permissions(), mode);
        EXPECT_EQ(copiesIn(temp()), std::vector<std::string> {});
    }
}


TEST_F(Launcher, LayingOutSaysHowLargeTheMediumIsAndWhatIsLargest)
{
    const std::string& output = s_layOut->out;
    const size_t line = output.find("autorun-pack: the medium takes ");
    ASSERT_NE(line, std::string::npos) << output;
    // Cuts out just the report's line, so that commas in the packer's other output do not count
    // below.
    const std::string report = output.substr(line, output.find('\n', line) - line);
    // The largest file of the bundle comes first, and five are named.
    fs::path largest;
    uintmax_t largestSize = 0;
    // Finds the largest file independently of the packer, from the medium on disk. Of several
    // files of equal size the first one met is kept.
    for (const auto& file : fs::recursive_directory_iterator(s_build->path() / "medium")) {
        if (file.is_regular_file() && file.file_size() > largestSize) {
            largestSize = file.file_size();
            largest = fs::relative(file.path(), s_build->path() / "medium");
        }
    }
    // The blank after the name keeps a longer name that begins the same from matching.
    EXPECT_NE(report.find("; largest: " + largest.string() + " "), std::string::npos) << report;
    // Five names are separated by four commas; this also requires that the line holds no comma
    // anywhere else, such as in a number.
    EXPECT_EQ(std::count(report.begin(), report.end(), ','), 4) << report;
    EXPECT_NE(report.find(" MB; largest"), std::string::npos) << report;
}

}
}

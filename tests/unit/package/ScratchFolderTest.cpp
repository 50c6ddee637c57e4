/*
 * Runs ScratchFolder against real temp folders: what making one creates, what its end removes, and
 * which folders left by others its making sweeps away. Each test starts from an empty
 * TemporaryFolder, so whatever remains in it afterwards shows what was missed or wrongly taken.
 * Inner scopes let a ScratchFolder's destructor run before the final checks. The tests kept off
 * Windows fork children that stand for other players, because signals, exits and held locks need
 * processes of their own. Those children end by a signal, exit(), quick_exit() or _exit() and
 * never return into the test runner.
 */
#include "support/Files.h"

#include "core/Exception.h"
#include "package/ScratchFile.h"
#include "package/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace autorun {
namespace {

// The same on every platform: a folder of its own in the temp folder, gone afterwards.
TEST(ScratchFolder, IsMadeInTheTempFolderAndRemovedWithItsFile)
{
    test::TemporaryFolder temp;
    {
        // The scope ends this object before the temp folder is checked; without it the destructor
        // would run only after the last expectation.
        ScratchFolder scratch(temp.withSeparator());
        ASSERT_TRUE(scratch.isMade()) << scratch.failure();
        const std::filesystem::path folder = std::filesystem::u8path(scratch.folderPath());
        EXPECT_EQ(folder.parent_path(), temp.path());
        // Compared as paths, not strings, so the separator a platform writes makes no difference.
        EXPECT_EQ(std::filesystem::u8path(scratch.filePath()), folder / "tovik_menu.$$$");
        writePrivateFile(scratch.filePath(), "[main]\r\n");
        EXPECT_EQ(test::readFile(std::filesystem::u8path(scratch.filePath()).string()), "[main]\r\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

// On every platform: a second player's sweep takes the folder a killed player left (its lock
// file held by no one) and never the folder of a player that runs.
TEST(ScratchFolder, ASweepTakesALeftFolderAndNeverALivingOne)
{
    test::TemporaryFolder temp;
    const std::filesystem::path left = temp.path() / "autorun-player.leftbehind";
    std::filesystem::create_directory(left);
    test::writeFile(left / "tovik_menu.$$$", "[main]\r\n");
    // The lock file exists but nothing here locks it, which is the state a killed player leaves;
    // its presence alone must not count as life.
    test::writeFile(left / "player.lock", "1\r\n");
    // Making a folder sweeps as well: `left` is expected gone below before any explicit sweep is
    // called.
    ScratchFolder first(temp.withSeparator());
    ASSERT_TRUE(first.isMade()) << first.failure();
    first.writeFile("first");
    EXPECT_FALSE(std::filesystem::exists(left));
    ScratchFolder second(temp.withSeparator());
    ASSERT_TRUE(second.isMade()) << second.failure();
    // Both owners live in the process that sweeps, so locks held by the sweeper's own process must
    // protect a folder just as another player's do.
    sweepStaleScratchFolders(temp.withSeparator());
    EXPECT_EQ(first.readFile(), "first");
    EXPECT_TRUE(first.holdsFile());
    // Removed by hand so that the emptiness check can run while both objects still exist; their
    // destructors then meet folders already gone.
    first.remove();
    second.remove();
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

#ifndef _WIN32

// Bare names of the direct entries, in the unspecified order of the directory iterator, so callers
// count or search them and never rely on position. The iterator leaves out the dot entries, so an
// empty result means an empty folder.
std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(ScratchFolder, IsAFolderOfItsOwnerOnlyThatHoldsTheFileUnderItsUsualName)
{
    test::TemporaryFolder temp;
    std::string firstFolder;
    {
        ScratchFolder first(temp.withSeparator());
        ScratchFolder second(temp.withSeparator());
        ASSERT_TRUE(first.isMade()) << first.failure();
        ASSERT_TRUE(second.isMade()) << second.failure();
        firstFolder = first.folderPath();
        // Two players of one user never share a file.
        EXPECT_NE(first.folderPath(), second.folderPath());
        EXPECT_EQ(std::filesystem::path(first.folderPath()).parent_path(), temp.path());
        EXPECT_EQ(first.filePath(), first.folderPath() + "/tovik_menu.$$$");
        // lstat does not follow links, so a symbolic link in the folder's place would fail the
        // directory check instead of passing for its target.
        struct stat status {};
        ASSERT_EQ(::lstat(first.folderPath().c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        // The mask 07777 keeps the set-id and sticky bits beside the nine permission bits, so the
        // mode must be exactly 0700 with nothing added.
        EXPECT_EQ(status.st_mode & 07777, 0700u);
        EXPECT_EQ(status.st_uid, ::geteuid());
        // The link and mode protections of the file itself still apply inside.
        writePrivateFile(first.filePath(), "[main]\r\n");
        EXPECT_EQ(test::readFile(first.filePath()), "[main]\r\n");
        const std::string secondFolder = second.folderPath();
        second.remove();
        EXPECT_FALSE(std::filesystem::exists(secondFolder));
        // One name is left, the first player's: removing the second must not reach beyond its own
        // folder.
        EXPECT_EQ(namesIn(temp.path()).size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(firstFolder));
    EXPECT_TRUE(namesIn(temp.path()).empty());
}

// A file the object did not make keeps its folder alive: the menu file goes, the stranger stays,
// and so the folder cannot be deleted. A removal that emptied the folder recursively would fail
// here.
TEST(ScratchFolder, RemovesOnlyWhatItMade)
{
    test::TemporaryFolder temp;
    std::string folder;
    {
        ScratchFolder scratch(temp.withSeparator());
        ASSERT_TRUE(scratch.isMade());
        folder = scratch.folderPath();
        writePrivateFile(scratch.filePath(), "menu");
        test::writeFile(folder + "/not-ours", "kept");
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/tovik_menu.$$$"));
    EXPECT_EQ(test::readFile(folder + "/not-ours"), "kept");
}

// The working directory changes between making the folder and using it. Had the object kept
// "tmp/..." as given, the later write would resolve against the restored directory and miss the
// folder.
TEST(ScratchFolder, ARelativeTempDirectoryIsHeldAsAnAbsolutePath)
{
    test::TemporaryFolder temp;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    std::filesystem::create_directory("tmp");
    ScratchFolder scratch("tmp/");
    // Restored before the first ASSERT, which returns from the test on failure and would leave the
    // whole test process in the temp folder.
    std::filesystem::current_path(previous);
    ASSERT_TRUE(scratch.isMade());
    EXPECT_EQ(std::filesystem::path(scratch.folderPath()).parent_path(), temp.path() / "tmp");
    writePrivateFile(scratch.filePath(), "menu");
    EXPECT_EQ(test::readFile(scratch.filePath()), "menu");
}

// A failed making does not throw from the constructor: isMade() turns false, filePath() falls back
// to the menu name directly in the temp directory, and raiseIfNotMade() reports that path with the
// system's reason.
TEST(ScratchFolder, ATempDirectoryThatRefusesItNamesTheUsualPathAndTheReason)
{
    test::TemporaryFolder temp;
    const std::string missing = temp.file("missing") + "/";
    ScratchFolder scratch(missing);
    EXPECT_FALSE(scratch.isMade());
    EXPECT_EQ(scratch.filePath(), missing + "tovik_menu.$$$");
    try {
        scratch.raiseIfNotMade();
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "Cannot create file \"" + missing + "tovik_menu.$$$\". No such file or directory");
    }
    // remove() must also be harmless on a folder that was never made.
    scratch.remove();
    EXPECT_TRUE(namesIn(temp.path()).empty());
}

// A child process makes its folder and file, then ends by a signal, by exit() or by
// quick_exit() (the player's way out once sound was in play): the folder goes with it; an
// ignored signal stays ignored.
TEST(ScratchFolder, IsRemovedWhenTheProcessEndsBySignalOrExit)
{
    // IgnoredThenExit raises a signal set to SIG_IGN, so raise() returns and the child goes on to
    // exit().
    enum class Ending { Signal, IgnoredThenExit, Exit, QuickExit };
    struct Case {
        const char* label;
        // 0 means no signal is set up or raised; the child goes straight to its exit.
        int signalNumber;
        Ending ending;
    };
    // Signals whose default action ends a process. SIGKILL is not among them because no process
    // can catch it; the sweep tests cover what it leaves.
    const Case cases[] = {
        { "SIGTERM", SIGTERM, Ending::Signal },
        { "SIGINT", SIGINT, Ending::Signal },
        { "SIGHUP", SIGHUP, Ending::Signal },
        { "SIGQUIT", SIGQUIT, Ending::Signal },
        { "SIGUSR1", SIGUSR1, Ending::Signal },
        { "SIGUSR2", SIGUSR2, Ending::Signal },
        { "SIGALRM", SIGALRM, Ending::Signal },
        { "SIGPIPE", SIGPIPE, Ending::Signal },
        { "SIGXCPU", SIGXCPU, Ending::Signal },
        { "SIGXFSZ", SIGXFSZ, Ending::Signal },
        { "SIGPROF", SIGPROF, Ending::Signal },
        { "SIGSEGV", SIGSEGV, Ending::Signal },
        { "SIGABRT", SIGABRT, Ending::Signal },
        { "SIGRTMAX", SIGRTMAX, Ending::Signal },
        { "SIGHUP ignored, then exit", SIGHUP, Ending::IgnoredThenExit },
        { "exit", 0, Ending::Exit },
        { "quick_exit", 0, Ending::QuickExit },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        test::TemporaryFolder temp;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A core limit of zero keeps SIGQUIT, SIGSEGV and SIGABRT from writing core files
            // while the tests run.
            const rlimit noCore { 0, 0 };
            ::setrlimit(RLIMIT_CORE, &noCore);
            // Whatever the test itself was started with.
            if (row.signalNumber)
                ::signal(row.signalNumber, row.ending == Ending::IgnoredThenExit ? SIG_IGN : SIG_DFL);
            // Never destroyed: only the process's end can take the folder.
            auto* scratch = new ScratchFolder(temp.withSeparator());
            // 90 differs from the 7 expected below, so a folder that could not be made shows up in
            // the parent's status check.
            if (!scratch->isMade())
                ::_exit(90);
            writePrivateFile(scratch->filePath(), "menu");
            // With the default action the child should not get past this line. If it did, it would
            // exit with 7 and the parent's WIFSIGNALED check would fail.
            if (row.signalNumber)
                ::raise(row.signalNumber);
            // quick_exit runs only the handlers registered with at_quick_exit, not those of
            // atexit, so this way out needs a cleanup of its own.
            if (row.ending == Ending::QuickExit)
                std::quick_exit(7);
            std::exit(7);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The parent must still see the signal as the cause of death. A cleanup that ended the
        // process with exit() would empty the folder but hide that cause.
        if (row.ending == Ending::Signal) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            EXPECT_EQ(WTERMSIG(status), row.signalNumber);
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 7);
        }
        EXPECT_TRUE(namesIn(temp.path()).empty());
    }
}

// A child forked from the player (a picture's decoder runs in one) that is ended by a signal
// leaves the player's folder alone.
TEST(ScratchFolder, AForkedChildEndedBySignalLeavesTheFolder)
{
    // The child inherits a copy of the object and of the signal handling, so the cleanup has to
    // tell the process that made the folder from a fork of it.
    test::TemporaryFolder temp;
    ScratchFolder scratch(temp.withSeparator());
    ASSERT_TRUE(scratch.isMade());
    scratch.writeFile("menu");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::raise(SIGUSR1);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGUSR1) << status;
    EXPECT_EQ(scratch.readFile(), "menu");
}

// What players left behind: only the user's own stale folders go, never a link, another
// user's folder, a living player's folder or one too young to tell from one being made.
TEST(ScratchFolder, MakingOneSweepsTheStaleFoldersOfItsUserOnly)
{
    test::TemporaryFolder temp;
    test::TemporaryFolder elsewhere;
    // Builds a folder such as a player leaves. `marked` adds the lock file; without it only the
    // folder's age can tell whether it is stale.
    const auto plant = [&](const std::string& name, bool marked) {
        const std::filesystem::path folder = temp.path() / name;
        std::filesystem::create_directory(folder);
        ::chmod(folder.c_str(), 0700);
        test::writeFile(folder / "tovik_menu.$$$", "menu");
        if (marked)
            test::writeFile(folder / "player.lock", "123\n");
        return folder;
    };
    // Sets access and modification time back by whole days: 2 days are 172800 seconds. It has to
    // come after the files are planted, since creating an entry renews the folder's modification
    // time.
    const auto age = [](const std::filesystem::path& folder, int days) {
        const timespec times[2] = { { std::time(nullptr) - days * 86400, 0 }, { std::time(nullptr) - days * 86400, 0 } };
        ::utimensat(AT_FDCWD, folder.c_str(), times, 0);
    };
    // Fresh but with a lock file no one holds, so it is stale at once, whatever its age.
    const auto killed = plant("autorun-player.killed", true);
    const auto old = plant("autorun-player.oldplayer", false);
    age(old, 2);
    // The same as `old` except for its age, so the two together pin the age rule for folders
    // without a lock file.
    const auto young = plant("autorun-player.young", false);
    // Holds a file no player made, so the menu file goes while the folder and the notes stay.
    const auto crowded = plant("autorun-player.crowded", true);
    test::writeFile(crowded / "notes.txt", "not ours to delete");
    const auto other = plant("autorun-player.other", true);
    // Only root can give a folder away. Otherwise `other` stays the user's own and is swept like
    // `killed`, which is why later expectations depend on this flag.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(other.c_str(), 65534, 65534), 0);
    }
    // The link's target looks like a stale folder, so a sweep that followed the link would delete
    // these files.
    test::writeFile(elsewhere.path() / "tovik_menu.$$$", "menu");
    test::writeFile(elsewhere.path() / "player.lock", "1\n");
    std::filesystem::create_directory_symlink(elsewhere.path(), temp.path() / "autorun-player.link");
    test::writeFile(temp.path() / "autorun-player.file", "a file of that name");

    // A living player: a child that made its folder and waits.
    int ready[2];
    // The pipe makes the parent wait until the child's folder exists; without it the sweep below
    // could run first and prove nothing.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t living = ::fork();
    ASSERT_GE(living, 0);
    if (living == 0) {
        ::close(ready[0]);
        auto* scratch = new ScratchFolder(temp.withSeparator());
        [[maybe_unused]] const ssize_t told = ::write(ready[1], scratch->isMade() ? "y" : "n", 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char made = 0;
    // The parent has closed its own write end, so a child that dies early gives a read of 0 bytes
    // and a failure here, not an endless wait.
    ASSERT_EQ(::read(ready[0], &made, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(made, 'y');
    // Taken before the next folder is made, so that the count below can leave that one out.
    std::vector<std::string> before = namesIn(temp.path());

    {
        ScratchFolder scratch(temp.withSeparator());
        ASSERT_TRUE(scratch.isMade());
        EXPECT_FALSE(std::filesystem::exists(killed));
        EXPECT_FALSE(std::filesystem::exists(old));
        EXPECT_TRUE(std::filesystem::exists(young / "tovik_menu.$$$"));
        EXPECT_EQ(test::readFile(crowded / "notes.txt"), "not ours to delete");
        EXPECT_FALSE(std::filesystem::exists(crowded / "tovik_menu.$$$"));
        if (root) {
            EXPECT_TRUE(std::filesystem::exists(other / "tovik_menu.$$$"));
        }
        EXPECT_TRUE(std::filesystem::is_symlink(temp.path() / "autorun-player.link"));
        EXPECT_EQ(test::readFile(elsewhere.path() / "tovik_menu.$$$"), "menu");
        EXPECT_EQ(test::readFile(temp.path() / "autorun-player.file"), "a file of that name");
        // The living player's folder is there still.
        size_t living = 0;
        // Counts folders that were there before, still have a lock file and are not among the
        // planted ones named here. `young` has no lock file, so only the living player's folder
        // remains.
        for (const std::string& name : namesIn(temp.path())) {
            if (name.starts_with("autorun-player.") && std::find(before.begin(), before.end(), name) != before.end()
                && std::filesystem::exists(temp.path() / name / "player.lock") && name != "autorun-player.other"
                && name != "autorun-player.crowded" && name != "autorun-player.link")
                ++living;
        }
        EXPECT_EQ(living, 1u);
    }
    ::kill(living, SIGKILL);
    ::waitpid(living, nullptr, 0);
    // Now killed, its folder goes with the next one made.
    ScratchFolder after(temp.withSeparator());
    size_t left = 0;
    for (const std::string& name : namesIn(temp.path())) {
        // exists() follows links, and the link's target has a player.lock of its own, so links
        // must be left out of the count.
        const bool link = std::filesystem::is_symlink(temp.path() / name);
        left += !link && std::filesystem::exists(temp.path() / name / "player.lock") ? 1 : 0;
    }
    // As root two remain, `after` and `other`; otherwise only `after`. `crowded` still stands but
    // counts in neither case, so its lock file must be gone.
    EXPECT_EQ(left, root ? 2u : 1u) << "only this one's and the other user's";
}

// Players starting and sweeping at the same moment never take each other's folders.
TEST(ScratchFolder, PlayersStartingTogetherKeepTheirOwnFolders)
{
    test::TemporaryFolder temp;
    // 24 processes of 20 rounds make 480 folders, with making, sweeping and removing overlapping
    // all the way.
    constexpr int players = 24;
    std::vector<pid_t> children;
    for (int i = 0; i < players; ++i) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool good = true;
            for (int round = 0; round < 20 && good; ++round) {
                ScratchFolder scratch(temp.withSeparator());
                // The text names the child and the round, so reading another player's file, or one
                // from an earlier round, is noticed.
                const std::string mine = "menu of " + std::to_string(i) + " round " + std::to_string(round);
                try {
                    scratch.writeFile(mine);
                    good = scratch.readFile() == mine;
                } catch (const Exception&) {
                    // Caught here because an exception leaving this block would carry the child on
                    // into the test runner's code.
                    good = false;
                }
            }
            ::_exit(good ? 0 : 1);
        }
        children.push_back(child);
    }
    // Waiting starts only after every child has been forked; waiting inside the first loop would
    // run them one after another.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_TRUE(namesIn(temp.path()).empty());
}

// A temp folder that every user may write to and that lacks the sticky bit: another user
// renames the player's folder away and puts his own, with his menu, in its place. The player
// goes on in its own folder, through its descriptor: it reads back what it wrote, and leaves
// his folder as he made it.
TEST(ScratchFolder, AFolderSwappedInByAnotherUserIsNeverUsed)
{
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs root and setpriv to act as a second user";
    test::TemporaryFolder temp;
    ASSERT_EQ(::chmod(temp.path().c_str(), 0777), 0);
    ScratchFolder scratch(temp.withSeparator());
    ASSERT_TRUE(scratch.isMade());
    const std::string folder = scratch.folderPath();
    // Passed through two shells. The outer one sees double quotes, where \$ becomes a plain
    // dollar; the inner one sees single quotes and keeps $$$ as it is instead of putting in its
    // process number.
    const std::string swap = "mv '" + folder + "' '" + folder + ".stolen' && mkdir '" + folder + "' && printf '[main]\\nrun1=evil\\n' > '"
        + folder + "/tovik_menu.\\$\\$\\$'";
    const std::string command = "setpriv --reuid=65534 --regid=65534 --clear-groups sh -c \"" + swap + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    struct stat planted {};
    ASSERT_EQ(::stat(folder.c_str(), &planted), 0);
    // Confirms that the swap took place; otherwise the checks below would pass on the player's own
    // folder.
    ASSERT_EQ(planted.st_uid, 65534u);

    scratch.writeFile("[main]\r\ncaption=ours\r\n");
    EXPECT_EQ(scratch.readFile(), "[main]\r\ncaption=ours\r\n");
    EXPECT_EQ(test::readFile(folder + "/tovik_menu.$$$"), "[main]\nrun1=evil\n");
    // The write landed in the renamed folder, which shows that it went through the open descriptor
    // and not the path.
    EXPECT_EQ(test::readFile(folder + ".stolen/tovik_menu.$$$"), "[main]\r\ncaption=ours\r\n");
    // Removal has to follow the descriptor too: it takes the menu from the renamed folder and
    // leaves the one now at the old path.
    scratch.remove();
    EXPECT_EQ(test::readFile(folder + "/tovik_menu.$$$"), "[main]\nrun1=evil\n");
    EXPECT_FALSE(std::filesystem::exists(folder + ".stolen/tovik_menu.$$$"));
}

#endif

}
}

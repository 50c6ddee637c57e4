/*
 * Points ScratchFolder at a fresh temporary folder and checks on the real file system where its
 * private folder lies, who may enter it and that it goes away in time. One case runs on every
 * platform; the others are compiled out on Windows, as several use POSIX calls such as lstat, fork
 * and waitpid. The temporary folder is declared ahead of the scratch folder, because the parent
 * must outlive it for the checks that look for leftovers.
 */
#include "support/Files.h"

#include "core/Exception.h"
#include "package/ScratchFile.h"
#include "package/ScratchFolder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace autorun {
namespace {

// The same on every platform: a folder of its own in the temp folder, gone afterwards.
TEST(ScratchFolder, IsMadeInTheTempFolderAndRemovedWithItsFile)
{
    // The inner scope destroys the scratch folder while its parent still exists, so the last check
    // sees what the destructor left behind.
    test::TemporaryFolder temp;
    {
        ScratchFolder scratch(temp.withSeparator());
        ASSERT_TRUE(scratch.isMade()) << scratch.failure();
        // Decoded as UTF-8 explicitly, because on Windows a plain narrow string would be read in
        // the system code page.
        const std::filesystem::path folder = std::filesystem::u8path(scratch.folderPath());
        EXPECT_EQ(folder.parent_path(), temp.path());
        EXPECT_EQ(std::filesystem::u8path(scratch.filePath()), folder / "tovik_menu.$$$");
        writePrivateFile(scratch.filePath(), "[main]\r\n");
        EXPECT_EQ(test::readFile(std::filesystem::u8path(scratch.filePath()).string()), "[main]\r\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

#ifndef _WIN32

// The iterator skips "." and "..", so the size of the result is the number of real entries. Their
// order is unspecified.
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
    // Kept outside the scope because the path is still needed after its object is gone.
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
        // lstat doesn't follow links, so a symbolic link to a directory would fail the S_ISDIR
        // check.
        struct stat status {};
        ASSERT_EQ(::lstat(first.folderPath().c_str(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        // The mask keeps the setuid, setgid and sticky bits too, so 0700 means full access for the
        // owner and no other bit at all.
        EXPECT_EQ(status.st_mode & 07777, 0700u);
        EXPECT_EQ(status.st_uid, ::geteuid());
        // The link and mode protections of the file itself still apply inside.
        writePrivateFile(first.filePath(), "[main]\r\n");
        EXPECT_EQ(test::readFile(first.filePath()), "[main]\r\n");
        // Copied first, so that the check doesn't depend on what folderPath() reports after
        // remove(). The destructor of the second object still runs later and has to cope with a
        // folder already gone.
        const std::string secondFolder = second.folderPath();
        second.remove();
        EXPECT_FALSE(std::filesystem::exists(secondFolder));
        EXPECT_EQ(namesIn(temp.path()).size(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(firstFolder));
    EXPECT_TRUE(namesIn(temp.path()).empty());
}

TEST(ScratchFolder, RemovesOnlyWhatItMade)
{
    test::TemporaryFolder temp;
    std::string folder;
    {
        ScratchFolder scratch(temp.withSeparator());
        ASSERT_TRUE(scratch.isMade());
        folder = scratch.folderPath();
        writePrivateFile(scratch.filePath(), "menu");
        // A directory can't be removed while it holds a file, so this stranger also keeps the
        // scratch folder itself alive. The temporary folder clears both away at the end.
        test::writeFile(folder + "/not-ours", "kept");
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/tovik_menu.$$$"));
    EXPECT_EQ(test::readFile(folder + "/not-ours"), "kept");
}

TEST(ScratchFolder, ARelativeTempDirectoryIsHeldAsAnAbsolutePath)
{
    test::TemporaryFolder temp;
    // The working directory belongs to the whole process, so it's put back before the first
    // assertion that could leave the test early.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
    std::filesystem::create_directory("tmp");
    // Made while "tmp/" still means the folder under temp. If the object kept the relative text,
    // its paths would point below the previous directory after the next line.
    ScratchFolder scratch("tmp/");
    std::filesystem::current_path(previous);
    ASSERT_TRUE(scratch.isMade());
    EXPECT_EQ(std::filesystem::path(scratch.folderPath()).parent_path(), temp.path() / "tmp");
    writePrivateFile(scratch.filePath(), "menu");
    EXPECT_EQ(test::readFile(scratch.filePath()), "menu");
}

TEST(ScratchFolder, ATempDirectoryThatRefusesItNamesTheUsualPathAndTheReason)
{
    test::TemporaryFolder temp;
    // The parent directory doesn't exist, so making the folder fails with the system's "No such
    // file or directory", which raiseIfNotMade() appends. The constructor itself must not throw.
    const std::string missing = temp.file("missing") + "/";
    ScratchFolder scratch(missing);
    EXPECT_FALSE(scratch.isMade());
    // With no folder of its own, the path falls back to the temp directory followed directly by
    // the file name.
    EXPECT_EQ(scratch.filePath(), missing + "tovik_menu.$$$");
    try {
        scratch.raiseIfNotMade();
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "Cannot create file \"" + missing + "tovik_menu.$$$\". No such file or directory");
    }
    scratch.remove();
    EXPECT_TRUE(namesIn(temp.path()).empty());
}

// A child process makes its folder and file, then ends by a signal, by exit() or by
// quick_exit() (the player's way out once sound was in play): the folder goes with it; an
// ignored signal stays ignored.
TEST(ScratchFolder, IsRemovedWhenTheProcessEndsBySignalOrExit)
{
    enum class Ending { Signal, IgnoredThenExit, Exit, QuickExit };
    struct Case {
        const char* label;
        // Zero means that no signal is set up or raised.
        int signalNumber;
        Ending ending;
    };
    const Case cases[] = {
        { "SIGTERM", SIGTERM, Ending::Signal },
        { "SIGINT", SIGINT, Ending::Signal },
        { "SIGHUP", SIGHUP, Ending::Signal },
        { "SIGHUP ignored, then exit", SIGHUP, Ending::IgnoredThenExit },
        { "exit", 0, Ending::Exit },
        { "quick_exit", 0, Ending::QuickExit },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        test::TemporaryFolder temp;
        // The child inherits a copy of temp, but neither a signal, exit() nor quick_exit() runs
        // destructors of local objects. The child therefore can't hide a leftover by deleting the
        // parent folder.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Whatever the test itself was started with.
            if (row.signalNumber)
                ::signal(row.signalNumber, row.ending == Ending::IgnoredThenExit ? SIG_IGN : SIG_DFL);
            // Never destroyed: only the process's end can take the folder.
            auto* scratch = new ScratchFolder(temp.withSeparator());
            // 90 differs from the expected 7, so a failed setup shows up in the parent as a wrong
            // status.
            if (!scratch->isMade())
                ::_exit(90);
            writePrivateFile(scratch->filePath(), "menu");
            if (row.signalNumber)
                ::raise(row.signalNumber);
            // A default signal has already ended the child in raise(). The ignored one returns
            // from it and goes on to the normal exit with 7.
            if (row.ending == Ending::QuickExit)
                std::quick_exit(7);
            std::exit(7);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (row.ending == Ending::Signal) {
            ASSERT_TRUE(WIFSIGNALED(status)) << status;
            // The process must still die of the signal itself after the cleanup, so that its
            // parent sees the true cause.
            EXPECT_EQ(WTERMSIG(status), row.signalNumber);
        } else {
            ASSERT_TRUE(WIFEXITED(status)) << status;
            EXPECT_EQ(WEXITSTATUS(status), 7);
        }
        EXPECT_TRUE(namesIn(temp.path()).empty());
    }
}

#endif

}
}

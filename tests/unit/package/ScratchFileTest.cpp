/*
 * Covers where the scratch file lies and how it is written. GetTempDir gives the folder as menu
 * text in Windows-1251, while ScratchFilePath gives the native path that is opened. On POSIX
 * systems the fixtures point TMPDIR at a temporary folder, and the tests then plant links, special
 * files or another user's file at the scratch path before writing. A refused write must throw an
 * Exception naming the path, and leave what was planted or linked to unchanged.
 */
#include "support/Files.h"
#include "support/ScopedEnvironment.h"

#include "core/Exception.h"
#include "package/ScratchFile.h"
#include "package/TempDirs.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace autorun {
namespace {

TEST(ScratchFile, WithoutATempDirectoryItIsInTheCurrentDirectory)
{
    // The name is appended as it is, so the folder must already end in its separator; an empty
    // folder gives a relative path.
    EXPECT_EQ(scratchFilePathIn(""), "tovik_menu.$$$");
    EXPECT_EQ(scratchFilePathIn("/var/tmp/"), "/var/tmp/tovik_menu.$$$");
}

TEST(TempDirs, GetWindowsDirIsEmptyWithoutWindows)
{
#ifdef _WIN32
    EXPECT_FALSE(GetWindowsDir().empty());
#else
    EXPECT_EQ(GetWindowsDir(), "");
#endif
}

#ifdef _WIN32

TEST(TempDirs, TheSystemTempFolderHoldsTheScratchFile)
{
    const std::string temp = GetTempDir();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), '\\');
    EXPECT_EQ(ScratchFilePath(), nativeTempDir() + "tovik_menu.$$$");
    // The longer text goes first, so that remains of it would show behind "short".
    WriteScratchFile("[main]\r\ncaption=x\r\n");
    WriteScratchFile("short");
    EXPECT_EQ(test::readFile(ScratchFilePath()), "short");
    // This test writes to the real temp folder of the system, so it has to remove its file itself.
    std::filesystem::remove(std::filesystem::u8path(ScratchFilePath()));
}

#endif

#ifndef _WIN32

// The temp directory follows TMPDIR (and its relatives, which are cleared here).
class TempEnvironment : public ::testing::Test {
protected:
    // With these unset only TMPDIR can choose the folder; otherwise the rows that expect /tmp/
    // would depend on the machine running the test.
    test::ScopedEnvironment tmp { "TMP", std::nullopt };
    test::ScopedEnvironment temp { "TEMP", std::nullopt };
    test::ScopedEnvironment tempdir { "TEMPDIR", std::nullopt };
};

TEST_F(TempEnvironment, GetTempDirFollowsTmpdir)
{
    test::TemporaryFolder folder;
    const std::string plainFile = folder.file("plain");
    test::writeFile(plainFile, "x");
    const std::string cyrillic = folder.file("\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x8E"); // UTF-8 for "menu" in Russian
    std::filesystem::create_directory(cyrillic);

    struct Row {
        const char* title;
        std::optional<std::string> tmpdir;
        std::string tempDir; // menu text
        std::string scratchFile; // native
    };
    // Stands in both the menu text and the native column, so the rows count on this path having
    // the same bytes in both encodings.
    const std::string here = folder.path().string();
    const Row rows[] = {
        { "unset", std::nullopt, "/tmp/", "/tmp/tovik_menu.$$$" },
        { "empty", "", "/tmp/", "/tmp/tovik_menu.$$$" },
        { "a folder", here, here + "/", here + "/tovik_menu.$$$" },
        { "a folder with its separator", here + "/", here + "/", here + "/tovik_menu.$$$" },
        { "a plain file", plainFile, "/tmp/", "/tmp/tovik_menu.$$$" },
        { "a missing folder", folder.file("missing"), "/tmp/", "/tmp/tovik_menu.$$$" },
        { "a Cyrillic folder: menu text in Windows-1251, the path in UTF-8", cyrillic,
            here + "/\xEC\xE5\xED\xFE/", cyrillic + "/tovik_menu.$$$" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // Lives for one row only, so that each row sets TMPDIR afresh.
        test::ScopedEnvironment tmpdir("TMPDIR", row.tmpdir);
        EXPECT_EQ(GetTempDir(), row.tempDir);
        EXPECT_EQ(ScratchFilePath(), row.scratchFile);
    }
}

class ScratchFileInFolder : public TempEnvironment {
protected:
    // The order of these members matters: they are initialised as declared, and both tmpdir and
    // path are made from folder.
    test::TemporaryFolder folder;
    test::ScopedEnvironment tmpdir { "TMPDIR", folder.path().string() };
    const std::string path = folder.file("tovik_menu.$$$");

    std::string creationError()
    {
        // Turns the outcome into one string to compare. "no error" does not start with
        // expectedPrefix(), so a write that wrongly succeeds fails the prefix checks too.
        try {
            WriteScratchFile("menu text");
        } catch (const Exception& error) {
            return error.message();
        }
        return "no error";
    }
    std::string expectedPrefix() const { return "Cannot create file \"" + path + "\". "; }
};

TEST_F(ScratchFileInFolder, IsCreatedForItsOwnerOnly)
{
    // Stops before writing if the path is not inside the test's own folder.
    ASSERT_EQ(ScratchFilePath(), path);
    // With a umask of 0 the mode must come from the writer. Under 077, for example, a file created
    // with 0666 would also end up as 0600 and hide the difference.
    const mode_t old = ::umask(0);
    WriteScratchFile("[main]\r\n");
    ::umask(old);
    EXPECT_EQ(test::readFile(path), "[main]\r\n");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask drops the file type and keeps the permission bits along with setuid, setgid and
    // sticky.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(ScratchFileInFolder, NarrowsTheModeOfAnEarlierFileOfItsOwn)
{
    // The mode is then set explicitly to 0666, since the mode of a new file depends on the umask.
    // Creating with 0600 has no effect on a file that exists, so the writer must narrow it itself.
    test::writeFile(path, "old");
    ::chmod(path.c_str(), 0666);
    WriteScratchFile("new");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(test::readFile(path), "new");
}

TEST_F(ScratchFileInFolder, RefusesAFileOfAnotherUser)
{
    test::writeFile(path, "planted by someone else");
    // A group of -1 leaves the group unchanged. The test goes on only where the file could be
    // given away, usually as root, whom permission bits would not stop from writing; the refusal
    // must therefore come from a check of the owner.
    if (::chown(path.c_str(), ::geteuid() + 4242, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "giving a file away needs root";
    const std::string message = creationError();
    EXPECT_EQ(message, expectedPrefix() + "The file belongs to another user");
    // The owner must be checked before the file is emptied, or the old content would be lost
    // despite the error.
    EXPECT_EQ(test::readFile(path), "planted by someone else");
}

TEST_F(ScratchFileInFolder, ReplacesALongerContentWhole)
{
    WriteScratchFile(std::string(10000, 'x'));
    WriteScratchFile("short");
    EXPECT_EQ(test::readFile(path), "short");
    // Empty text must leave an empty regular file, not remove it.
    WriteScratchFile("");
    EXPECT_EQ(test::readFile(path), "");
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
}

TEST_F(ScratchFileInFolder, NeverWritesThroughASymbolicLink)
{
    const std::string victim = folder.file("victim");
    test::writeFile(victim, "precious");
    struct Row {
        const char* title;
        std::string target;
    };
    const Row rows[] = {
        { "a link to another's file", victim },
        { "a dangling link", folder.file("would-be-created") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // Removes the link itself and not its target, so the victim is still there for the check
        // after the loop.
        std::filesystem::remove(path);
        std::filesystem::create_symlink(row.target, path);
        const std::string message = creationError();
        // rfind with position 0 matches only at the start, so this asks whether the message begins
        // with the prefix.
        EXPECT_EQ(message.rfind(expectedPrefix(), 0), 0u) << message;
        EXPECT_NE(message.find("symbolic link"), std::string::npos) << message;
    }
    EXPECT_EQ(test::readFile(victim), "precious");
    EXPECT_FALSE(std::filesystem::exists(folder.file("would-be-created")));
}

TEST_F(ScratchFileInFolder, RefusesWhatIsNotAPlainFile)
{
    const std::string victim = folder.file("victim");
    test::writeFile(victim, "precious");
    struct Row {
        const char* title;
        // Puts the obstacle at the scratch path; the lambdas below capture nothing, so they
        // convert to this plain function pointer.
        void (*plant)(const std::string& path, const std::string& victim);
        // An empty reason is found in any text, so for those rows only the prefix and the length
        // check below count.
        const char* reason;
    };
    const Row rows[] = {
        { "a FIFO does not block the write", [](const std::string& p, const std::string&) { ::mkfifo(p.c_str(), 0666); },
            "" }, // no reader: the open itself fails (ENXIO)
        { "a second hard link to another file",
            [](const std::string& p, const std::string& v) { std::filesystem::create_hard_link(v, p); },
            "more than one link" },
        { "a folder", [](const std::string& p, const std::string&) { std::filesystem::create_directory(p); }, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        // Clears the obstacle of the row before. For the hard link this drops one of two names,
        // and the victim keeps its content.
        std::filesystem::remove_all(path);
        row.plant(path, victim);
        const std::string message = creationError();
        EXPECT_EQ(message.rfind(expectedPrefix(), 0), 0u) << message;
        EXPECT_NE(message.find(row.reason), std::string::npos) << message;
        // Some reason must follow the prefix, even where the row does not fix its wording.
        EXPECT_GT(message.size(), expectedPrefix().size());
    }
    EXPECT_EQ(test::readFile(victim), "precious");
}

TEST_F(ScratchFileInFolder, AnUnwritableFolderNamesThePathAndTheReason)
{
    test::ScopedEnvironment missing("TMPDIR", std::nullopt);
    const std::string inMissingFolder = folder.file("missing/tovik_menu.$$$");
    try {
        // Takes the path directly, without looking up the temp folder. The parent folder does not
        // exist and must not be created, so the system's text for ENOENT ends the message.
        writePrivateFile(inMissingFolder, "x");
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.message(), "Cannot create file \"" + inMissingFolder + "\". No such file or directory");
    }
}

#endif

}
}

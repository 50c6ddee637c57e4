/*
 * Runs copy, cut, rename, delete and folder commands, and lines that name a file, through the
 * script engine against a real temporary folder, then checks what is left on disk or what the
 * recording shell was asked to open. The fixture makes that folder current, so relative names in a
 * script and those given to readFile, writeFile and listing mean the same files. Scripts write
 * paths with backslashes, the checks with forward slashes. Error texts are compared whole, system
 * reason included, and cases that rest on POSIX behaviour are compiled out or skipped on Windows.
 */
#include "TestHost.h"

#include "core/Exception.h"
#include "script/FileCommands.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace autorun;
using namespace autorun::test;
namespace fs = std::filesystem;

class FileCommandsTest : public ScriptFixture {
protected:
    // Built before each test body and destroyed after it, so files of one test are not seen by the
    // next.
    TemporaryCurrentFolder folder;
};

TEST_F(FileCommandsTest, CopyOverwritesAndIgnoresAMissingSource)
{
    writeFile("a.txt", "new");
    writeFile("b.txt", "old content");
    // The old content is longer than the new: a copy that did not cut the file to length would
    // leave "new content".
    engine.script("copy_file(\"a.txt\",\"b.txt\")");
    EXPECT_EQ(readFile("b.txt"), "new");
    // A missing source raises nothing, and the listing below shows that no empty c.txt was made
    // for it.
    engine.script("copy_file(\"missing.txt\",\"c.txt\")");
    fs::create_directory("dir");
    engine.script("copy_file(\"dir\",\"d.txt\")"); // a directory is no file
    EXPECT_EQ(listing("."), "a.txt b.txt dir/");
}

TEST_F(FileCommandsTest, CopyTakesBackslashPaths)
{
    fs::create_directories("src/deep");
    fs::create_directory("dst");
    // The explicit length 4 is needed because the data starts with a zero byte, at which a plain C
    // string would end.
    writeFile("src/deep/f.bin", std::string("\0\1\2\xff", 4));
    engine.script("copy_file(\"src\\deep\\f.bin\",\"dst\\f.bin\")");
    EXPECT_EQ(readFile("dst/f.bin"), std::string("\0\1\2\xff", 4));
}

TEST_F(FileCommandsTest, CopyOntoItselfLeavesTheFileIntact)
{
    // The folder must exist for "sub\..\a.txt" to resolve.
    fs::create_directory("sub");
    writeFile("a.txt", "precious");
    fs::create_hard_link("a.txt", "hard.txt");
    const std::string absolute = (folder.path() / "a.txt").string();
    // Five spellings of one file. Comparing path texts would catch only the first, and even
    // resolved paths differ for hard.txt, which shares just the file's identity.
    std::vector<std::string> destinations { "a.txt", "sub\\..\\a.txt", "./a.txt", absolute, "hard.txt" };
    std::string names = "a.txt hard.txt sub/";
#ifndef _WIN32 // the Windows runtime makes no symbolic links
    fs::create_symlink(folder.path() / "a.txt", "link.txt");
    destinations.push_back("link.txt");
    names = "a.txt hard.txt link.txt sub/";
#endif
    for (const std::string& destination : destinations) {
        SCOPED_TRACE(destination);
        engine.script("copy_file(\"a.txt\",\"" + destination + "\")");
        EXPECT_EQ(readFile("a.txt"), "precious");
        // Cutting is the harsher case: deleting the source after a copy onto itself would remove
        // the name a.txt.
        engine.script("cut_file(\"a.txt\",\"" + destination + "\")");
        EXPECT_EQ(readFile("a.txt"), "precious");
    }
    EXPECT_EQ(listing("."), names);
}

TEST_F(FileCommandsTest, CopyOntoASymbolicLinkWritesItsTarget)
{
#ifdef _WIN32
    GTEST_SKIP() << "the Windows runtime makes no symbolic links";
#endif
    writeFile("a.txt", "new");
    writeFile("target.txt", "old");
    // The link's relative target is resolved from the folder the link stands in, here the current
    // one.
    fs::create_symlink("target.txt", "link.txt");
    engine.script("copy_file(\"a.txt\",\"link.txt\")");
    // Both checks are needed: replacing the link by a new regular file would also make link.txt
    // read "new", but target.txt would stay "old".
    EXPECT_TRUE(fs::is_symlink("link.txt"));
    EXPECT_EQ(readFile("target.txt"), "new");
}

TEST_F(FileCommandsTest, CutMovesOnlyAfterACompleteCopy)
{
    writeFile("a.txt", "moving");
    engine.script("cut_file(\"a.txt\",\"b.txt\")");
    EXPECT_EQ(listing("."), "b.txt");
    EXPECT_EQ(readFile("b.txt"), "moving");

    writeFile("c.txt", "stays");
    // The copy fails because the folder is missing, so the source must not be removed. The message
    // quotes the path as the script wrote it, backslash included.
    EXPECT_EQ(errorOf("cut_file(\"c.txt\",\"nofolder\\c.txt\")"),
        "Cannot create file \"nofolder\\c.txt\". No such file or directory");
    EXPECT_EQ(readFile("c.txt"), "stays");
}

TEST_F(FileCommandsTest, UnopenableDestinationRaisesCannotCreate)
{
    writeFile("a.txt", "x");
    fs::create_directory("dir");
    EXPECT_EQ(errorOf("copy_file(\"a.txt\",\"dir\")"), "Cannot create file \"dir\". Is a directory");
    EXPECT_EQ(errorOf("copy_file(\"a.txt\",\"none\\b.txt\")"),
        "Cannot create file \"none\\b.txt\". No such file or directory");
    // Neither failure may leave a partial or temporary file behind.
    EXPECT_EQ(listing("."), "a.txt dir/");
}

#ifndef _WIN32

TEST_F(FileCommandsTest, UnreadableSourceLeavesTheOldDestination)
{
    // Reading a process's memory at address 0 fails even for root.
    writeFile("b.txt", "old");
    // The file opens and only the read fails, so b.txt keeps its text only if it is not emptied
    // before the source has been read.
    EXPECT_EQ(errorOf("copy_file(\"/proc/self/mem\",\"b.txt\")"),
        "Cannot open file \"/proc/self/mem\". Input/output error");
    EXPECT_EQ(readFile("b.txt"), "old");
    EXPECT_EQ(listing("."), "b.txt");
}

TEST_F(FileCommandsTest, CopyFailingPartWayLeavesTheOldDestination)
{
    // 256 KiB is four times the 64 KiB limit set in the child, so some of the data can be written
    // before the failure.
    const std::string big(256 * 1024, 'x');
    writeFile("big.txt", big);
    writeFile("b.txt", "old");
    // The limit is set in a child because a lowered hard limit cannot be raised again without
    // privilege, and the parent needs to write the whole file later.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A size limit below the source's size makes the copy fail after its first writes.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { 64 * 1024, 64 * 1024 };
        setrlimit(RLIMIT_FSIZE, &limit);
        const std::string error = errorOf("copy_file(\"big.txt\",\"b.txt\")");
        // With SIGXFSZ ignored, a write past the limit returns an error instead of ending the
        // process, and that error gives the "File too large" text. _exit skips the exit handlers
        // copied from the parent, so the status is the child's whole report.
        _exit(error == "Cannot create file \"b.txt\". File too large" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code below has a meaning only if the child ended normally and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile("b.txt"), "old");
    EXPECT_EQ(listing("."), "b.txt big.txt");

    engine.script("cut_file(\"big.txt\",\"b.txt\")"); // without the limit it goes through
    EXPECT_EQ(readFile("b.txt"), big);
    EXPECT_EQ(listing("."), "b.txt");
}

#else

TEST_F(FileCommandsTest, UnreadableSourceLeavesTheOldDestination)
{
    GTEST_SKIP() << "a file that opens and then fails to read (/proc/self/mem) and a file size limit that "
                    "fails a write part-way (RLIMIT_FSIZE in a forked child) are POSIX's";
}

#endif

TEST_F(FileCommandsTest, CopyLetsWaitingEventsRunOnceBeforeItCopies)
{
    writeFile("a.txt", "new");
    writeFile("b.txt", "old");
    load("[main]\nrun1=copy_file(\"a.txt\",\"b.txt\")\nrun2=after=1\n[obj_1]\nrun1=tick=1\n");
    std::string seen;
    // The handler stands in the middle of the copy command: it sees b.txt before the copy and runs
    // another script on the same engine. That script has no copy line, so the handler is not
    // entered again.
    host.onEvents = [&] {
        seen = readFile("b.txt");
        engine.ScriptDoing("obj_1");
    };
    engine.ScriptDoing("main");
    EXPECT_EQ(seen, "old");
    EXPECT_EQ(readFile("b.txt"), "new");
    // tick stands before after: the nested script finished while run1 was still at work.
    EXPECT_EQ(variables(), "tick=1;after=1");
    EXPECT_EQ(std::count(host.trace.begin(), host.trace.end(), "events"), 1);
}

TEST_F(FileCommandsTest, OpeningAFileMakesItsFolderCurrent)
{
    fs::create_directory("docs");
    writeFile("docs/readme.txt", "r");
    writeFile("docs/second.txt", "s");
    engine.script("docs\\readme.txt");
    EXPECT_EQ(fs::current_path(), folder.path() / "docs");
    // execute hands its argument on as written, while the bare line after it is resolved to a full
    // path; the targets below show the difference.
    engine.script("execute(\"second.txt\")");
    engine.script("second.txt"); // found in the new current folder
    ASSERT_EQ(host.recordingShell.calls.size(), 3u);
    EXPECT_EQ(host.recordingShell.calls[0].target, (folder.path() / "docs" / "readme.txt").string());
    EXPECT_EQ(host.recordingShell.calls[1].target, "second.txt");
    EXPECT_EQ(host.recordingShell.calls[2].target, (folder.path() / "docs" / "second.txt").string());
    EXPECT_EQ(fs::current_path(), folder.path() / "docs");
}

TEST_F(FileCommandsTest, AFileNameWinsOverEveryCommand)
{
    // An equals sign is allowed in a file name, so the line is both a file and an assignment, and
    // the file must win.
    writeFile("x=1", "");
    engine.script("x=1");
    EXPECT_EQ(variables(), "");
    ASSERT_EQ(host.recordingShell.calls.size(), 1u);
    EXPECT_EQ(host.recordingShell.calls[0].target, (folder.path() / "x=1").string());
}

// The existence test asks the file system anew at every line: a file that appears between
// two lines is opened by the next line that names it, and one that goes is no longer opened.
TEST_F(FileCommandsTest, AFileThatAppearsIsFoundByTheNextLine)
{
    engine.script("i=6");
    EXPECT_EQ(variables(), "i=6");
    writeFile("i=7", "");
    engine.script("i=7");
    // The line opened the file instead of assigning, so i keeps its earlier 6.
    EXPECT_EQ(variables(), "i=6");
    ASSERT_EQ(host.recordingShell.calls.size(), 1u);
    EXPECT_EQ(host.recordingShell.calls[0].target, (folder.path() / "i=7").string());
    fs::remove("i=7");
    engine.script("i=7");
    EXPECT_EQ(variables(), "i=7");
    EXPECT_EQ(host.recordingShell.calls.size(), 1u);
}

// Names that no menu's file can have (Windows forbids these characters) are not asked
// about, even where this system could hold such a file: the line runs as what it says.
TEST_F(FileCommandsTest, ALineNoFileCanBeNamedRunsAsItsCommand)
{
    writeFile("loop:", "");
    writeFile("x<y", "");
    engine.script("loop:");
    // The comparison comes last because it leaves RunFlag false, and further lines would be
    // skipped. The false flag also shows that the line ran as a condition and did not open the
    // file "x<y".
    engine.script("if (x<y)");
    EXPECT_TRUE(host.recordingShell.calls.empty());
    EXPECT_FALSE(engine.RunFlag());
}

TEST_F(FileCommandsTest, FolderCommands)
{
    // One command makes all three levels; none of the parents exists yet.
    engine.script("create_dir(\"a\\b\\c\")");
    EXPECT_TRUE(fs::is_directory("a/b/c"));
    engine.script("create_dir(\"a\\b\\c\")"); // already there: nothing to do
    EXPECT_EQ(errorOf("create_dir(\"\")"), "Unable to create directory");

    writeFile("a/b/c/file", "f");
    engine.script("delete_dir(\"a\\b\\c\")"); // not empty: stays
    EXPECT_TRUE(fs::is_directory("a/b/c"));
    engine.script("delete_file(\"a\\b\\c\\file\")");
    engine.script("delete_dir(\"a\\b\\c\")");
    EXPECT_FALSE(fs::exists("a/b/c"));
    engine.script("delete_dir(\"missing\")");
    engine.script("delete_file(\"a\")"); // a folder is no file
    EXPECT_TRUE(fs::is_directory("a"));
}

TEST_F(FileCommandsTest, RenameMovesButNeverReplaces)
{
    fs::create_directory("sub");
    writeFile("one.txt", "1");
    writeFile("two.txt", "2");
    engine.script("rename_file(\"one.txt\",\"sub\\uno.txt\")");
    EXPECT_EQ(readFile("sub/uno.txt"), "1");
    // The destination exists, so the rename does nothing and raises nothing; both files keep their
    // text.
    engine.script("rename_file(\"two.txt\",\"sub\\uno.txt\")");
    EXPECT_EQ(readFile("sub/uno.txt"), "1");
    EXPECT_EQ(readFile("two.txt"), "2");
    engine.script("rename_file(\"none.txt\",\"x.txt\")");
    EXPECT_EQ(listing("."), "sub/ two.txt");
}

TEST_F(FileCommandsTest, CyrillicPathsReachTheFileSystemAsUtf8)
{
    // "папка\файл.txt" in Windows-1251.
    const std::string folderName = "\xEF\xE0\xEF\xEA\xE0";
    const std::string fileName = "\xF4\xE0\xE9\xEB.txt";
    engine.script("create_dir(\"" + folderName + "\")");
    writeFile("a.txt", "cyr");
    engine.script("copy_file(\"a.txt\",\"" + folderName + "\\" + fileName + "\")");
    // Scripts hold one byte for each Cyrillic letter, the file system two: EF becomes D0 BF, so
    // the five bytes of the folder name become ten.
    EXPECT_EQ(readFile(fs::path(u8"\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0") / u8"\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.txt"), "cyr");
}

// The real unpacked player previewing menu files of a folder, on Qt's offscreen platform.
#include "support/BuiltPrograms.h"
#include "support/Files.h"
#include "support/QtProcess.h"

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The result of a player that ended by itself.
struct Ended {
    // run overwrites this value whether or not the player ended in time, so a test sees -1 only if
    // it builds an Ended itself.
    int exitCode { -1 };
    std::string out;
    std::string err;
};

// GoogleTest constructs a new fixture for each test, so every test gets its own root and an empty
// disc below it. QTemporaryDir deletes the whole tree when the fixture is destroyed, including the
// folders the menus create. Those folders are the main evidence in these tests: a script line
// calls create_dir, and the test looks for the name on disk.
class PreviewProcessTest : public testing::Test {
protected:
    // A skip or a fatal failure here keeps the test body from running, so the tests may use player
    // without checking it. Nothing is checked for pack: a test that needs the packer looks for it
    // itself and skips without it.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        player = autorun::test::builtProgram("autorun-player");
        pack = autorun::test::builtProgram("autorun-pack");
        if (!fs::exists(player))
            GTEST_SKIP() << "autorun-player is not built";
        disc = fs::u8path(root.path().toStdString()) / "disc";
        fs::create_directories(disc);
    }

    void write(const fs::path& path, const std::string& bytes) { autorun::test::writeFile(path, bytes); }

    // Has to run before process.start, because QProcess takes its environment and working
    // directory at the start and a later change does not reach the running child. The name differs
    // only in case from SetUp, which GoogleTest calls by itself; this one is called by hand.
    void setUp(QProcess& process, const fs::path& workingDirectory)
    {
        process.setProcessEnvironment(autorun::test::headlessEnvironment(root.path()));
        // fromStdString decodes the path as UTF-8, so a directory name in other bytes would not
        // survive. The test with a Windows-1251 folder therefore passes the parent directory here
        // and enters the folder from a shell.
        process.setWorkingDirectory(QString::fromStdString(workingDirectory.string()));
    }

    static QStringList argumentList(const std::vector<std::string>& arguments)
    {
        QStringList list;
        for (const std::string& argument : arguments)
            list << QString::fromStdString(argument);
        return list;
    }

    // Runs the player until it ends by itself; one still running after 20 seconds is killed
    // and fails the test.
    Ended run(const std::string& program, const std::vector<std::string>& arguments, const fs::path& workingDirectory)
    {
        QProcess process;
        setUp(process, workingDirectory);
        process.start(QString::fromStdString(program), argumentList(arguments));
        Ended ended;
        // The result is also false when the program could not be started, so a missing or broken
        // executable fails the expectation below as well, not only a player that hangs.
        const bool finished = process.waitForFinished(20000);
        if (!finished) {
            process.kill();
            // Waits for the killed child to be gone, so that the exit code and output are
            // collected from a process that has ended.
            process.waitForFinished(5000);
        }
        // An ASSERT macro returns without a value and could not be used in a function that returns
        // Ended. The expectation records the failure and lets the caller still print what the
        // player wrote.
        EXPECT_TRUE(finished) << "the player did not end by itself";
        ended.exitCode = process.exitCode();
        ended.out = process.readAllStandardOutput().toStdString();
        ended.err = process.readAllStandardError().toStdString();
        return ended;
    }

    // The lines of `text` that begin with `prefix`.
    static std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix)
    {
        std::vector<std::string> lines;
        size_t start = 0;
        // For "a\nb" the first pass takes "a" and moves start to 2; the second finds no newline,
        // takes "b" up to the end and moves start to 4, which ends the loop. A text ending in a
        // newline therefore yields no extra empty line, and an empty text yields no lines at all.
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            if (line.starts_with(prefix))
                lines.push_back(line);
            start = end + 1;
        }
        return lines;
    }

    // A folder of menus written on Linux: UTF-8 menus and texts, with and without the
    // byte-order mark, a Windows-1251 text beside them, and a second menu whose file name
    // has a capital.
    void writeUtf8Menus()
    {
        // Each create_dir turns one decoded text into a folder name: the literal gives "Привет",
        // readme.text gives "Файл", legacy.text gives "Да" and form.caption gives "Просмотр". The
        // last line loads "about" in lower case although the file is About.ini, so the lookup has
        // to bridge the capital on a case-sensitive file system.
        write(disc / "menu1.ini",
            "[main]\ncaption=Просмотр\nobj_count=2\n"
            "run1=create_dir(\"Привет\")\n"
            "run2=create_dir(\"readme.text\")\n"
            "run3=create_dir(\"legacy.text\")\n"
            "run4=create_dir(\"form.caption\")\n"
            "run5=load_menu(\"about\")\n"
            "[obj_1]\ntype=memo\nname=readme\nfile_name=readme.txt\n"
            "[obj_2]\ntype=memo\nname=legacy\nfile_name=legacy.txt\n");
        // The three leading bytes are the UTF-8 byte-order mark. The tests expect a folder named
        // exactly "Файл", so the mark must not become part of the memo's text.
        write(disc / "readme.txt", "\xEF\xBB\xBFФайл");
        // These two bytes spell "Да" in Windows-1251 and are not valid UTF-8, since 0xE0 cannot
        // follow 0xC4 there. The file can thus be told apart from its UTF-8 neighbours.
        write(disc / "legacy.txt", "\xC4\xE0");
        // The close in this second menu is what ends the player. Without it run would wait its
        // full 20 seconds and fail, so reaching a normal exit also shows that load_menu worked.
        write(disc / "About.ini", "\xEF\xBB\xBF[main]\nrun6=create_dir(\"Об этом\")\nrun7=close\n");
    }

    QTemporaryDir root;
    fs::path disc;
    std::string player;
    std::string pack;
};

TEST_F(PreviewProcessTest, PlaysAFolderOfUtf8MenusAsThePackedPlayerWould)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool fromDisc; // started inside the folder
    };
    // Starting here, one level above the menus, shows that the player itself makes the menu folder
    // current: relative create_dir names must still land in disc.
    const fs::path outside = fs::u8path(root.path().toStdString());
    const Case cases[] = {
        { "--menu-dir", { "--menu-dir", disc.string() }, false },
        { "the folder's menu1.ini", { (disc / "menu1.ini").string() }, false },
        { "--menu", { "--menu", "menu1=" + (disc / "menu1.ini").string(), "--menu", (disc / "About.ini").string() }, true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Folders left by the previous row would satisfy the checks of this one, so each row
        // starts from an empty disc.
        fs::remove_all(disc);
        fs::create_directories(disc);
        writeUtf8Menus();
        const Ended ended = run(player, row.arguments, row.fromDisc ? disc : outside);
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
        // Leaving off the first letter matches both "Error" and "error".
        EXPECT_EQ(ended.err.find("rror"), std::string::npos) << ended.err;
        // Every name came through the code page intact: the menus, the memo texts and the
        // caption read as their author wrote them, and the folder was the current directory.
        for (const char* made : { "Привет", "Файл", "Да", "Просмотр", "Об этом" })
            EXPECT_TRUE(fs::is_directory(disc / fs::u8path(made))) << made;
    }
}

TEST_F(PreviewProcessTest, TheTraceShowsTheLinesOfARun)
{
    // The script sets v_n to 6*7, so the condition becomes 42=1 and the block up to $end_if$ is
    // skipped. run5 then puts the value into a folder name, and run7 names a menu that does not
    // exist. run8 has no line in the expected trace, because the run stops at load_menu.
    write(disc / "menu1.ini",
        "[main]\nrun1=v_n=calc(\"6*7\")\nrun2=if (v_n=1)\nrun3=create_dir(\"never\")\nrun4=$end_if$\n"
        "run5=create_dir(\"answer-v_n\")\nrun6=close\nrun7=load_menu(\"secnod\")\nrun8=never read\n");
    const Ended ended = run(player, { "--trace", "--menu-dir", disc.string() }, disc);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    // A line with "=>" shows the command after variables were replaced, while the line before it
    // shows the text as written. Skipped commands get a single line and no replacement.
    const std::vector<std::string> expected {
        "trace: menu1 [main] run1: v_n=calc(\"6*7\")",
        "trace: menu1 [main] run1 => v_n=42",
        "trace: menu1 [main] run2: if (v_n=1)",
        "trace: menu1 [main] run2 => if (42=1)",
        "trace: menu1 [main] run2 is false",
        "trace: menu1 [main] run3 skipped: create_dir(\"never\")",
        "trace: menu1 [main] run4 skipped: $end_if$",
        "trace: menu1 [main] run5: create_dir(\"answer-v_n\")",
        "trace: menu1 [main] run5 => create_dir(\"answer-42\")",
        // The program ends once the run is over, so the run goes on.
        "trace: menu1 [main] run6: close",
        "trace: menu1 [main] run6 => close",
        "trace: menu1 [main] run7: load_menu(\"secnod\")",
        "trace: menu1 [main] run7 => load_menu(\"secnod\")",
    };
    // Comparing the whole list makes a missing, additional or reordered trace line fail. Warnings
    // share the error stream with the trace, which is why each kind is picked out by its prefix.
    EXPECT_EQ(linesStartingWith(ended.err, "trace: "), expected) << ended.err;
    // The misspelt menu empties the window, as in a packed player, and the author is told.
    EXPECT_EQ(linesStartingWith(ended.err, "warning: "),
        (std::vector<std::string> { "warning: no menu \"secnod\" among the previewed menus: the window shows an "
                                    "empty menu, as a packed player does" }));
    EXPECT_TRUE(fs::is_directory(disc / "answer-42"));
    EXPECT_FALSE(fs::exists(disc / "never"));
}

// The author's shortcut: the packer checks the menus of its command line, then plays them
// on the player beside it, tracing, from the folder it was started in.
TEST_F(PreviewProcessTest, ThePackersRunPlaysItsMenusOnThePlayerBesideIt)
{
    if (!fs::exists(pack))
        GTEST_SKIP() << "autorun-pack is not built";
    writeUtf8Menus();
    // The menu names are relative, so they resolve only because the packer is started inside disc.
    const Ended ended = run(pack, { "--run", "--trace", "menu1.ini", "About.ini" }, disc);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    for (const char* made : { "Привет", "Файл", "Да", "Просмотр", "Об этом" })
        EXPECT_TRUE(fs::is_directory(disc / fs::u8path(made))) << made;
    const std::vector<std::string> traced = linesStartingWith(ended.err, "trace: ");
    ASSERT_FALSE(traced.empty()) << ended.err;
    // The first traced line must already come from menu1, so the packer puts none of its own lines
    // under the "trace: " prefix before it.
    EXPECT_EQ(traced.front(), "trace: menu1 [main] run1: create_dir(\"Привет\")");
    EXPECT_NE(ended.err.find("trace: about [main] run7: close"), std::string::npos) << ended.err;
}

TEST_F(PreviewProcessTest, ACommandLineItCannotPlayEndsWithAMessage)
{
    // disc holds a menu but deliberately no menu1.ini, which is what the "no menu1.ini in the
    // folder" and "no menu named menu1" rows depend on. The unencodable menu sits in its own
    // subfolder so that it does not disturb them.
    write(disc / "about.ini", "[main]\n");
    const fs::path other = disc / "other";
    fs::create_directories(other);
    // The expected position 2:9 follows from this text: "caption=" fills columns 1 to 8 of the
    // second line, so 日, which is U+65E5, stands in column 9.
    write(other / "menu1.ini", "[main]\ncaption=日本\n");
    // Nothing ever writes to this pipe, so a player that simply opened it for reading would block,
    // and one that read /dev/zero would never reach an end. Both must be refused by file type, or
    // run reports a timeout.
    ASSERT_EQ(::mkfifo((disc / "fifo.ini").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        { { "--menu-dir", (disc / "missing").string() }, "missing: no such folder" },
        { { (disc / "missing" / "menu1.ini").string() }, "missing: no such folder" },
        { { "--menu-dir", disc.string() }, "no menu1.ini in the folder" },
        { { "--menu", (disc / "about.ini").string() }, "no menu named menu1" },
        { { "--menu-dir" }, "--menu-dir needs a value" },
        { { "--colour" }, "unknown option \"--colour\"" },
        { { (disc / "about.txt").string() }, "is neither a menu file" },
        { { other.string() }, "menu1.ini:2:9: the character U+65E5 cannot be written in Windows-1251" },
        { { "--watch" }, "--watch needs a folder or menu files" },
        { { "--menu", "menu1=" + (disc / "fifo.ini").string() }, "It is not a regular file" },
        { { "--menu", "menu1=/dev/zero" }, "It is not a regular file" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.message);
        const Ended ended = run(player, row.arguments, disc);
        // Every refused command line shares exit code 2; the rows differ only in the message.
        EXPECT_EQ(ended.exitCode, 2);
        EXPECT_NE(ended.err.find("autorun-player: "), std::string::npos) << ended.err;
        EXPECT_NE(ended.err.find(row.message), std::string::npos) << ended.err;
    }
}

TEST_F(PreviewProcessTest, HelpListsEveryOption)
{
    const Ended ended = run(player, { "--help" }, disc);
    EXPECT_EQ(ended.exitCode, 0);
    // Help is looked for on standard output, while the refusals in the previous test are looked
    // for on the error stream.
    for (const char* option : { "--menu-dir DIR", "DIR/NAME.ini", "--menu NAME=FILE", "--watch", "--trace", "--help" })
        EXPECT_NE(ended.out.find(option), std::string::npos) << option;
}

TEST_F(PreviewProcessTest, APackedPlayerIgnoresItsCommandLine)
{
    if (!fs::exists(pack))
        GTEST_SKIP() << "autorun-pack is not built";
    // The name is not menu1.ini, so the folder has no such file while packing; the packer's
    // argument gives the content the name menu1 instead.
    write(disc / "packed.ini", "[main]\nrun1=create_dir(\"from-package\")\nrun2=close\n");
    QProcess packer;
    // The packer gets neither the headless environment nor a working directory from setUp, so
    // every path handed to it is built from the absolute disc.
    packer.start(QString::fromStdString(pack),
        { "-o", QString::fromStdString((disc / "autorun").string()), "--player", QString::fromStdString(player),
            QString::fromStdString("menu1=" + (disc / "packed.ini").string()) });
    ASSERT_TRUE(packer.waitForFinished(30000));
    ASSERT_EQ(packer.exitCode(), 0) << packer.readAllStandardError().toStdString();
    // Written only after packing, so its content cannot be in the package. A from-folder directory
    // could appear only if the packed player obeyed --menu-dir.
    write(disc / "menu1.ini", "[main]\nrun1=create_dir(\"from-folder\")\nrun2=close\n");
    // Each option would leave its own sign if it were obeyed: trace lines on the error stream, the
    // usage text on standard output, or the from-folder directory. The checks below look for all
    // three.
    const Ended ended = run((disc / "autorun").string(), { "--trace", "--help", "--menu-dir", disc.string() }, disc);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    EXPECT_TRUE(fs::is_directory(disc / "from-package"));
    EXPECT_FALSE(fs::exists(disc / "from-folder"));
    EXPECT_EQ(ended.err.find("trace: "), std::string::npos);
    EXPECT_EQ(ended.out.find("Usage"), std::string::npos);
}

// Polls the file system until `path` exists or 20 seconds pass.
bool appears(const fs::path& path)
{
    // Only the sleeps are counted, 1000 of them at 20 ms, so the real limit is slightly longer
    // than 20 seconds. The check after the loop covers a path that shows up during the last sleep.
    for (int waited = 0; waited < 20000; waited += 20) {
        if (fs::exists(path))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return fs::exists(path);
}

TEST_F(PreviewProcessTest, WatchStartsTheMenusAgainWhenAMenuFileChanges)
{
    // No close here, since a watching player has to stay alive for the later changes. For the same
    // reason the test drives its own QProcess instead of run, which expects the program to end.
    write(disc / "menu1.ini", "[main]\nrun1=create_dir(\"first\")\n");
    write(disc / "logo.txt", "one");
    QProcess process;
    setUp(process, disc);
    process.start(QString::fromStdString(player), argumentList({ "--watch", "--menu-dir", disc.string() }));
    ASSERT_TRUE(process.waitForStarted(10000));
    // Waiting for this folder proves the first run has happened before the menu is rewritten;
    // otherwise the player might read the new text at its first start and never have a change to
    // report.
    EXPECT_TRUE(appears(disc / "first"));

    write(disc / "menu1.ini", "[main]\nrun1=create_dir(\"second\")\nrun2=v_a=1\n");
    EXPECT_TRUE(appears(disc / "second"));
    // A file the folder already held counts too: the menu reads its media afresh.
    fs::remove(disc / "second");
    // The menu still says create_dir("second"), and that folder was just removed, so its return
    // can only come from a new run set off by this file.
    write(disc / "logo.txt", "two, longer");
    EXPECT_TRUE(appears(disc / "second"));

    process.kill();
    process.waitForFinished(10000);
    const std::string err = process.readAllStandardError().toStdString();
    // Exactly two restarts are allowed, one for menu1.ini and one for logo.txt. The folders the
    // script makes, and the removal of one by the test, must not add a third.
    EXPECT_EQ(linesStartingWith(err, "autorun-player: a file changed").size(), 2u) << err;
}

// A folder whose name is Windows-1251 bytes (no UTF-8), a start script that copies a file
// and a trace written into the folder itself: the preview plays, restarts at every change
// of the menu and at none of its own writing, and lives on.
TEST_F(PreviewProcessTest, WatchLivesThroughRestartsOfAStartScriptThatCopies)
{
    // Built from a plain string rather than u8path, so the four bytes reach the file system
    // unchanged. They are the same bytes the shell command writes in octal: C4 is 304, E8 is 350,
    // F1 is 361 and EA is 352.
    const fs::path folder = fs::path(root.path().toStdString()) / std::string("\xC4\xE8\xF1\xEA"); // "Диск"
    fs::create_directories(folder);
    write(folder / "a.txt", "the text to copy");
    write(folder / "menu1.ini", "[main]\nrun1=copy_file(\"a.txt\",\"b.txt\")\nrun2=create_dir(\"first\")\n");
    QProcess process;
    // The shell starts in the parent and changes into the folder, where its redirection creates
    // trace.log. The argument after the command string arrives as $0, and exec replaces the shell
    // with the player, so the state and kill calls below act on the player itself.
    setUp(process, folder.parent_path());
    // The name goes through the shell as bytes: Qt's arguments are text.
    process.start("/bin/sh", { "-c", "cd \"$(printf '\\304\\350\\361\\352')\" && exec \"$0\" --watch --trace menu1.ini 2>trace.log",
                                  QString::fromStdString(player) });
    ASSERT_TRUE(process.waitForStarted(10000));
    EXPECT_TRUE(appears(folder / "first"));
    write(folder / "menu1.ini", "[main]\nrun1=copy_file(\"a.txt\",\"b.txt\")\nrun2=create_dir(\"second\")\n");
    EXPECT_TRUE(appears(folder / "second"));
    write(folder / "menu1.ini", "[main]\nrun1=copy_file(\"a.txt\",\"b.txt\")\nrun2=create_dir(\"third\")\n");
    EXPECT_TRUE(appears(folder / "third"));
    // Has to be asked before the kill. The folder "third" shows that the last restart ran its
    // script, and this shows that the process outlived it.
    EXPECT_EQ(process.state(), QProcess::Running) << "the preview ended at a restart";
    process.kill();
    process.waitForFinished(10000);
    // The error stream was redirected into this file, so reading it from QProcess would give
    // nothing.
    const std::string trace = autorun::test::readFile((folder / "trace.log").string());
    // Two changes of the menu give two restarts. The copied b.txt, the new folders and the growing
    // trace.log all lie in the watched folder and must cause none.
    EXPECT_EQ(linesStartingWith(trace, "autorun-player: a file changed").size(), 2u) << trace;
}

TEST_F(PreviewProcessTest, TheTraceCanBeNarrowedToObjectsAndFoldsRepeats)
{
    write(disc / "menu1.ini",
        "[main]\nobj_count=3\nrun1=script(\"btn_go\")\nrun2=script(\"other\")\nrun3=script(\"btn_go\")\n"
        "run4=script(\"btn_end\")\nrun5=close\n"
        "[obj_1]\ntype=label\nname=btn_go\nrun1=v_count=1\n"
        "[obj_2]\ntype=label\nname=other\nrun1=v_other=2\n"
        "[obj_3]\ntype=label\nname=btn_end\nrun1=if (1=1)\nrun2=$end_if$\n");
    // The pattern is in capitals while the objects are named btn_go and btn_end, so matching must
    // ignore case. Neither the [main] lines nor those of the object named other may appear.
    const Ended ended = run(player, { "--trace=BTN_*", "--menu-dir", disc.string() }, disc);
    EXPECT_EQ(ended.exitCode, 0) << ended.err;
    // btn_go runs twice with two lines each, so the second run is folded into the note of 2 lines.
    // The note stands before the first line of btn_end, which keeps the order of the run readable.
    EXPECT_EQ(linesStartingWith(ended.err, "trace: "), (std::vector<std::string> {
        "trace: menu1 [obj_1] run1: v_count=1",
        "trace: menu1 [obj_1] run1 => v_count=1",
        // The second run of btn_go writes what the first wrote.
        "trace: (2 lines seen before, left out)",
        "trace: menu1 [obj_3] run1: if (1=1)",
        "trace: menu1 [obj_3] run1 => if (1=1)",
        "trace: menu1 [obj_3] run1 is true",
        "trace: menu1 [obj_3] run2: $end_if$",
    })) << ended.err;
}

// The watch runs autorun-pack's checks at every start and says what is new and what went.
TEST_F(PreviewProcessTest, WatchChecksTheMenusAgainAtEveryStart)
{
    if (!fs::exists(pack))
        GTEST_SKIP() << "autorun-pack is not built";
    write(disc / "menu1.ini", "[main]\ncaptoin=One\nrun1=create_dir(\"first\")\n");
    QProcess process;
    setUp(process, disc);
    process.start(QString::fromStdString(player), argumentList({ "--watch", "--menu-dir", disc.string() }));
    ASSERT_TRUE(process.waitForStarted(10000));
    EXPECT_TRUE(appears(disc / "first"));
    write(disc / "menu1.ini", "[main]\ncaption=One\nrun1=create_dir(\"second\")\nrun2=Close\n");
    EXPECT_TRUE(appears(disc / "second"));
    process.kill();
    process.waitForFinished(10000);
    const std::string err = process.readAllStandardError().toStdString();
    // The prefix has the file name right after the program name, so the "fixed:" line does not
    // match it. A count of one therefore means the first start reported the warning and the
    // restart did not repeat it.
    EXPECT_EQ(linesStartingWith(err, "autorun-player: menu1.ini:2: warning: [main] captoin").size(), 1u) << err;
    EXPECT_EQ(linesStartingWith(err, "autorun-player: fixed: menu1.ini:2: warning: [main] captoin").size(), 1u) << err;
    EXPECT_EQ(linesStartingWith(err, "autorun-player: new: menu1.ini:4: warning: [main] run2=Close").size(), 1u) << err;
}

}

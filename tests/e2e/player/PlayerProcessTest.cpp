// The real player, packed with the real packer, started in a temporary folder on Qt's
// offscreen platform.
#include "support/BuiltPrograms.h"
#include "support/ColourKeyMenu.h"
#include "support/Files.h"
#include "support/MenuCases.h"
#include "support/QtProcess.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "support/PathKinds.h"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

class PlayerProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        player = autorun::test::builtProgram("autorun-player");
        pack = autorun::test::builtProgram("autorun-pack");
        if (!std::filesystem::exists(player) || !std::filesystem::exists(pack))
            GTEST_SKIP() << "autorun-player or autorun-pack is not built";
        // The players' own temp folder, which must be empty again once they have ended; Qt's
        // runtime folder goes elsewhere.
        std::filesystem::create_directory(path("tmp"));
        std::filesystem::create_directory(path("runtime"));
        std::filesystem::permissions(path("runtime"), std::filesystem::perms::owner_all);
    }

    std::string path(const std::string& name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }

    void writeFile(const std::string& name, const std::string& text) { autorun::test::writeFile(path(name), text); }

    // Packs the menus onto a copy of the player named `output`.
    void packMenus(const std::vector<std::pair<std::string, std::string>>& menus, const std::string& output = "autorun")
    {
        QProcess packer;
        startPacking(packer, menus, output, ".");
        ASSERT_TRUE(packer.waitForFinished(30000));
        ASSERT_EQ(packer.exitCode(), 0) << packer.readAllStandardError().toStdString();
    }

    // Starts packing as packMenus does, with the menus' files written in `menuFolder`, so
    // that packers can run side by side.
    void startPacking(QProcess& packer, const std::vector<std::pair<std::string, std::string>>& menus,
        const std::string& output, const std::string& menuFolder)
    {
        QStringList arguments { "-o", QString::fromStdString(path(output)), "--player", QString::fromStdString(player) };
        for (const auto& [name, text] : menus) {
            const std::string file = menuFolder + "/" + name + ".ini";
            writeFile(file, text);
            arguments << QString::fromStdString(name + "=" + path(file));
        }
        packer.start(QString::fromStdString(pack), arguments);
    }

    // Starts the packed player `executable` with the folder `workingDirectory` (relative to the
    // test's folder) as its current directory and tmp/ as its temp folder; `prefix` (a program
    // and its arguments) runs it as another user.
    void startPlayer(QProcess& process, const std::string& executable = "autorun",
        const std::string& workingDirectory = ".", const QStringList& prefix = {},
        const std::map<QString, QString>& variables = {})
    {
        QProcessEnvironment environment = autorun::test::headlessEnvironment(QString::fromStdString(path("tmp")));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(path("runtime")));
        for (const auto& [name, value] : variables)
            environment.insert(name, value);
        process.setProcessEnvironment(environment);
        // The ending signals as a desktop starts a program with, whatever the test runner was
        // started with (a shell without job control ignores SIGINT in background jobs).
        process.setChildProcessModifier([] {
            for (const int signalNumber : { SIGTERM, SIGINT, SIGHUP })
                ::signal(signalNumber, SIG_DFL);
        });
        process.setWorkingDirectory(QString::fromStdString(path(workingDirectory)));
        QStringList arguments = prefix;
        arguments << QString::fromStdString(path(executable));
        process.start(arguments.takeFirst(), arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // What the players left in their temp folder.
    std::vector<std::string> tempEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path("tmp")))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // The scratch file of the one running player: in a folder of its own in the temp folder.
    std::string scratchFile() const
    {
        const std::vector<std::string> names = tempEntries();
        EXPECT_EQ(names.size(), 1u);
        if (names.size() != 1)
            return {};
        EXPECT_TRUE(names.front().starts_with("autorun-player.")) << names.front();
        const std::string folderPath = path("tmp/" + names.front());
        const auto permissions = std::filesystem::status(folderPath).permissions() & std::filesystem::perms::all;
        EXPECT_EQ(permissions, std::filesystem::perms::owner_all);
        return folderPath + "/tovik_menu.$$$";
    }

    // Waits until the player's start script has made the folder `name`.
    bool waitForFolder(QProcess& process, const std::string& name)
    {
        for (int waited = 0; waited < 20000; waited += 20) {
            if (std::filesystem::is_directory(path(name)))
                return true;
            if (process.waitForFinished(20))
                return false;
        }
        return false;
    }

    QTemporaryDir folder;
    std::string player;
    std::string pack;
};

TEST_F(PlayerProcessTest, APackedMenuComesUpAndStaysUntilEnded)
{
    packMenus({ { "menu1", "[main]\ncaption=Packed\nrun1=create_dir(\"up\")\nobj_count=2\n[obj_1]\ntype=label\nname=hello\ncaption=Привет\n"
                           "[obj_2]\ntype=button\nname=go\nw=80\nh=24\ncaption=Go\nrun1=close\n" },
        { "about", "[main]\ncaption=About\n" } });
    QProcess process;
    startPlayer(process);
    // The start script has run however loaded the machine is; after it the player is still
    // running: the window is up and the event loop waits for the user.
    ASSERT_TRUE(waitForFolder(process, "up"));
    EXPECT_FALSE(process.waitForFinished(1500));
    EXPECT_EQ(process.state(), QProcess::Running);
    // The start-up left the menu's text in the scratch file of its own folder in the temp
    // folder, in the package's code page.
    QFile scratch(QString::fromStdString(scratchFile()));
    ASSERT_TRUE(scratch.open(QIODevice::ReadOnly));
    const QByteArray text = scratch.readAll();
    EXPECT_TRUE(text.contains("caption=Packed"));
    EXPECT_TRUE(text.contains("caption=\xCF\xF0\xE8\xE2\xE5\xF2"));
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_TRUE(process.readAllStandardError().indexOf("rror") < 0);
    EXPECT_TRUE(tempEntries().empty());
}

// Without a display the packed player says so in words and ends, instead of Qt's abort.
TEST_F(PlayerProcessTest, WithoutADisplayThePlayerSaysSo)
{
    packMenus({ { "menu1", "[main]\r\ncaption=Nowhere\r\n" } });
    for (const char* display : { "", ":59998" }) {
        SCOPED_TRACE(display);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
            environment.remove(name);
        if (*display)
            environment.insert("DISPLAY", display);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.start(folder.filePath("autorun"), {});
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 1);
        const std::string errors = process.readAllStandardError().toStdString();
        EXPECT_NE(errors.find("autorun-player: there is no display to show the menu on"), std::string::npos) << errors;
    }
}

TEST_F(PlayerProcessTest, APlayerWithoutAPackageShowsTheEmptyDefaultMenu)
{
    std::filesystem::copy_file(player, path("autorun"));
    QProcess process;
    startPlayer(process);
    EXPECT_FALSE(process.waitForFinished(1000));
    EXPECT_EQ(process.state(), QProcess::Running);
    process.kill();
    EXPECT_TRUE(process.waitForFinished(10000));
}

// Runs the packed player until it ends by itself with `exitCode`; a player that is still
// running after 20 seconds is killed and fails the test.
void expectEndsByItself(QProcess& process, int exitCode = 0)
{
    const bool finished = process.waitForFinished(20000);
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    ASSERT_TRUE(finished) << "the player did not end by itself";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), exitCode) << process.readAllStandardError().toStdString();
}

// The menu cases both players share, all started at once: each in a folder of its own, the
// player ends by itself with the case's exit code and leaves the case's files, and its
// scratch folder goes.
TEST_F(PlayerProcessTest, TheSharedMenuCasesLeaveTheirFiles)
{
    const std::vector<autorun::test::MenuCase>& cases = autorun::test::menuCases();
    std::vector<std::unique_ptr<QProcess>> packers;
    for (const autorun::test::MenuCase& row : cases) {
        const std::string caseFolder = "case-" + row.name;
        std::filesystem::create_directory(path(caseFolder));
        for (const auto& [name, bytes] : row.files)
            writeFile(caseFolder + "/" + name, bytes);
        packers.push_back(std::make_unique<QProcess>());
        startPacking(*packers.back(), row.menus, caseFolder + "/autorun", caseFolder);
    }
    std::vector<std::unique_ptr<QProcess>> players;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(packers[i]->waitForFinished(30000));
        ASSERT_EQ(packers[i]->exitCode(), 0) << packers[i]->readAllStandardError().toStdString();
        players.push_back(std::make_unique<QProcess>());
        startPlayer(*players.back(), "case-" + cases[i].name + "/autorun", "case-" + cases[i].name);
    }
    ASSERT_EQ(players.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const autorun::test::MenuCase& row = cases[i];
        SCOPED_TRACE(row.name);
        expectEndsByItself(*players[i], row.exitCode);
        if (HasFatalFailure())
            return;
        const std::string caseFolder = "case-" + row.name;
        for (const autorun::test::ExpectedPath& expected : row.expected) {
            const std::string file = path(caseFolder + "/" + expected.path);
            EXPECT_EQ(std::filesystem::exists(file), expected.exists) << expected.path;
            if (expected.content) {
                EXPECT_EQ(autorun::test::readFile(file), *expected.content) << expected.path;
            }
        }
    }
    // "close" is not the window's close, yet each player's scratch folder goes with it too.
    EXPECT_TRUE(tempEntries().empty());
}

// fileexists and direxists of the running player hold the one rule of the file commands: a
// regular file through any links, a folder; a FIFO, a device or a dangling link is neither.
TEST_F(PlayerProcessTest, FileexistsAndDirexistsTellEveryKindOfPath)
{
    const std::vector<autorun::test::PathKindRow> rows = autorun::test::makePathKinds(folder.path().toStdString());
    std::string script = "[main]\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string& name = rows[i].name;
        script += "run" + std::to_string(i + 1) + "=create_dir(\"seen\\" + std::to_string(i) + "-fileexists(\"" + name
            + "\")-direxists(\"" + name + "\")\")\n";
    }
    script += "run" + std::to_string(rows.size() + 1) + "=close\n";
    packMenus({ { "menu1", script } });
    QProcess process;
    startPlayer(process);
    expectEndsByItself(process);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string seen = "seen/" + std::to_string(i) + "-" + (rows[i].isFile ? "true" : "false") + "-"
            + (rows[i].isFolder ? "true" : "false");
        EXPECT_TRUE(std::filesystem::is_directory(path(seen))) << rows[i].name << ": no " << seen;
    }
}

TEST_F(PlayerProcessTest, ALoadMenuInTheStartScriptGoesOnInTheSecondMenu)
{
    packMenus({ { "menu1", "[main]\nrun1=load_menu(\"second\")\nrun2=create_dir(\"from-first\")\n" },
        { "second",
            "[main]\nrun1=never\nrun2=create_dir(\"from-second\")\nrun3=x=calc(\"6*7\")\n"
            "run4=create_dir(\"answer-x\")\n" } });
    QProcess process;
    startPlayer(process);
    ASSERT_TRUE(waitForFolder(process, "answer-42"));
    EXPECT_FALSE(std::filesystem::exists(path("from-first")));
    EXPECT_TRUE(std::filesystem::is_directory(path("from-second")));
    // The second menu's text is what the scratch file holds now.
    EXPECT_NE(autorun::test::readFile(scratchFile()).find("from-second"), std::string::npos);
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(10000));
}

// A player that stays up is ended by a signal; one whose start script says "close" ends by
// itself. Either way its scratch folder is gone and the temp folder is as it was.
TEST_F(PlayerProcessTest, EveryWayOfEndingRemovesThePlayersScratchFolder)
{
    struct Case {
        const char* label;
        int signalNumber; // 0: the menu closes itself
    };
    const Case cases[] = {
        { "SIGTERM", SIGTERM },
        { "SIGINT", SIGINT },
        { "SIGHUP", SIGHUP },
        { "close", 0 },
    };
    packMenus({ { "menu1", "[main]\nrun1=create_dir(\"up\")\n" } }, "stays");
    packMenus({ { "menu1", "[main]\nrun1=create_dir(\"up\")\nrun2=close\n" } }, "closes");
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        std::filesystem::remove(path("up"));
        QProcess process;
        startPlayer(process, row.signalNumber ? "stays" : "closes");
        if (row.signalNumber) {
            ASSERT_TRUE(waitForFolder(process, "up"));
            EXPECT_TRUE(std::filesystem::is_regular_file(scratchFile()));
            ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), row.signalNumber), 0);
            ASSERT_TRUE(process.waitForFinished(10000));
            EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        } else {
            expectEndsByItself(process);
            EXPECT_TRUE(std::filesystem::is_directory(path("up")));
        }
        EXPECT_TRUE(tempEntries().empty());
    }
}

// A menu with MIDI background music closes while the synthesizer still loads its soundfont
// and while the music plays: the player leaves without waiting for the sound, yet what the
// program does at its end still happens. The file the script wrote is whole, the scratch
// folder is gone, and the exit code is the program's (a leak-checking build's report would
// change it).
TEST_F(PlayerProcessTest, ClosingWithTheMusicLoadingOrPlayingStillEndsProperly)
{
    std::filesystem::copy_file(std::filesystem::path(AUTORUN_TEST_SOURCE_DIR) / "demo" / "media" / "music.mid",
        path("music.mid"));
    std::string written(1 << 20, '\0');
    std::mt19937 random(18);
    for (char& byte : written)
        byte = static_cast<char>(random());
    writeFile("source.bin", written);
    const std::string script = "run1=copy_file(\"source.bin\",\"written.bin\")\nrun2=close\n";
    struct Case {
        const char* label;
        std::string menu;
    };
    const Case cases[] = {
        { "from the start script, the music loading", "[main]\nmusic=music.mid\n" + script },
        { "from a timer, the music playing",
            "[main]\nmusic=music.mid\nobj_count=1\n[obj_1]\ntype=timer\nname=closer\ninterval=1500\n" + script },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        std::filesystem::remove(path("written.bin"));
        packMenus({ { "menu1", row.menu } });
        QProcess process;
        startPlayer(process);
        expectEndsByItself(process);
        EXPECT_EQ(autorun::test::readFile(path("written.bin")), written);
        EXPECT_TRUE(tempEntries().empty());
    }
}

// `$temp$` names the temp folder itself, not the player's own folder in it.
TEST_F(PlayerProcessTest, TheTempPlaceholderStillNamesTheTempFolder)
{
    packMenus({ { "menu1", "[main]\nrun1=create_dir(\"$temp$from-menu\")\nrun2=close\n" } });
    QProcess process;
    startPlayer(process);
    expectEndsByItself(process);
    EXPECT_EQ(tempEntries(), std::vector<std::string> { "from-menu" });
}

// Twenty times two players start at the same moment with one temp folder: two menus, or one
// menu twice (a double click that went twice). Each shows its own menu, which says so by the
// folder its start script makes in its own current directory.
TEST_F(PlayerProcessTest, PlayersStartedTogetherEachShowTheirOwnMenu)
{
    for (const std::string side : { "left", "right" })
        packMenus({ { "menu1", "[main]\nrun1=create_dir(\"menu-" + side + "\")\nrun2=close\n" } }, side);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string second = round % 2 == 0 ? "right" : "left";
        const std::string firstFolder = "l" + std::to_string(round);
        const std::string secondFolder = "r" + std::to_string(round);
        std::filesystem::create_directory(path(firstFolder));
        std::filesystem::create_directory(path(secondFolder));
        QProcess first;
        QProcess other;
        startPlayer(first, "left", firstFolder);
        startPlayer(other, second, secondFolder);
        expectEndsByItself(first);
        expectEndsByItself(other);
        EXPECT_TRUE(std::filesystem::is_directory(path(firstFolder + "/menu-left")));
        EXPECT_TRUE(std::filesystem::is_directory(path(secondFolder + "/menu-" + second)));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path(firstFolder)), {}), 1);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path(secondFolder)), {}), 1);
    }
    EXPECT_TRUE(tempEntries().empty());
}

// A scratch file that another user's player left at the file's usual path in the temp folder,
// and that user's player running at the same time, do not stop or change this user's menu.
TEST_F(PlayerProcessTest, AnotherUsersLeftoverAndPlayerDoNotStopTheMenu)
{
    constexpr uid_t nobody = 65534;
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving files to another user and running as one needs root";
    packMenus({ { "menu1", "[main]\nrun1=create_dir(\"shown-mine\")\nrun2=close\n" } }, "mine");
    packMenus({ { "menu1", "[main]\nrun1=create_dir(\"shown-theirs\")\nrun2=close\n" } }, "theirs");
    const std::string planted = "[main]\r\nrun1=create_dir(\"planted\")\r\n";
    writeFile("tmp/tovik_menu.$$$", planted);
    ASSERT_EQ(::chown(path("tmp/tovik_menu.$$$").c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(path("tmp/tovik_menu.$$$").c_str(), 0600), 0);
    // The temp folder as /tmp is: everyone's, sticky.
    ASSERT_EQ(::chmod(path("tmp").c_str(), 01777), 0);
    ASSERT_EQ(::chmod(folder.path().toUtf8().constData(), 0755), 0);
    for (const std::string name : { "a", "b", "runtime-nobody" })
        std::filesystem::create_directory(path(name));
    ASSERT_EQ(::chmod(path("a").c_str(), 0777), 0);
    ASSERT_EQ(::chown(path("runtime-nobody").c_str(), nobody, nobody), 0);
    ASSERT_EQ(::chmod(path("runtime-nobody").c_str(), 0700), 0);
    const bool otherUserRuns = std::filesystem::exists("/usr/bin/setpriv");

    QProcess theirs;
    if (otherUserRuns)
        startPlayer(theirs, "theirs", "a", { "/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups" },
            { { "XDG_RUNTIME_DIR", QString::fromStdString(path("runtime-nobody")) }, { "HOME", "/nonexistent" } });
    QProcess mine;
    startPlayer(mine, "mine", "b");
    expectEndsByItself(mine);
    EXPECT_TRUE(std::filesystem::is_directory(path("b/shown-mine")));
    if (otherUserRuns) {
        expectEndsByItself(theirs);
        EXPECT_TRUE(std::filesystem::is_directory(path("a/shown-theirs")));
        struct stat made {};
        ASSERT_EQ(::stat(path("a/shown-theirs").c_str(), &made), 0);
        EXPECT_EQ(made.st_uid, nobody);
    } else {
        std::printf("setpriv is missing: no player ran as another user\n");
    }
    for (const char* stray : { "a/planted", "b/planted", "a/shown-mine", "b/shown-theirs" })
        EXPECT_FALSE(std::filesystem::exists(path(stray))) << stray;
    // The leftover is untouched, and it is all that is left in the temp folder.
    EXPECT_EQ(autorun::test::readFile(path("tmp/tovik_menu.$$$")), planted);
    struct stat status {};
    ASSERT_EQ(::stat(path("tmp/tovik_menu.$$$").c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, nobody);
    EXPECT_EQ(tempEntries(), std::vector<std::string> { "tovik_menu.$$$" });
}

// `execute("name")` with a name that is no file in the current folder starts the program of
// that name on PATH, as the system's shell would; here a harmless one written by the test.
TEST_F(PlayerProcessTest, ExecuteStartsAProgramFoundOnPath)
{
    std::filesystem::create_directory(path("bin"));
    writeFile("bin/autorun-probe", "#!/bin/sh\necho started > probe-ran.txt\nmkdir probe-ran\n");
    std::filesystem::permissions(path("bin/autorun-probe"), std::filesystem::perms::owner_all);
    packMenus({ { "menu1", "[main]\nrun1=execute(\"autorun-probe\")\n" } });
    QProcess process;
    startPlayer(process, "autorun", ".", {},
        { { "PATH", QString::fromStdString(path("bin")) + ":" + qEnvironmentVariable("PATH") } });
    ASSERT_TRUE(waitForFolder(process, "probe-ran"));
    EXPECT_EQ(autorun::test::readFile(path("probe-ran.txt")), "started\n");
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(10000));
}

// An X server of the test's own. Its display is drawn at random far above the low numbers:
// the first free number that -displayfd alone picks can be one whose lock file another
// server's run has lost, and the new server then takes over that one's socket.
class XServer {
public:
    XServer()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            return;
        std::random_device seed;
        for (int attempt = 0; attempt < 5 && m_display.isEmpty(); ++attempt) {
            const QString wanted = ":" + QString::number(1000 + seed() % 30000);
            m_server.start("Xvfb", { wanted, "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "800x600x24" });
            if (!m_server.waitForStarted(10000))
                continue;
            while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) { }
            const QByteArray number = m_server.readLine().trimmed();
            if (!number.isEmpty()) {
                m_display = ":" + QString::fromLatin1(number);
                break;
            }
            // That display is taken: the server ends; draw another.
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }
    ~XServer()
    {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const QString& display() const { return m_display; }

    // Runs an X client to its end; its standard output.
    QString run(const QString& program, const QStringList& arguments) const
    {
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_display);
        client.setProcessEnvironment(environment);
        client.start(program, arguments);
        client.waitForFinished(10000);
        return QString::fromUtf8(client.readAllStandardOutput());
    }

    // The shown windows of a process.
    QStringList windowsOf(const QProcess& process) const
    {
        return run("xdotool", { "search", "--onlyvisible", "--pid", QString::number(process.processId()) })
            .split('\n', Qt::SkipEmptyParts);
    }

    // A text property of a window: "" for an empty one, a null string when it is not set.
    QString property(const QString& window, const QString& name) const
    {
        const QString line = run("xprop", { "-id", window, "-notype", name }).trimmed();
        const qsizetype equals = line.indexOf(" = ");
        if (equals < 0)
            return line.endsWith("=") ? QStringLiteral("") : QString();
        QString value = line.mid(equals + 3);
        if (value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }

private:
    QProcess m_server;
    QString m_display;
};

// The title the window manager shows (_NET_WM_NAME, which it prefers to WM_NAME) is empty
// for an empty caption, also for the window that comes up without one after a start-up
// error; a caption is shown as it is.
TEST_F(PlayerProcessTest, AnEmptyCaptionIsAnEmptyTitleForTheWindowManager)
{
    const XServer server;
    for (const char* client : { "xdotool", "xprop" }) {
        if (QStandardPaths::findExecutable(client).isEmpty())
            GTEST_SKIP() << client << " is missing";
    }
    if (server.display().isEmpty())
        GTEST_SKIP() << "no X server could be started";
    struct Case {
        const char* label;
        std::string menu;
        QString title;
        bool startUpError;
        std::string second = {}; // a menu "two" the first switches to
    };
    const Case cases[] = {
        { "empty caption", "[main]\ncaption=\n", "", false },
        { "empty caption, frameless", "[main]\ncaption=\nwindow=2\n", "", false },
        { "emptied by the start script", "[main]\ncaption=First\nrun1=form.caption=\n", "", false },
        { "a caption", "[main]\ncaption=Привет\n", QString::fromUtf8("Привет"), false },
        // The scratch folder cannot be made in /proc: the error box shows first.
        { "no caption after a start-up error", "[main]\ncaption=Never\n", "", true },
        // The new frame makes the shown window anew.
        { "emptied with a new frame by a later menu",
            "[main]\ncaption=One\nobj_count=1\n[obj_1]\ntype=timer\nname=t\ninterval=300\nrun1=t.enabled=0\n"
            "run2=load_menu(\"two\")\n",
            "", false, "[main]\ncaption=\nwindow=3\n" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        if (row.second.empty())
            packMenus({ { "menu1", row.menu } });
        else
            packMenus({ { "menu1", row.menu }, { "two", row.second } });
        std::map<QString, QString> variables { { "QT_QPA_PLATFORM", "xcb" }, { "DISPLAY", server.display() } };
        if (row.startUpError)
            variables["TMPDIR"] = "/proc";
        QProcess process;
        startPlayer(process, "autorun", ".", {}, variables);
        QStringList windows;
        QString title;
        const auto waitFor = [&](const auto& done) {
            for (int waited = 0; waited < 20000 && !done(); waited += 50)
                process.waitForFinished(50);
        };
        if (row.startUpError) {
            waitFor([&] { return (windows = server.windowsOf(process)).size() == 1 && server.property(windows.front(), "WM_NAME") == "autorun"; });
            ASSERT_EQ(windows.size(), 1) << "no error box";
            server.run("xdotool", { "windowfocus", "--sync", windows.front(), "key", "Return" });
        }
        waitFor([&] {
            windows = server.windowsOf(process);
            if (windows.size() != 1 || server.property(windows.front(), "WM_CLASS").isEmpty()
                || (row.startUpError && server.property(windows.front(), "WM_NAME") == "autorun"))
                return false;
            title = server.property(windows.front(), "_NET_WM_NAME");
            return title == row.title;
        });
        ASSERT_EQ(windows.size(), 1) << process.readAllStandardError().toStdString();
        EXPECT_EQ(title.toStdString(), row.title.toStdString());
        EXPECT_FALSE(title.isNull()) << "no _NET_WM_NAME";
        if (row.title.isEmpty()) {
            EXPECT_EQ(server.property(windows.front(), "WM_NAME").toStdString(), "");
        }
        process.terminate();
        EXPECT_TRUE(process.waitForFinished(10000));
    }
}

}

namespace {

// A number xwininfo prints after `label` ("Absolute upper-left X:  12"); nullopt if none.
std::optional<long> numberAfter(const QString& text, const QString& label)
{
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return std::nullopt;
    const QString rest = text.mid(at + label.size()).trimmed();
    const QString word = rest.section(QRegularExpression("\\s"), 0, 0);
    bool ok = false;
    const long value = word.startsWith("0x") ? word.mid(2).toLong(&ok, 16) : word.toLong(&ok);
    return ok ? std::optional<long>(value) : std::nullopt;
}

enum class WindowManager {
    None,
    Twm,
};

enum class Keyed {
    Yes,
    No,
};

}

// A colour-keyed window on a real X server, alone and framed by a window manager: the key
// colour's pixels show the screen behind, everything else stays where it is drawn, and a
// click on the button or the label runs its script. The key switched off shows the key
// colour again.
TEST_F(PlayerProcessTest, AColourKeyedWindowIsSeeThroughOnlyInItsKeyColour)
{
    const XServer server;
    for (const char* client : { "xdotool", "xwininfo", "import" }) {
        if (QStandardPaths::findExecutable(client).isEmpty())
            GTEST_SKIP() << client << " is missing";
    }
    if (server.display().isEmpty())
        GTEST_SKIP() << "no X server could be started";
    struct Case {
        const char* label;
        std::string windowKeys;
        Keyed keyed;
        WindowManager manager;
    };
    const Case cases[] = {
        { "the key in [main]", "transparent=1\r\n", Keyed::Yes, WindowManager::None },
        { "the key by the start script", "run1=form.transparent=1\r\n", Keyed::Yes, WindowManager::None },
        { "the key switched off by the start script", "transparent=1\r\nrun1=form.transparent=0\r\n", Keyed::No,
            WindowManager::None },
        { "the key in [main], framed", "transparent=1\r\n", Keyed::Yes, WindowManager::Twm },
        { "the key by the start script, framed", "run1=form.transparent=1\r\n", Keyed::Yes, WindowManager::Twm },
    };
    QProcess manager;
    const auto stopManager = qScopeGuard([&] {
        manager.kill();
        manager.waitForFinished(5000);
    });
    for (const Case& row : cases) {
        SCOPED_TRACE(row.label);
        if (row.manager == WindowManager::Twm && manager.state() == QProcess::NotRunning) {
            if (QStandardPaths::findExecutable("twm").isEmpty()) {
                ADD_FAILURE() << "twm is missing: scripts/setup installs it";
                continue;
            }
            // Windows placed where the program puts them, with no click to place them.
            writeFile("twmrc", "RandomPlacement\nUsePPosition \"on\"\nTitleFont \"fixed\"\nResizeFont \"fixed\"\n"
                               "MenuFont \"fixed\"\nIconFont \"fixed\"\nIconManagerFont \"fixed\"\n");
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("DISPLAY", server.display());
            environment.insert("LANG", "C");
            manager.setProcessEnvironment(environment);
            manager.setProcessChannelMode(QProcess::ForwardedOutputChannel);
            manager.setStandardErrorFile(QProcess::nullDevice());
            manager.start("twm", { "-f", QString::fromStdString(path("twmrc")) });
            ASSERT_TRUE(manager.waitForStarted(10000));
        }
        std::filesystem::remove_all(path("by-button"));
        std::filesystem::remove_all(path("by-label"));
        packMenus({ { "menu1", autorun::test::colorKeyMenu(row.windowKeys) } });
        QProcess process;
        startPlayer(process, "autorun", ".", {}, { { "QT_QPA_PLATFORM", "xcb" }, { "DISPLAY", server.display() } });
        const auto until = [&](const auto& done) {
            const QDeadlineTimer deadline(20000);
            while (!done()) {
                if (deadline.hasExpired() || process.waitForFinished(50))
                    return false;
            }
            return true;
        };
        QStringList windows;
        ASSERT_TRUE(until([&] { return (windows = server.windowsOf(process)).size() == 1; }))
            << process.readAllStandardError().toStdString();
        const QString window = windows.front();
        // Framed: the window is in the manager's frame, which twm takes even of a window
        // shown before it started.
        if (row.manager == WindowManager::Twm) {
            EXPECT_TRUE(until([&] {
                const QString tree = server.run("xwininfo", { "-children", "-id", window });
                return numberAfter(tree, "Parent window id:") != numberAfter(tree, "Root window id:");
            })) << "twm did not frame the window";
        }
        const bool keyed = row.keyed == Keyed::Yes;
        const std::string shotPath = path("screen.ppm");
        // The window has painted, and taken its shape, when every place shows what it must;
        // the last screenshot tells which do not.
        const auto expectShows = [&](const std::vector<autorun::test::Probe>& probes) {
            std::vector<std::string> mismatches { "no screenshot" };
            until([&] {
                const QString info = server.run("xwininfo", { "-id", window });
                const long left = numberAfter(info, "Absolute upper-left X:").value_or(-1);
                const long top = numberAfter(info, "Absolute upper-left Y:").value_or(-1);
                server.run("import", { "-window", "root", "-depth", "8", QString::fromStdString(shotPath) });
                const std::optional<autorun::test::Screenshot> shot = autorun::test::Screenshot::read(shotPath);
                if (shot)
                    mismatches = autorun::test::colorKeyMismatches(*shot, static_cast<int>(left), static_cast<int>(top), probes, keyed);
                return mismatches.empty();
            });
            EXPECT_THAT(mismatches, testing::IsEmpty());
        };
        expectShows(autorun::test::colorKeyProbes());
        for (const autorun::test::ColourKeyClick& click : autorun::test::colorKeyClicks()) {
            server.run("xdotool", { "mousemove", "--window", window, QString::number(click.x), QString::number(click.y), "click", "1" });
            EXPECT_TRUE(waitForFolder(process, click.leaves)) << click.leaves << " was not left: the click did not reach it";
        }
        expectShows(autorun::test::colorKeyProbesAfterClicks());
        process.terminate();
        EXPECT_TRUE(process.waitForFinished(10000));
    }
}

namespace {

// The demo's two menus packed in the test's folder beside their media.
class DemoProcessTest : public PlayerProcessTest {
protected:
    void packDemo()
    {
        const std::filesystem::path demo = std::filesystem::path(AUTORUN_TEST_SOURCE_DIR) / "demo";
        for (const auto& entry : std::filesystem::directory_iterator(demo / "media")) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".mid" || extension == ".wav" || extension == ".png" || extension == ".rtf")
                std::filesystem::copy_file(entry.path(), path(entry.path().filename().string()));
        }
        packMenus({ { "menu1", autorun::test::readFile(demo / "menu1.ini") },
            { "about", autorun::test::readFile(demo / "about.ini") } });
    }

    // Waits until the one shown window of the player has that title; its id, or "".
    static QString waitForTitle(const XServer& server, QProcess& process, const QString& title)
    {
        for (int waited = 0; waited < 20000; waited += 50) {
            const QStringList windows = server.windowsOf(process);
            if (windows.size() == 1 && server.property(windows.front(), "_NET_WM_NAME") == title)
                return windows.front();
            if (process.waitForFinished(50))
                return {};
        }
        return {};
    }
};

// The pixels of one row of a window, as ImageMagick reads them from the X server.
QStringList rowColours(const XServer& server, const QString& window, int x, int y, int width)
{
    const QString crop = QString("%1x1+%2+%3").arg(width).arg(x).arg(y);
    const QString text = server.run("import", { "-window", window, "-crop", crop, "+repage", "txt:-" });
    QStringList colours;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const qsizetype hash = line.indexOf(" #");
        if (!line.startsWith('#') && hash > 0)
            colours << line.mid(hash + 1, 7);
    }
    return colours;
}

}

// The demo worked from the keyboard alone on a real X server: Tab to "About this disc",
// Return opens the About menu, Return there is its Back button (its default button), and
// Escape closes the start menu, which asks for it. The ring shows on the focused button.
TEST_F(DemoProcessTest, TheDemoIsUsedWithTheKeyboardAlone)
{
    const XServer server;
    for (const char* client : { "xdotool", "xprop", "import" }) {
        if (QStandardPaths::findExecutable(client).isEmpty())
            GTEST_SKIP() << client << " is missing";
    }
    if (server.display().isEmpty())
        GTEST_SKIP() << "no X server could be started";
    packDemo();
    QProcess process;
    // The exit status counts here: a sanitized build's leak report ends the process with 1.
    const QString leaks = QString::fromStdString(std::string(AUTORUN_TEST_SOURCE_DIR) + "/tests/e2e/player/system-leaks.supp");
    startPlayer(process, "autorun", ".", {},
        { { "QT_QPA_PLATFORM", "xcb" }, { "DISPLAY", server.display() }, { "LSAN_OPTIONS", "suppressions=" + leaks } });
    const QString start = waitForTitle(server, process, "Summer Photos 2026");
    ASSERT_FALSE(start.isEmpty()) << process.readAllStandardError().toStdString();
    const auto keys = [&](const QString& window, const QStringList& names) {
        QStringList arguments { "windowfocus", "--sync", window, "key", "--delay", "50" };
        server.run("xdotool", arguments + names);
    };
    // The first object in the menu's order, "More tips", has the focus; no ring shows until a
    // key is used.
    EXPECT_FALSE(rowColours(server, start, 41, 133, 266).contains("#FFFFFF"));
    keys(start, { "Tab" });
    // "Start the slideshow" (x 44, y 136, 260 by 42): the ring's outer line, 3 pixels out.
    QStringList ring;
    for (int waited = 0; waited < 10000 && !ring.contains("#000000"); waited += 100) {
        process.waitForFinished(100);
        ring = rowColours(server, start, 41, 133, 266);
    }
    EXPECT_GT(ring.count("#000000"), 50) << ring.join(' ').toStdString();
    EXPECT_GT(ring.count("#FFFFFF"), 50) << ring.join(' ').toStdString();
    keys(start, { "Tab", "Tab", "Return" });
    const QString about = waitForTitle(server, process, "About this disc");
    ASSERT_FALSE(about.isEmpty()) << "Return on \"About this disc\" opened no About menu";
    keys(about, { "Return" });
    ASSERT_FALSE(waitForTitle(server, process, "Summer Photos 2026").isEmpty()) << "Return did not go back";
    keys(start, { "Escape" });
    EXPECT_TRUE(process.waitForFinished(20000)) << "Escape did not close the start menu";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(tempEntries().empty());
}

// What a screen reader reads over AT-SPI: the window by its caption, every clickable object a
// push button named by its caption, the labels as text; pressing a button by its default
// action clicks it. The test runs its own session bus, which starts the accessibility bus.
TEST_F(DemoProcessTest, AScreenReaderReadsTheDemoOverAtSpi)
{
    const XServer server;
    if (QStandardPaths::findExecutable("dbus-run-session").isEmpty())
        GTEST_SKIP() << "dbus-run-session is missing (dbus)";
    if (!std::filesystem::exists("/usr/libexec/at-spi-bus-launcher"))
        GTEST_SKIP() << "the accessibility bus launcher is missing (at-spi2-core)";
    if (QProcess::execute("/usr/bin/python3", { "-c", "import pyatspi" }) != 0)
        GTEST_SKIP() << "python3-pyatspi is missing";
    if (server.display().isEmpty())
        GTEST_SKIP() << "no X server could be started";
    packDemo();
    QProcess reader;
    QProcessEnvironment environment = autorun::test::headlessEnvironment(QString::fromStdString(path("tmp")));
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(path("runtime")));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("DISPLAY", server.display());
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    reader.setProcessEnvironment(environment);
    reader.setWorkingDirectory(folder.path());
    const std::string script = std::string(AUTORUN_TEST_SOURCE_DIR) + "/tests/e2e/player/accessibility-tree.py";
    reader.start("dbus-run-session",
        { "--", "/usr/bin/python3", QString::fromStdString(script), QString::fromStdString(path("autorun")), "About this disc" });
    ASSERT_TRUE(reader.waitForFinished(60000));
    // The tree's lines and the marker between its two readings; the bus's daemons print too.
    QString output;
    for (const QString& line : QString::fromUtf8(reader.readAllStandardOutput()).split('\n')) {
        if (line.contains('|') || line == "--")
            output += line + '\n';
    }
    const std::string errors = reader.readAllStandardError().toStdString();
    if (reader.exitCode() == 2)
        GTEST_SKIP() << "the accessibility bus did not start: " << errors;
    ASSERT_EQ(reader.exitCode(), 0) << errors << output.toStdString();
    const QStringList parts = output.split("--\n");
    ASSERT_EQ(parts.size(), 2) << output.toStdString();
    const QStringList before = parts[0].split('\n', Qt::SkipEmptyParts);
    const QStringList after = parts[1].split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(before.front().toStdString(), "frame|Summer Photos 2026|");
    for (const char* line : { "push button|Start the slideshow|Press", "push button|Open the photo folder|Press",
             "push button|About this disc|Press", "push button|Exit|Press", "label|Summer Photos 2026|" })
        EXPECT_TRUE(before.contains(QString::fromUtf8(line))) << line << "\n" << parts[0].toStdString();
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.front().toStdString(), "frame|About this disc|");
    EXPECT_TRUE(after.contains("push button|Back|Press")) << parts[1].toStdString();
}

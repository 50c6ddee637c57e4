// The real player, packed with the real packer, started in a temporary folder on Qt's
// offscreen platform.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string buildBin()
{
    const char* bin = std::getenv("AUTORUN_BUILD_BIN");
    return bin ? bin : "";
}

class PlayerProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        player = buildBin() + "/autorun-player";
        pack = buildBin() + "/autorun-pack";
        if (!std::filesystem::exists(player) || !std::filesystem::exists(pack))
            GTEST_SKIP() << "autorun-player or autorun-pack is not built";
    }

    std::string path(const std::string& name) const { return folder.filePath(QString::fromStdString(name)).toStdString(); }

    void writeFile(const std::string& name, const std::string& text) { std::ofstream(path(name), std::ios::binary) << text; }

    // Packs the menus onto a copy of the player named "autorun".
    void packMenus(const std::vector<std::pair<std::string, std::string>>& menus)
    {
        QStringList arguments { "-o", QString::fromStdString(path("autorun")), "--player", QString::fromStdString(player) };
        for (const auto& [name, text] : menus) {
            writeFile(name + ".ini", text);
            arguments << QString::fromStdString(name + "=" + path(name + ".ini"));
        }
        QProcess packer;
        packer.start(QString::fromStdString(pack), arguments);
        ASSERT_TRUE(packer.waitForFinished(30000));
        ASSERT_EQ(packer.exitCode(), 0) << packer.readAllStandardError().toStdString();
    }

    // Starts the packed player with the folder as its current directory and its temp folder.
    void startPlayer(QProcess& process)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("SDL_AUDIODRIVER", "dummy");
        environment.insert("TMPDIR", folder.path());
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder.path());
        process.start(QString::fromStdString(path("autorun")), {});
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    QTemporaryDir folder;
    std::string player;
    std::string pack;
};

TEST_F(PlayerProcessTest, APackedMenuComesUpAndStaysUntilEnded)
{
    packMenus({ { "menu1", "[main]\ncaption=Packed\nobj_count=2\n[obj_1]\ntype=label\nname=hello\ncaption=Привет\n"
                           "[obj_2]\ntype=button\nname=go\nw=80\nh=24\ncaption=Go\nrun1=close\n" },
        { "about", "[main]\ncaption=About\n" } });
    QProcess process;
    startPlayer(process);
    // Still running after start-up: the window is up and the event loop waits for the user.
    EXPECT_FALSE(process.waitForFinished(1500));
    EXPECT_EQ(process.state(), QProcess::Running);
    // The start-up left the menu's text in the scratch file of the temp folder, in the
    // package's code page.
    QFile scratch(folder.filePath("tovik_menu.$$$"));
    ASSERT_TRUE(scratch.open(QIODevice::ReadOnly));
    const QByteArray text = scratch.readAll();
    EXPECT_TRUE(text.contains("caption=Packed"));
    EXPECT_TRUE(text.contains("caption=\xCF\xF0\xE8\xE2\xE5\xF2"));
    process.terminate();
    EXPECT_TRUE(process.waitForFinished(10000));
    EXPECT_TRUE(process.readAllStandardError().indexOf("rror") < 0);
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

// Runs the packed player until it ends by itself; a player that is still running after
// 20 seconds is killed and fails the test.
void expectEndsByItself(QProcess& process)
{
    const bool finished = process.waitForFinished(20000);
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    ASSERT_TRUE(finished) << "the player did not end by itself";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

TEST_F(PlayerProcessTest, TheStartScriptsFileCommandsRunAndCloseEndsTheProgram)
{
    writeFile("a.txt", "alpha");
    writeFile("old.txt", "old");
    writeFile("gone.txt", "gone");
    // Menus written on Windows: "\" separates folders.
    packMenus({ { "menu1",
        "[main]\n"
        "run1=create_dir(\"out\\deep\")\n"
        "run2=copy_file(\"a.txt\",\"out\\b.txt\")\n"
        "run3=rename_file(\"old.txt\",\"out\\deep\\new.txt\")\n"
        "run4=delete_file(\"gone.txt\")\n"
        "run5=cut_file(\"out\\b.txt\",\"c.txt\")\n"
        "run6=close\n"
        // After "close" the rest of the script still runs.
        "run7=copy_file(\"a.txt\",\"late.txt\")\n" } });
    QProcess process;
    startPlayer(process);
    expectEndsByItself(process);
    struct Case {
        std::string path;
        bool exists;
        std::string content;
    };
    const Case cases[] = {
        { "out/deep", true, "" },
        { "out/b.txt", false, "" },
        { "c.txt", true, "alpha" },
        { "out/deep/new.txt", true, "old" },
        { "old.txt", false, "" },
        { "gone.txt", false, "" },
        { "late.txt", true, "alpha" },
        { "a.txt", true, "alpha" },
    };
    for (const Case& row : cases) {
        EXPECT_EQ(std::filesystem::exists(path(row.path)), row.exists) << row.path;
        if (!row.content.empty()) {
            std::ifstream in(path(row.path), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), row.content) << row.path;
        }
    }
    // "close" is not the window's close: the scratch file is left behind.
    EXPECT_TRUE(std::filesystem::exists(path("tovik_menu.$$$")));
}

TEST_F(PlayerProcessTest, ALoadMenuInTheStartScriptGoesOnInTheSecondMenu)
{
    packMenus({ { "menu1", "[main]\nrun1=load_menu(\"second\")\nrun2=create_dir(\"from-first\")\n" },
        { "second",
            "[main]\nrun1=never\nrun2=create_dir(\"from-second\")\nrun3=x=calc(\"6*7\")\n"
            "run4=create_dir(\"answer-x\")\nrun5=close\n" } });
    QProcess process;
    startPlayer(process);
    expectEndsByItself(process);
    EXPECT_FALSE(std::filesystem::exists(path("from-first")));
    EXPECT_TRUE(std::filesystem::is_directory(path("from-second")));
    EXPECT_TRUE(std::filesystem::is_directory(path("answer-42")));
    // The second menu's text is what the scratch file holds now.
    std::ifstream scratch(path("tovik_menu.$$$"), std::ios::binary);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(scratch), {}).find("from-second"), std::string::npos);
}

}

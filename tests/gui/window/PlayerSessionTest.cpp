/*
 * Drives a preview session over a temporary menu folder and checks which edits start the menus
 * again. A test writes its files, calls start() to build the session and run the first menu, edits
 * the folder, then calls checkWatchedFiles() itself, so no test waits for a timer. Results come
 * back by two ways: restarts() counts the notices in the session's text output, and caption()
 * reads the menu of the session's current window. Files meant to belong to the folder's starting
 * state must be written before start().
 */
#include "app/PlayerSession.h"
#include "ini/TVirtualIniFile.h"
#include "model/TForm1.h"
#include "model/TLbSpeedButton.h"
#include "platform/Recording.h"
#include "qt/QtToolkit.h"
#include "script/ScriptEngine.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace autorun::test {

namespace {

namespace fs = std::filesystem;

// A watched preview of a temporary folder, with recording boxes, shell and sounds.
class PlayerSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        previousDirectory = fs::current_path();
        // The watched folder sits below the temporary root, so the scratch file that start()
        // places in the root lies outside it and does not look like a change to the menus.
        folder = fs::path(root.path().toStdString()) / "disc";
        fs::create_directories(folder);
    }

    void TearDown() override
    {
        // The session ends while its working directory is still current. The root is deleted
        // later, with the fixture, and must not be the current directory by then.
        session.reset();
        fs::current_path(previousDirectory);
    }

    void write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(folder / name, std::ios::binary | std::ios::trunc) << bytes;
    }

    PlayerSession& start()
    {
        PlayerEnvironment environment;
        environment.executablePath = root.path().toStdString() + "/autorun-player";
        environment.scratchFile = root.path().toStdString() + "/tovik_menu.$$$";
        environment.applicationTitle = "autorun-player";
        environment.createDialogs = [this](const std::string&) {
            auto recording = std::make_unique<platform::RecordingDialogs>();
            // onBox is looked up at each showing, not copied here, so a test may set or clear it
            // after start().
            recording->onShow = [this] {
                if (onBox)
                    onBox();
            };
            dialogs = recording.get();
            return recording;
        };
        environment.createShell = [] { return std::make_unique<platform::RecordingShell>(); };
        environment.createSoundPlayer = [] { return std::make_unique<platform::RecordingSoundPlayer>(); };
        environment.quitApplication = [] { };
        // Copied at this point, so a test has to fill userLanguages before it calls start().
        environment.userLanguages = userLanguages;
        PlayerOptions options;
        options.menuDirectory = folder.string();
        options.watch = true;
        session = std::make_unique<PlayerSession>(toolkit, options, environment, out);
        session->start();
        return *session;
    }

    std::string caption() { return session->window()->MenuIni().ReadString("main", "caption", ""); }
    // Counts over the whole life of the session, so tests compare with a running total. The search
    // resumes one character past the last hit: with hits at 10 and 50 it starts at 0, 11 and 51,
    // and the last search finds nothing, which gives 2.
    size_t restarts() const
    {
        const std::string text = out.str();
        size_t count = 0;
        for (size_t at = text.find("start again"); at != std::string::npos; at = text.find("start again", at + 1))
            ++count;
        return count;
    }

    QtToolkit toolkit;
    QTemporaryDir root;
    fs::path previousDirectory;
    fs::path folder;
    std::ostringstream out;
    std::unique_ptr<PlayerSession> session;
    platform::RecordingDialogs* dialogs { nullptr };
    std::function<void()> onBox;
    std::vector<std::string> userLanguages;
};

}

TEST_F(PlayerSessionTest, AChangedMenuFileStartsTheMenusAgainAtMenu1)
{
    write("menu1.ini", "[main]\ncaption=one\nrun1=v_a=1\n");
    write("other.ini", "[main]\ncaption=other\n");
    PlayerSession& preview = start();
    EXPECT_EQ(caption(), "one");
    EXPECT_EQ(fs::current_path(), folder);
    // Leaves menu1, so that the caption after the restart can tell a return to menu1 from a reload
    // of the menu that was showing.
    preview.window()->menu_load("other");
    EXPECT_EQ(caption(), "other");
    // Nothing changed: the menu goes on where it is.
    preview.checkWatchedFiles();
    EXPECT_EQ(caption(), "other");
    EXPECT_EQ(restarts(), 0u);

    write("menu1.ini", "[main]\ncaption=two, longer\n");
    preview.checkWatchedFiles();
    EXPECT_EQ(restarts(), 1u);
    EXPECT_EQ(caption(), "two, longer");
    // A fresh start: the variables of the first run are gone.
    EXPECT_EQ(preview.window()->engine().variables().count(), 0u);
}

TEST_F(PlayerSessionTest, WhatCountsAsAChange)
{
    write("menu1.ini", "[main]\ncaption=one\n");
    write("logo.txt", "logo");
    PlayerSession& preview = start();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool restarts;
    };
    // The rows share one session and build on each other, so their order matters: log.txt is
    // rewritten after the first row made it, and about.INI is removed after an earlier row added
    // it.
    const Case cases[] = {
        { "a file the running menu creates", [&] { write("log.txt", "written by a script"); }, false },
        { "the same file written again", [&] { write("log.txt", "written by a script again"); }, false },
        { "a folder the running menu creates", [&] { fs::create_directories(folder / "made"); }, false },
        { "a file the folder held before", [&] { write("logo.txt", "a new logo"); }, true },
        { "a new menu file", [&] { write("about.INI", "[main]\n"); }, true },
        { "a menu file removed", [&] { fs::remove(folder / "about.INI"); }, true },
    };
    size_t expected = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        row.change();
        preview.checkWatchedFiles();
        // The bool adds 0 or 1, so the expected total runs 0, 0, 0, 1, 2, 3 down the rows.
        expected += row.restarts;
        EXPECT_EQ(restarts(), expected) << out.str();
    }
}

TEST_F(PlayerSessionTest, TheRestartWaitsForARunningScript)
{
    write("menu1.ini", "[main]\ncaption=one\nobj_count=1\n[obj_1]\ntype=button\nname=ask\nrun1=message(\"sure?\")\n");
    PlayerSession& preview = start();
    bool checkedInsideTheBox = false;
    onBox = [&] {
        write("menu1.ini", "[main]\ncaption=two, longer\n");
        preview.checkWatchedFiles();
        checkedInsideTheBox = true;
    };
    TForm1* window = preview.window();
    window->SpeedButton1Click(*dynamic_cast<TLbSpeedButton*>(window->components().find("ask")));
    ASSERT_TRUE(checkedInsideTheBox);
    EXPECT_EQ(restarts(), 0u);
    EXPECT_EQ(caption(), "one");
    // The hook holds references to locals and would write the file again. With it cleared, the
    // next check must still find the edit made during the box, though nothing was written since.
    onBox = nullptr;
    preview.checkWatchedFiles();
    EXPECT_EQ(restarts(), 1u);
    EXPECT_EQ(caption(), "two, longer");
}

TEST_F(PlayerSessionTest, AMenuThatNoLongerReadsKeepsTheRunningMenu)
{
    write("menu1.ini", "[main]\ncaption=one\n");
    PlayerSession& preview = start();
    write("menu1.ini", "[main]\ncaption=\xE6\x97\xA5\xE6\x9C\xAC\n");
    preview.checkWatchedFiles();
    EXPECT_EQ(restarts(), 0u);
    EXPECT_NE(out.str().find("menu1.ini:2:9: the character U+65E5"), std::string::npos) << out.str();
    EXPECT_EQ(caption(), "one");
    // Mended, it starts again.
    write("menu1.ini", "[main]\ncaption=mended\n");
    preview.checkWatchedFiles();
    EXPECT_EQ(restarts(), 1u);
    EXPECT_EQ(caption(), "mended");
}

TEST_F(PlayerSessionTest, TheFilesTheMenusNameInSubfoldersCountAndTheMenusOwnWritingDoesNot)
{
    fs::create_directories(folder / "pics");
    write("pics/logo.bmp", "BM old");
    write("notes/a.txt", "");
    fs::create_directories(folder / "notes");
    write("notes/a.txt", "the text to copy");
    write("notes/b.txt", "copied at every start");
    // The menu spells the picture's path with a backslash while the test writes the file with a
    // slash; the two have to be matched for the change below to count.
    write("menu1.ini", "[main]\ncaption=one\nobj_count=1\nrun1=copy_file(\"notes/a.txt\",\"notes/b.txt\")\n"
                       "[obj_1]\ntype=picture\nname=logo\nfile_name=pics\\logo.bmp\n");
    PlayerSession& preview = start();
    // The start script wrote notes/b.txt: that is the menu's own doing.
    preview.checkWatchedFiles();
    EXPECT_EQ(restarts(), 0u) << out.str();
    write("pics/logo.bmp", "BM a new logo");
    preview.checkWatchedFiles();
    EXPECT_EQ(restarts(), 1u) << out.str();
    // The restart copied again: no restart of its own.
    preview.checkWatchedFiles();
    EXPECT_EQ(restarts(), 1u) << out.str();
}

TEST_F(PlayerSessionTest, AFolderFileNamedIniThatIsNoMenuIsLeftOutUnread)
{
    write("menu1.ini", "[main]\ncaption=one\n");
    write("huge.ini", "");
    // One byte over the limit is the smallest size that exceeds it; the report still gives it as
    // 64 MiB.
    fs::resize_file(folder / "huge.ini", mostPreviewMenuBytes + 1); // sparse: nothing to read in it
    // The length is passed because the literal holds zero bytes: without the 16, the string would
    // end after the 8 bytes before the first zero.
    write("picture.ini", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    start();
    EXPECT_EQ(caption(), "one");
    EXPECT_NE(out.str().find("huge.ini: it holds 64 MiB, more than any menu, so it is no menu: left out"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("picture.ini: it holds binary data"), std::string::npos) << out.str();
}

TEST_F(PlayerSessionTest, WhatAClickWritesDoesNotRestartTheMenus)
{
    write("a.txt", "the text to copy");
    // The folder holds b.txt before the start, so an outside change to it counts, as for logo.txt
    // in WhatCountsAsAChange. What decides here is that the menu's own script did the writing.
    write("b.txt", "held at the start");
    write("menu1.ini", "[main]\ncaption=one\nobj_count=1\n"
                       "[obj_1]\ntype=button\nname=copy\nrun1=copy_file(\"a.txt\",\"b.txt\")\n");
    PlayerSession& preview = start();
    TForm1* window = preview.window();
    window->SpeedButton1Click(*dynamic_cast<TLbSpeedButton*>(window->components().find("copy")));
    preview.checkWatchedFiles();
    EXPECT_EQ(restarts(), 0u) << out.str();
    // The author's own change still counts.
    write("b.txt", "changed by the author, longer");
    preview.checkWatchedFiles();
    EXPECT_EQ(restarts(), 1u) << out.str();
}

// The folder's variants are the package's: menu1.de.ini is menu1@de, which a German user's
// preview starts in and a restart keeps; load_menu prefers the current language there too.
TEST_F(PlayerSessionTest, ThePreviewStartsInTheVariantOfTheUsersLanguage)
{
    userLanguages = { "de-DE" };
    write("menu1.ini", "[main]\ncaption=plain\n");
    write("menu1.de.ini", "[main]\ncaption=deutsch\n");
    write("readme.ini", "[main]\ncaption=readme\n");
    write("readme.de.ini", "[main]\ncaption=liesmich\n");
    write("readme.pt-BR.ini", "[main]\ncaption=leia-me\n");
    PlayerSession& preview = start();
    EXPECT_EQ(preview.window()->menuName(), "menu1@de");
    EXPECT_EQ(caption(), "deutsch");
    preview.window()->menu_load("readme");
    EXPECT_EQ(caption(), "liesmich");
    preview.window()->menu_load("readme@pt-BR");
    EXPECT_EQ(caption(), "leia-me");
    // The window shows readme@pt-BR at this point, so the new caption proves that the restart goes
    // back to menu1 and to German, whatever menu was showing last.
    write("menu1.de.ini", "[main]\ncaption=deutsch, neu\n");
    preview.checkWatchedFiles();
    EXPECT_EQ(restarts(), 1u);
    EXPECT_EQ(caption(), "deutsch, neu");
}

}

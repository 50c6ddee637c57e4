/*
 * Checks what changes and what stays when a running window takes another menu, from `menus` with
 * menu_load() or from disk with dat_load(). The tests cover the objects that hide or are reused,
 * the music, the main scripts, the reading of menu files and the life of the scratch file. Each
 * one fills `menus`, starts the form, switches, and compares the form with what the fixture
 * recorded in musicPlayer(), quitRequests or errorReports(). Where script lines have to take
 * effect, useEngine is set before start().
 */
#include "PlayerFixture.h"
#include "script/ScriptEngine.h"

#include <QPointer>

#include <sys/stat.h>

namespace autorun::test {

using MenuSwitchTest = PlayerFixture;

namespace {

// Builds label sections whose number, name and caption agree: labels(2) gives obj_1 named l1 with
// the caption 1, and obj_2 named l2 with the caption 2.
std::string labels(int count, int first = 1)
{
    std::string text;
    for (int k = first; k < first + count; ++k)
        text += "[obj_" + std::to_string(k) + "]\ntype=label\nname=l" + std::to_string(k) + "\ncaption=" + std::to_string(k) + "\n";
    return text;
}

}

TEST_F(MenuSwitchTest, ObjectsOfTheOldMenuHideAndRecurringNamesAreReused)
{
    menus["menu1"] = "[main]\nobj_count=14\n" + labels(14)
        + "[obj_15]\ntype=timer\nname=tick\ninterval=10\n";
    // "L5" differs from l5 in case only and must still find the old label, now as obj_1 instead of
    // obj_5.
    menus["two"] = "[main]\nobj_count=2\n[obj_1]\ntype=label\nname=L5\ncaption=again\n[obj_2]\ntype=shape\nname=fresh\n";
    // Raises the count so that the timer in obj_15 is created as well; 12 is the length of
    // "obj_count=14".
    menus["menu1"].replace(menus["menu1"].find("obj_count=14"), 12, "obj_count=15");
    TForm1& window = start();
    widget().show();
    TLabel* reused = object<TLabel>("l5");
    window.menu_load("two");
    EXPECT_EQ(object<TLabel>("l5"), reused);
    // The reused label takes the number of its new section, 1 in place of 5.
    EXPECT_EQ(reused->tag(), 1);
    EXPECT_TRUE(reused->isVisible());
    EXPECT_FALSE(object<TLabel>("l1")->isVisible());
    // The object of section 13 is tagged like the auxiliary components and stays.
    EXPECT_TRUE(object<TLabel>("l13")->isVisible());
    EXPECT_FALSE(object<TTimer>("tick")->isRunning());
    std::vector<std::string> order;
    for (Component* component : window.components().components())
        if (!component->isAuxiliary())
            order.push_back(component->name());
    EXPECT_EQ(order.front(), "l1");
    EXPECT_EQ(order.back(), "fresh");
    // 14 labels, the timer and fresh make 16. L5 adds none, and the hidden objects stay in the
    // list, which is why l1 is still at its front.
    EXPECT_EQ(order.size(), 16u);
}

TEST_F(MenuSwitchTest, MusicPlaysOncePerLoadAndGoesOnWithoutANewFile)
{
    writeFile("one.mid");
    writeFile("two.mid");
    menus["menu1"] = "[main]\nmusic=one.mid\nmusic_repeat=1\n";
    menus["silent"] = "[main]\n";
    menus["absolute"] = "[main]\nmusic=" + directory + "/two.mid\n";
    menus["other"] = "[main]\nmusic=two.mid\n";
    TForm1& window = start();
    EXPECT_EQ(musicPlayer().played, (std::vector<std::string> { directory + "/one.mid" }));
    EXPECT_TRUE(musicPlayer().autoRewind);
    window.menu_load("silent");
    window.menu_load("absolute"); // appended to ProgramDir: names no file
    // Neither a menu without music nor one whose file is not found stops the tune that is playing
    // or starts it again.
    EXPECT_EQ(musicPlayer().played.size(), 1u);
    EXPECT_EQ(musicPlayer().stops, 0);
    window.menu_load("other");
    EXPECT_EQ(musicPlayer().played.back(), directory + "/two.mid");
    // music_repeat is not inherited: "other" leaves it out, so the setting of menu1 ends with the
    // new tune.
    EXPECT_FALSE(musicPlayer().autoRewind);
}

TEST_F(MenuSwitchTest, MusicLoopIsSetByEachMenuAndMusicStopPausesTheMusic)
{
    writeFile("one.mid");
    writeFile("two.mid");
    menus["menu1"] = "[main]\nmusic=one.mid\nmusic_loop=1\nobj_count=1\n"
                     "[obj_1]\ntype=button\nname=quiet\nrun1=music_stop\n";
    menus["other"] = "[main]\nmusic=two.mid\n";
    useEngine = true;
    TForm1& window = start();
    EXPECT_EQ(musicPlayer().played, (std::vector<std::string> { directory + "/one.mid" }));
    EXPECT_TRUE(musicPlayer().looping);
    // music_loop and music_repeat are separate settings; looping does not turn on autoRewind.
    EXPECT_FALSE(musicPlayer().autoRewind);
    EXPECT_EQ(musicPlayer().stops, 0);
    // The window is not shown here, so the handler is called directly instead of through a mouse
    // click.
    window.SpeedButton1Click(*object<TLbSpeedButton>("quiet"));
    EXPECT_EQ(musicPlayer().stops, 1);
    EXPECT_TRUE(errorReports().empty());
    window.menu_load("other");
    EXPECT_FALSE(musicPlayer().looping);
}

TEST_F(MenuSwitchTest, MusicPlayStartsTheMenusMusicAgainAfterMusicStop)
{
    writeFile("one.mid");
    menus["menu1"] = "[main]\nmusic=one.mid\nobj_count=2\n"
                     "[obj_1]\ntype=button\nname=quiet\nrun1=music_stop\n"
                     "[obj_2]\ntype=button\nname=loud\nrun1=music_play\n";
    menus["silent"] = "[main]\nobj_count=1\n[obj_1]\ntype=button\nname=loud2\nrun1=music_play\n";
    useEngine = true;
    TForm1& window = start();
    window.SpeedButton1Click(*object<TLbSpeedButton>("quiet"));
    EXPECT_EQ(musicPlayer().stops, 1);
    window.SpeedButton1Click(*object<TLbSpeedButton>("loud"));
    // The first entry comes from the start, the second from music_play, which plays the file from
    // the menu's own music line.
    EXPECT_EQ(musicPlayer().played, (std::vector<std::string> { directory + "/one.mid", directory + "/one.mid" }));
    EXPECT_TRUE(errorReports().empty());
    // A menu without music has nothing to start.
    window.menu_load("silent");
    window.SpeedButton1Click(*object<TLbSpeedButton>("loud2"));
    // Still 2: the script of loud2 played nothing, although the tune of menu1 had been played
    // before.
    EXPECT_EQ(musicPlayer().played.size(), 2u);
}

TEST_F(MenuSwitchTest, RunOnLoadRunsTheNewMenusMainScriptAfterASwitch)
{
    // The start runs this script without run_on_load, which gives v_starts its 0. Each later menu
    // changes it by a different amount, so the value tells which scripts ran.
    menus["menu1"] = "[main]\nrun1=v_starts=0\n";
    menus["asks"] = "[main]\nrun_on_load=1\nrun1=v_starts=calc(\"v_starts+1\")\n";
    menus["old"] = "[main]\nrun1=v_starts=100\n";
    writeFile("asks.ini", "[main]\nrun_on_load=1\nrun1=v_starts=calc(\"v_starts+10\")\n");
    useEngine = true;
    TForm1& window = start();
    // Gives an empty string while the variable does not exist, which no expected value below
    // equals.
    const auto starts = [&] {
        const auto index = window.engine().variables().find("v_starts");
        return index ? std::string(window.engine().variables().value(*index)) : std::string();
    };
    window.menu_load("asks");
    EXPECT_EQ(starts(), "1");
    window.menu_load("old"); // as menus always were: its script does not run
    // Had the script of "old" run, the value would be 100.
    EXPECT_EQ(starts(), "1");
    window.dat_load("asks.ini");
    // 1 + 10: run_on_load holds for a file read by dat_load() as well.
    EXPECT_EQ(starts(), "11");
}

TEST_F(MenuSwitchTest, DatLoadReadsAFileAndLeavesTheScratchFile)
{
    menus["menu1"] = "[main]\ncaption=first\n";
    writeFile("other.ini", "[main]\ncaption=from disk\n");
    TForm1& window = start();
    window.dat_load("other.ini");
    EXPECT_EQ(widget().windowTitle(), QStringLiteral("from disk"));
    EXPECT_EQ(window.MenuIni().ReadString("main", "caption", ""), "from disk");
    std::ifstream scratch(directory + "/tovik_menu.$$$");
    std::string text((std::istreambuf_iterator<char>(scratch)), {});
    // The scratch file still has the text of menu1, while MenuIni() above already answers from the
    // file on disk.
    EXPECT_EQ(text, "[main]\ncaption=first\n");
}

TEST_F(MenuSwitchTest, DatLoadReadsAUtf8FileInTheCodePage)
{
    menus["menu1"] = "[main]\n";
    const std::string cyrillic = "\xD0\xA0\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x82\xD0\xB0"; // "Работа"
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        { "plain.ini", "[main]\ncaption=" + cyrillic + "\n" },
        { "marked.ini", "\xEF\xBB\xBF[main]\ncaption=" + cyrillic + "\n" },
        { "ansi.ini", "[main]\ncaption=\xD0\xE0\xE1\xEE\xF2\xE0\n" },
    };
    TForm1& window = start();
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        writeFile(file.name, file.bytes);
        window.dat_load(file.name);
        // All three files must give the same six Windows-1251 bytes: UTF-8 without a mark, UTF-8
        // with one, and a file already in the code page, whose bytes are no valid UTF-8 and have
        // to pass unchanged.
        EXPECT_EQ(window.MenuIni().ReadString("main", "caption", ""), "\xD0\xE0\xE1\xEE\xF2\xE0");
        EXPECT_EQ(widget().windowTitle(), QString::fromUtf8("Работа"));
    }
}

// A FIFO would hold the window until something wrote to it: it is no menu file.
TEST_F(MenuSwitchTest, DatLoadRefusesAFifoWithoutWaitingOnIt)
{
    menus["menu1"] = "[main]\ncaption=first\n";
    ASSERT_EQ(mkfifo((directory + "/pipe.ini").c_str(), 0600), 0);
    TForm1& window = start();
    // Stays empty if dat_load() raises nothing, so the comparison at the end fails in that case
    // too.
    std::string error;
    try {
        window.dat_load("pipe.ini");
    } catch (const Exception& raised) {
        error = raised.message();
    }
    EXPECT_EQ(error, "Cannot open file \"pipe.ini\". The path is not a regular file");
}

TEST_F(MenuSwitchTest, ClosingDeletesTheScratchFileButCloseDoesNot)
{
    menus["menu1"] = "[main]\n";
    TForm1& window = start();
    // Only asks to quit: the request is counted, and the scratch file stays.
    window.requestQuit();
    EXPECT_EQ(quitRequests, 1);
    EXPECT_TRUE(std::filesystem::exists(directory + "/tovik_menu.$$$"));
    // Closing the window itself makes the second request and also deletes the file.
    widget().show();
    widget().close();
    EXPECT_EQ(quitRequests, 2);
    EXPECT_FALSE(std::filesystem::exists(directory + "/tovik_menu.$$$"));
}

TEST_F(MenuSwitchTest, AButtonTakesTheNameOfTheLabelWhoseScriptSwitchedMenus)
{
    menus["menu1"] = "[main]\nobj_count=1\n[obj_1]\ntype=label\nname=go\ncaption=Go\n";
    menus["two"] = "[main]\nobj_count=1\n[obj_1]\ntype=button\nname=go\nw=40\nh=20\n";
    TForm1& window = startShown();
    // QPointer turns null when the widget is deleted, so the test can ask about the label after it
    // is gone.
    QPointer<QWidget> label = widgetNamed("go");
    onScript = [&](const std::string& section) {
        // The check for a label lets the switch happen only while go is still one; after it, obj_1
        // is the button's section.
        if (section == "obj_1" && object<TLabel>("go"))
            window.menu_load("two");
    };
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(errorReports().empty());
    ASSERT_NE(object<TLbSpeedButton>("go"), nullptr);
    // The label must outlive its own click: it has lost its name to the button, but Qt is still
    // delivering the mouse event to it while the script switches menus.
    ASSERT_FALSE(label.isNull());
    EXPECT_FALSE(label->isVisible());
    // The label goes from the event loop, once its click is over.
    QCoreApplication::processEvents();
    EXPECT_TRUE(label.isNull());
}

}

// The window with its own script engine: real menus whose scripts show (recorded) boxes,
// switch menus, run each other and end the program.
#include "PlayerFixture.h"

#include "model/PlayerScriptHost.h"
#include "package/TempDirs.h"
#include "script/ScriptEngine.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace autorun::test {

// Setting useEngine keeps start() from installing the RunRecorder, so `scripts` stays empty here
// and the tests judge a run by its effects: messages(), errorReports(), the recorded sounds and
// the shell calls. The flag is read inside start(), so it has to be set before a test calls that.
// Menus go into `menus` first, because start() runs the [main] section of menu1 before it returns.
class ScriptRunTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        useEngine = true;
    }

    // Sends the click straight to the control's widget, at its centre. The name must belong to a
    // control of the loaded menu, since widgetNamed() gives null for anything else.
    void click(std::string_view button) { QTest::mouseClick(widgetNamed(button), Qt::LeftButton); }

    // Lets the event loop run while a "box" is open, as a modal box's own loop does.
    static void processEventsFor(int milliseconds)
    {
        // Each pass handles events for at most about 5 ms and then looks at the clock again, so
        // timers can fire throughout while the whole wait ends close to the time asked for.
        QElapsedTimer open;
        open.start();
        while (open.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

TEST_F(ScriptRunTest, TheStartScriptRunsBeforeTheWindowShows)
{
    menus["menu1"] = "[main]\nrun1=message(\"welcome\")\nrun2=message_info(\"second\")\n";
    bool visibleAtBox = true;
    start();
    // The box was recorded by the time start-up returned; the window was never shown.
    EXPECT_EQ(messages(), (std::vector<std::string> { "welcome", "second" }));
    // messages() returns texts alone, so the kinds are read from the recording: message gives a
    // plain box, message_info an information box.
    EXPECT_EQ(dialogs->shown[0].kind, MessageKind::Plain);
    EXPECT_EQ(dialogs->shown[1].kind, MessageKind::Information);
    visibleAtBox = widget().isVisible();
    EXPECT_FALSE(visibleAtBox);
}

TEST_F(ScriptRunTest, ObjectEventsPlayTheirSoundAndRunTheirSection)
{
    writeFile("click.wav");
    menus["menu1"] = "[main]\nobj_count=3\n"
                     "[obj_1]\ntype=button\nname=install\nw=60\nh=20\nmusic=click.wav\nrun1=message(\"button self\")\n"
                     "[obj_2]\ntype=label\nname=link\ny=40\ncaption=link\nmusic=click.wav\nrun1=message(\"label self\")\n"
                     "[obj_3]\ntype=picture\nname=photo\ny=80\nw=30\nh=30\nmusic=click.wav\nrun1=message(\"picture self\")\n";
    startShown();
    click("install");
    QTest::mouseClick(widgetNamed("link"), Qt::LeftButton, {}, QPoint(2, 2));
    std::vector<std::string> expected { "button install", "label link" };
    // Button and picture hand the player the full path, while the label hands over the name as the
    // menu spells it. The expected list keeps that difference, in the order of the clicks.
    std::vector<std::string> sounds { directory + "/click.wav", "click.wav" };
    // Picture objects come with their own creator; without it the row has nothing to press.
    if (QWidget* photo = widgetNamed("photo")) {
        QTest::mousePress(photo, Qt::RightButton, {}, QPoint(3, 3));
        QTest::mouseRelease(photo, Qt::RightButton, {}, QPoint(3, 3));
        expected.push_back("picture photo");
        sounds.push_back(directory + "/click.wav");
    }
    EXPECT_EQ(messages(), expected);
    EXPECT_EQ(clickPlayer().played, sounds);
    EXPECT_TRUE(errorReports().empty());
}

TEST_F(ScriptRunTest, AnUnderlinedLetterClicksItsButton)
{
    // A single "&" marks the letter after it. In "Save && &quit" the pair stands for one visible
    // "&" and the next "&" marks q, so the button answers to Q. The letter works with Alt and
    // without it, as the two keys below show.
    menus["menu1"] = "[main]\nobj_count=3\n"
                     "[obj_1]\ntype=button\nname=about\nw=60\nh=20\ncaption=&About\nrun1=message(\"about\")\n"
                     "[obj_2]\ntype=button\nname=quit\ny=30\nw=60\nh=20\ncaption=Save && &quit\nrun1=message(\"quit\")\n"
                     "[obj_3]\ntype=button\nname=hidden\ny=60\nw=60\nh=20\nvisible=0\ncaption=&Hidden\nrun1=message(\"hidden\")\n";
    startShown();
    QTest::keyClick(&widget(), Qt::Key_A);
    QTest::keyClick(&widget(), Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(&widget(), Qt::Key_S); // "&&" is a plain "&": S is no accelerator
    QTest::keyClick(&widget(), Qt::Key_H); // hidden buttons take no keys
    EXPECT_EQ(messages(), (std::vector<std::string> { "about", "quit" }));
}

TEST_F(ScriptRunTest, ATimerTickRunsItsSectionWithTheLastClickedObjectAsSelf)
{
    // The button has no run lines, yet clicking it still makes it the current object. That is why
    // the tick's text changes from "tick by <>" to "tick by <go>" without any script of the
    // button.
    menus["menu1"] = "[main]\nobj_count=2\n"
                     "[obj_1]\ntype=button\nname=go\nw=60\nh=20\n"
                     "[obj_2]\ntype=timer\nname=tick\ninterval=10\nrun1=message(\"tick by <self>\")\n";
    TForm1& window = startShown();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages().empty(); }, 2000));
    EXPECT_EQ(messages().front(), "tick by <>");
    click("go");
    // Counted after the click, so the wait below ends on a tick that came later than the click; an
    // earlier one would still show the empty name.
    const size_t before = messages().size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages().size() > before; }, 2000));
    EXPECT_EQ(messages().back(), "tick by <go>");
    EXPECT_EQ(window.engine().CurrentObjectName(), "go");
}

TEST_F(ScriptRunTest, TimerTicksRunNestedWhileABoxWaits)
{
    menus["menu1"] = "[main]\nobj_count=2\n"
                     "[obj_1]\ntype=button\nname=go\nw=60\nh=20\nrun1=message(\"wait\")\nrun2=message(\"after\")\n"
                     "[obj_2]\ntype=timer\nname=tick\ninterval=10\nrun1=message_info(\"tick\")\n";
    startShown();
    int depthInsideTick = 0;
    // The "wait" box stays open for 150 ms of event handling, enough for a 10 ms timer to tick
    // inside it. The first tick seen stores the engine's depth and later ones leave it alone: the
    // button's run makes 1, the tick within it 2.
    dialogs->onShow = [&] {
        const auto& last = dialogs->shown.back();
        if (last.text == "wait")
            processEventsFor(150);
        else if (last.text == "tick" && depthInsideTick == 0)
            depthInsideTick = form->engine().depth();
    };
    click("go");
    // messages() builds a new vector at each call, so one copy is kept for the iterators below to
    // share.
    const std::vector<std::string> shown = messages();
    const auto wait = std::find(shown.begin(), shown.end(), "wait");
    const auto after = std::find(shown.begin(), shown.end(), "after");
    ASSERT_NE(wait, shown.end());
    ASSERT_NE(after, shown.end());
    // Ticks may also come before the click or after the box, so the search covers just the stretch
    // between "wait" and "after".
    EXPECT_NE(std::find(wait, after, "tick"), after) << "no tick ran while the box waited";
    // The tick inside the box ran inside the button's run.
    EXPECT_EQ(depthInsideTick, 2);
    EXPECT_TRUE(errorReports().empty());
}

TEST_F(ScriptRunTest, ALoadMenuLineGoesOnWithTheNextLineOfTheNewMenu)
{
    // The line number carries over to the new menu: load_menu is run2, so the run goes on with
    // run3 of "second". Its run1 and run2 are skipped, "old three" is dropped, and form.caption
    // already gives the new menu's "two".
    menus["menu1"] = "[main]\ncaption=one\nrun1=message(\"first\")\nrun2=load_menu(\"second\")\nrun3=message(\"old three\")\n";
    menus["second"] = "[main]\ncaption=two\nrun1=message(\"new one\")\nrun2=message(\"new two\")\n"
                      "run3=message(\"new three form.caption\")\nrun4=message(\"new four\")\n";
    start();
    EXPECT_EQ(unpacked, (std::vector<std::string> { "menu1", "second" }));
    EXPECT_EQ(messages(), (std::vector<std::string> { "first", "new three two", "new four" }));
    EXPECT_TRUE(errorReports().empty());
}

TEST_F(ScriptRunTest, AScriptLineRunsAnotherObjectsSectionInsideTheRun)
{
    // The inner section runs to its end before run2 goes on, and "self" then means button_1 again,
    // although button_2 ran in between. A name that no object has, like "nobody", is passed over
    // without an error, so run4 still runs.
    menus["menu1"] = "[main]\nobj_count=2\n"
                     "[obj_1]\ntype=button\nname=button_1\nw=60\nh=20\n"
                     "run1=script(\"button_2\")\nrun2=message(\"back in self\")\nrun3=script(\"nobody\")\nrun4=message(\"end\")\n"
                     "[obj_2]\ntype=button\nname=button_2\ny=30\nw=60\nh=20\nrun1=message(\"two\")\n";
    startShown();
    click("button_1");
    EXPECT_EQ(messages(), (std::vector<std::string> { "two", "back in button_1", "end" }));
}

TEST_F(ScriptRunTest, RunawayRecursionIsAStackOverflowAndTheWindowStaysUsable)
{
    // The section calls itself without end. The error must unwind every nested run and be reported
    // once, not at each level, and the depth must be back at 0 for the next click to start a
    // normal run.
    menus["menu1"] = "[main]\nobj_count=2\n"
                     "[obj_1]\ntype=button\nname=again\nw=60\nh=20\nrun1=script(\"again\")\n"
                     "[obj_2]\ntype=button\nname=fine\ny=30\nw=60\nh=20\nrun1=message(\"still here\")\n";
    TForm1& window = startShown();
    click("again");
    EXPECT_EQ(errorReports(), (std::vector<std::string> { "Stack overflow" }));
    EXPECT_EQ(window.engine().depth(), 0);
    click("fine");
    EXPECT_EQ(messages(), (std::vector<std::string> { "still here" }));
}

TEST_F(ScriptRunTest, ErrorsInAHandlerAreReportedAndTheNextEventRuns)
{
    // The failing line ends its section, so "never" is not shown, but the error stays within that
    // one event and the other button works as before.
    menus["menu1"] = "[main]\nobj_count=2\n"
                     "[obj_1]\ntype=button\nname=bad\nw=60\nh=20\nrun1=create_dir(\"\")\nrun2=message(\"never\")\n"
                     "[obj_2]\ntype=button\nname=good\ny=30\nw=60\nh=20\nrun1=message(\"fine\")\n";
    startShown();
    click("bad");
    click("good");
    EXPECT_EQ(errorReports(), (std::vector<std::string> { "Unable to create directory" }));
    EXPECT_EQ(messages(), (std::vector<std::string> { "fine" }));
}

TEST_F(ScriptRunTest, CloseInTheStartScriptEndsTheLoopOnceTheWindowShowed)
{
    menus["menu1"] = "[main]\nrun1=close\nrun2=message(\"after close\")\n";
    QEventLoop loop;
    // Starts at -1 so that a box shown before any quit request, which stores 0, can be told from
    // no box at all.
    int quitsWhileRunning = -1;
    PlayerEnvironment quitting = environment();
    quitting.quitApplication = [&] {
        ++quitRequests;
        // FormCreate() asks to quit before loop.exec() is entered, and a direct quit() on a loop
        // that is not running would be lost. The queued call waits in the event queue until the
        // loop runs.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
    form = std::make_unique<TForm1>(toolkit, std::move(quitting));
    // The window's constructor has already created the recording boxes, so the hook can be set
    // before FormCreate() runs the start script.
    dialogs->onShow = [&] { quitsWhileRunning = quitRequests; };
    bool painted = false;
    QObject::connect(&widget(), &QtWindow::firstShown, [&] { painted = true; });
    form->FormCreate();
    // The rest of the script ran before the program was told to end.
    EXPECT_EQ(quitsWhileRunning, 0);
    EXPECT_EQ(messages(), (std::vector<std::string> { "after close" }));
    EXPECT_EQ(quitRequests, 1);
    widget().show();
    // Keeps a failure from hanging the test: after 5 seconds the loop ends with 1, while the
    // queued quit ends it with 0.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] { loop.exit(1); });
    guard.start(5000);
    EXPECT_EQ(loop.exec(), 0) << "the loop did not end";
    EXPECT_TRUE(widget().isVisible());
    // `close` is no FormClose: the scratch file stays.
    EXPECT_TRUE(std::filesystem::exists(directory + "/tovik_menu.$$$"));
    (void)painted;
}

TEST_F(ScriptRunTest, ClosingTheWindowRunsFormClose)
{
    menus["menu1"] = "[main]\n";
    startShown();
    ASSERT_TRUE(std::filesystem::exists(directory + "/tovik_menu.$$$"));
    // Closing the window removes the scratch file, unlike the script's `close` in the test above,
    // which asks to quit but leaves the file in place.
    widget().close();
    EXPECT_EQ(quitRequests, 1);
    EXPECT_FALSE(std::filesystem::exists(directory + "/tovik_menu.$$$"));
}

TEST_F(ScriptRunTest, LinesAreExpandedFromTheRunningWindow)
{
    writeFile("here.txt");
    std::filesystem::create_directory(directory + "/sub");
    menus["menu1"] = "[main]\ncaption=Demo\nw=300\nh=200\ncolor=255\nobj_count=1\n"
                     "[obj_1]\ntype=label\nname=title\nx=7\ncaption=Hello\n";
    struct Case {
        std::string line;
        std::string shown;
    };
    // Object and form properties, functions, variables and $...$ names are replaced inside the
    // quoted text, and the text around them stays. In the first row title.caption gives "Hello"
    // and title.x gives 7, so "Hello at 7" is shown. fileexists is false for the folder "sub",
    // which only direxists accepts.
    const Case cases[] = {
        { "message(\"title.caption at title.x\")", "Hello at 7" },
        { "message(\"form.caption form.w form.h form.color\")", "Demo 300 200 255" },
        { "message(\"calc(\"2*3+1\")\")", "7" },
        { "message(\"fileexists(\"here.txt\") fileexists(\"sub\") direxists(\"sub\")\")", "true false true" },
        { "message(\"varexists(\"count\")\")", "true" },
        { "message(\"count\")", "41" },
        { "message(\"$temp$\")", GetTempDir() },
        { "message(\"$prog_dir$\")", directory + "/" },
    };
    TForm1& window = startShown();
    // The window takes the menu's outer size again once the frame is known.
    ASSERT_TRUE(QTest::qWaitFor([&] { return widget().frameGeometry().width() == 300; }, 2000));
    // Has to come before the loop: the varexists row and the row that shows 41 both depend on it.
    window.engine().variables().assign("count", "41");
    for (const Case& row : cases) {
        // Emptied for each row, so that the comparison sees just the box of that line.
        dialogs->shown.clear();
        window.runEntryPoint([&] { window.engine().script(row.line); });
        EXPECT_EQ(messages(), (std::vector<std::string> { row.shown })) << row.line;
        EXPECT_TRUE(errorReports().empty()) << row.line;
    }
}

TEST_F(ScriptRunTest, ObjectNamesAreTheObjectKindsNamesSpelledExactly)
{
    menus["menu1"] = "[main]\nobj_count=1\n[obj_1]\ntype=button\nname=button_1\nw=60\nh=20\n";
    menus["unnamed"] = "[main]\nobj_count=1\n[obj_1]\ntype=label\ncaption=nameless\n";
    struct Case {
        std::string text;
        bool isObject;
    };
    // The part before the first dot decides, and what follows is not checked:
    // "button_1.hide.later" counts, and so does "button_1" with no dot at all. ".x" asks for an
    // object with an empty name, which this menu does not have.
    const Case cases[] = {
        { "button_1.caption", true },
        { "button_1.hide.later", true },
        { "button_1", true },
        // Scripts spell object names exactly, though the name space ignores case.
        { "Button_1.caption", false },
        // Auxiliary components of the object kinds count; the prototype speed button, the
        // players and the container are of other classes.
        { "Label1.caption", true },
        { "Timer1.interval", true },
        { "Sh.x", true },
        { "SpeedButton1.x", false },
        { "m_klik.x", false },
        { "MediaPlayer1.x", false },
        { "sd.x", false },
        { "form.caption", false },
        { "nobody.x", false },
        { ".x", false },
    };
    TForm1& window = startShown();
    for (const Case& row : cases)
        EXPECT_EQ(window.scriptHost().IsObjectName(row.text), row.isObject) << row.text;

    // An assignment to an object's property never makes a variable; a misspelt name does.
    // (Variable names ignore case, so the store is asked in between.)
    window.runEntryPoint([&] { window.engine().script("button_1.caption=Go"); });
    EXPECT_FALSE(window.engine().variables().contains("button_1.caption"));
    window.runEntryPoint([&] { window.engine().script("Button_1.caption=Go"); });
    EXPECT_TRUE(window.engine().variables().contains("Button_1.caption"));

    // An object without a name makes the empty object name an object's.
    window.runEntryPoint([&] { window.menu_load("unnamed"); });
    // The same text was no object's name in the table above. The label of "unnamed" has no name
    // line, and loading that menu changes the answer.
    EXPECT_TRUE(window.scriptHost().IsObjectName(".x"));
    EXPECT_TRUE(errorReports().empty());
}

TEST_F(ScriptRunTest, ShellCommandsGoToTheShell)
{
    writeFile("readme.txt");
    menus["menu1"] = "[main]\nrun1=execute(\"http://example.org\")\nrun2=readme.txt\n"
                     "run3=execute_with(\"editor\",\"readme.txt\")\nrun4=open_prog_dir\n";
    start();
    // Stops the test on a wrong count, because the lines below index the calls directly.
    ASSERT_EQ(shell->calls.size(), 4u);
    EXPECT_EQ(shell->calls[0].target, "http://example.org");
    // The file the existence test found, against the directory current at the time.
    EXPECT_EQ(shell->calls[1].target, directory + "/readme.txt");
    EXPECT_EQ(shell->calls[2].target, "editor");
    EXPECT_EQ(shell->calls[2].parameters, "readme.txt");
    EXPECT_TRUE(shell->calls[2].run);
    EXPECT_EQ(shell->calls[3].target, "");
}

}

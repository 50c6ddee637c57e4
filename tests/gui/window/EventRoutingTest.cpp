/*
 * Drives a shown menu window with synthetic mouse events and checks what each one sets off: the
 * current object name, the click sound and the script section that runs. The tests describe their
 * menus as ini text in `menus` before startShown(), since that call loads menu1, and then compare
 * what the fixture recorded in `scripts`, clickPlayer() and errorReports(). Errors thrown on the
 * way, by the sound player or by a script, must end up as reports and not leave the event handler.
 */
#include "PlayerFixture.h"

namespace autorun::test {

namespace {

// Stands for a sound file that exists but cannot be opened; the message carries fileName(), so the
// test also sees which path was tried.
class FailingSoundPlayer : public platform::RecordingSoundPlayer {
public:
    void open() override { raise("Cannot play \"%s\"", { fileName() }); }
};

}

class EventRoutingTest : public PlayerFixture {
protected:
    // Shown, with the start-up's own script runs forgotten.
    TForm1& startShown()
    {
        // The qualified name matters: a plain startShown() would call this method again without
        // end.
        TForm1& window = PlayerFixture::startShown();
        scripts.clear();
        return window;
    }
};

TEST_F(EventRoutingTest, ClicksRecordTheObjectPlayItsSoundAndRunItsSection)
{
    writeFile("click.wav");
    menus["menu1"] = "[main]\nobj_count=3\n"
                     "[obj_1]\ntype=button\nname=install\nw=60\nh=20\nmusic=click.wav\n"
                     "[obj_2]\ntype=label\nname=link\ny=40\ncaption=link\nmusic=click.wav\n"
                     "[obj_3]\ntype=shape\nname=box\ny=80\nw=30\nh=30\n";
    TForm1& window = startShown();
    QTest::mouseClick(widgetNamed("install"), Qt::LeftButton);
    EXPECT_EQ(window.engine().CurrentObjectName(), "install");
    // The right button counts as a click on a label too. The point (2, 2) lies just inside the
    // label's corner.
    QTest::mouseClick(widgetNamed("link"), Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_EQ(window.engine().CurrentObjectName(), "link");
    QTest::mouseClick(widgetNamed("box"), Qt::LeftButton, {}, QPoint(5, 5));
    // The click on the shape adds no "obj_3": a shape's section is not run by a click.
    EXPECT_EQ(scripts, (std::vector<std::string> { "obj_1", "obj_2" }));
    // Buttons play from under ProgramDir, labels the value as written.
    EXPECT_EQ(clickPlayer().played, (std::vector<std::string> { directory + "/click.wav", "click.wav" }));
}

// The sound system is readied once, for the first menu with click sounds, and not for a
// menu without any.
TEST_F(EventRoutingTest, TheFirstMenuWithClickSoundsReadiesTheSoundSystemOnce)
{
    menus["menu1"] = "[main]\nobj_count=1\n[obj_1]\ntype=button\nname=b\nw=60\nh=20\n";
    menus["sounds"] = "[main]\nobj_count=1\n[obj_1]\ntype=label\nname=l\ncaption=x\nmusic=click.wav\n";
    menus["more"] = "[main]\nobj_count=1\n[obj_1]\ntype=picture\nname=p\nmusic=other.wav\n";
    TForm1& window = startShown();
    // No object of menu1 has a music value, so the start alone prepares nothing.
    EXPECT_EQ(clickSoundPreparations, 0);
    window.menu_load("sounds");
    EXPECT_EQ(clickSoundPreparations, 1);
    window.menu_load("more");
    window.menu_load("menu1");
    EXPECT_EQ(clickSoundPreparations, 1);
}

TEST_F(EventRoutingTest, AMissingSoundIsSilentAndTheScriptStillRuns)
{
    // No file of this name is written, unlike in the test below, where the file exists and opening
    // it fails.
    menus["menu1"] = "[main]\nobj_count=1\n[obj_1]\ntype=button\nname=b\nw=60\nh=20\nmusic=nothing.wav\n";
    startShown();
    QTest::mouseClick(widgetNamed("b"), Qt::LeftButton);
    EXPECT_TRUE(clickPlayer().played.empty());
    EXPECT_EQ(scripts, (std::vector<std::string> { "obj_1" }));
}

TEST_F(EventRoutingTest, ASoundThatCannotOpenIsReportedAndTheScriptSkipped)
{
    writeFile("broken.wav");
    makeSoundPlayer = [] { return std::make_unique<FailingSoundPlayer>(); };
    menus["menu1"] = "[main]\nobj_count=1\n[obj_1]\ntype=button\nname=b\nw=60\nh=20\nmusic=broken.wav\n";
    startShown();
    QTest::mouseClick(widgetNamed("b"), Qt::LeftButton);
    EXPECT_EQ(errorReports(), (std::vector<std::string> { "Cannot play \"" + directory + "/broken.wav\"" }));
    // The exception from open() ends the click before its section runs, so "obj_1" is not
    // recorded.
    EXPECT_TRUE(scripts.empty());
}

TEST_F(EventRoutingTest, ScriptErrorsAreReportedAndTheNextEventRunsNormally)
{
    menus["menu1"] = "[main]\nobj_count=1\n[obj_1]\ntype=button\nname=b\nw=60\nh=20\n";
    startShown();
    int runs = 0;
    // The first click fails with a formatted message, the second with a standard library
    // exception, which is reported as "Out of memory".
    onScript = [&](const std::string&) {
        if (++runs == 1)
            raise("'%s' is not a valid integer value", { "x" });
        throw std::bad_alloc();
    };
    QTest::mouseClick(widgetNamed("b"), Qt::LeftButton);
    QTest::mouseClick(widgetNamed("b"), Qt::LeftButton);
    EXPECT_EQ(errorReports(), (std::vector<std::string> { "'x' is not a valid integer value", "Out of memory" }));
}

TEST_F(EventRoutingTest, TimersRunTheirSectionWithoutChangingTheCurrentObject)
{
    menus["menu1"] = "[main]\nobj_count=2\n[obj_1]\ntype=shape\n[obj_2]\ntype=timer\nname=tick\ninterval=10\n";
    TForm1& window = startShown();
    // Two runs show that the timer repeats. ASSERT stops the test here if none came, as front()
    // needs a non-empty vector.
    ASSERT_TRUE(QTest::qWaitFor([&] { return scripts.size() >= 2; }, 2000));
    EXPECT_EQ(scripts.front(), "obj_2");
    EXPECT_EQ(window.engine().CurrentObjectName(), "");
}

TEST_F(EventRoutingTest, MouseMovesAreSeenOnlyOverTheBareWindow)
{
    menus["menu1"] = "[main]\nobj_count=1\n[obj_1]\ntype=label\nname=l\nx=100\ny=100\nauto_size=0\nw=50\nh=50\n";
    TForm1& window = startShown();
    QTest::mouseMove(&widget(), QPoint(30, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.FormMouseX() == 30; }, 1000));
    EXPECT_EQ(window.FormMouseY(), 40);
    QTest::mouseMove(&widget(), QPoint(120, 120));
    // A move that is ignored leaves nothing to wait for, so the event loop gets 20 ms to deliver
    // it. The point (120, 120) is inside the label, which covers 100 to 149 both ways, and X must
    // stay 30.
    QTest::qWait(20);
    EXPECT_EQ(window.FormMouseX(), 30);
}

}

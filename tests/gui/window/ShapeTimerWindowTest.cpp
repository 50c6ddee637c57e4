// The window with the kinds that need no text: shapes and timers built from the menu, its
// switches, its read-outs and assignments through real script lines.
#include "AssignmentFixture.h"


namespace autorun::test {

// The fixture's own lines and read-outs, over menus of each test's own.
using ShapeTimerWindowTest = AssignmentFixture;

// The first menu builds objects on the window, and the second hides them without destroying them:
// box and tick are still used after menu_load, the shape then being invisible and the timer
// stopped.
TEST_F(ShapeTimerWindowTest, ObjectsAreBuiltOnTheWindowAndHiddenByASwitch)
{
    // Kinds are matched with their case: "Shape" in [obj_3] builds nothing, so no component named
    // "ignored" exists. The count of 13 is there to reach [obj_13], the number whose object
    // outlives a menu change.
    menus["menu1"] = "[main]\nobj_count=13\n"
                     "[obj_1]\ntype=shape\nname=box\nx=10\ny=20\nw=30\nh=40\n"
                     "[obj_2]\ntype=timer\nname=tick\ninterval=5000\n"
                     "[obj_3]\ntype=Shape\nname=ignored\n"
                     "[obj_13]\ntype=shape\nname=kept\n";
    menus["two"] = "[main]\nobj_count=0\n";
    startShown();
    auto* box = object<TShape>("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(widgetOf(*box).parentWidget(), &widget());
    EXPECT_EQ(widgetOf(*box).geometry(), QRect(10, 20, 30, 40));
    EXPECT_TRUE(widgetOf(*box).isVisible());
    EXPECT_EQ(form->components().find("ignored"), nullptr);
    auto* tick = object<TTimer>("tick");
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->isRunning());

    form->menu_load("two");
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(widgetOf(*box).isVisible());
    EXPECT_FALSE(tick->isRunning());
    EXPECT_TRUE(object<TShape>("kept")->isVisible()); // tagged 13, as the auxiliary components
}

TEST_F(ShapeTimerWindowTest, ATickRunsItsSectionAndAFreedTimerIsGoneAfterItsTick)
{
    menus["menu1"] = "[main]\nobj_count=1\n[obj_1]\ntype=timer\nname=tick\ninterval=1\n";
    useEngine = true;
    // Appended while the text still ends inside [obj_1], so both lines belong to the timer's own
    // section. The second one frees the timer whose tick is running it.
    menus["menu1"] += "run1=count=1\nrun2=tick.free\n";
    start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->components().find("tick") == nullptr; }, 2000));
    EXPECT_EQ(form->engine().variables().value(*form->engine().variables().find("count")), "1");
    // At an interval of 1 ms these 20 ms leave room for a late tick of the freed timer, whose
    // error would show in errorReports.
    QTest::qWait(20);
    EXPECT_TRUE(errorReports().empty());
}

TEST_F(ShapeTimerWindowTest, AutoSizeFitsTheClientAreaToTheShownShapes)
{
    menus["menu1"] = "[main]\nobj_count=2\nauto_size=1\n"
                     "[obj_1]\ntype=shape\nx=100\ny=10\nw=50\nh=20\n"
                     "[obj_2]\ntype=shape\nx=10\ny=200\nw=20\nh=30\nvisible=0\n";
    start();
    // The visible shape ends at 100 + 50 = 150 and 10 + 20 = 30. The hidden one would have
    // stretched the height to 200 + 30 = 230, so it does not count.
    EXPECT_EQ(widget().size(), QSize(150, 30));
}

// An assignment that succeeds returns an empty text from run, and a refused one returns its error
// message.
TEST_F(ShapeTimerWindowTest, TheWindowsPropertiesReadAndAssignThroughOneTable)
{
    menus["menu1"] = "[main]\ncaption=Start\ncolor=255\n";
    useEngine = true;
    startShown();
    EXPECT_EQ(readOut("form.caption form.color"), "Start 255");
    EXPECT_EQ(run("form.caption=Welcome"), "");
    EXPECT_EQ(run("form.hint=tip"), "");
    EXPECT_EQ(run("form.color=65280"), "");
    EXPECT_EQ(readOut("form.caption|form.hint|form.color"), "Welcome|tip|65280");
    EXPECT_EQ(widget().windowTitle(), QStringLiteral("Welcome"));
    // The lowest byte of a menu colour is red and the next one green: 65280 is 0x00FF00, pure
    // green, as 255 was pure red.
    EXPECT_EQ(widget().palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_EQ(run("form.w=400"), "");
    EXPECT_EQ(run("form.h=300"), "");
    EXPECT_EQ(readOut("form.w form.h"), "400 300");
    EXPECT_EQ(run("form.w=x"), "'x' is not a valid integer value");
    EXPECT_EQ(run("form.name=Form2"), "A component named Form2 already exists");
    EXPECT_EQ(run("form.font.name=Courier"), "");
    // A font assignment has to reach both the form's own record of the font and the Qt widget.
    EXPECT_EQ(form->windowFont().name, "Courier");
    EXPECT_EQ(widget().font().family(), QStringLiteral("Courier"));
    // Only the read-outs of the table expand: an assign-only property stays as written.
    EXPECT_EQ(readOut("form.name"), "form.name");
}

}

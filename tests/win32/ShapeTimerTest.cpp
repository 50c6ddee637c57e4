/*
 * Checks shapes, stacking, timers and cursors against real windows and the thread's message queue.
 * The shape tests create controls from menu text and read back painted pixels or window order.
 * Timers fire only while deliverUntil delivers messages, so nothing ticks between those calls.
 */
#include "Win32Events.h"
#include "Win32Fixture.h"

#include "model/TShape.h"
#include "model/TTimer.h"

namespace autorun::test {

using ShapeTimerTest = Win32Fixture;

TEST_F(ShapeTimerTest, FiguresAreDrawnInTheirBox)
{
    // Menu colours hold blue in the high byte, so rgbOf(0xFF0000) is 0x0000FF, blue, and the pen
    // comes out red. They match color=16711680 and pen_color=255 in the menu text below.
    const uint32_t fill = rgbOf(0xFF0000), pen = rgbOf(0x0000FF), bare = rgbOf(0x1E140A);
    struct Case {
        std::string shape;
        int x, y;
        uint32_t expected;
    };
    // Squares and circles take the shorter side, 50, and are centred, covering x 25 to 74. That
    // leaves (20, 25) outside the circle's square, while (27, 2) is inside the square but beyond
    // the curve.
    const Case cases[] = {
        { "rectangle", 0, 0, pen },
        { "rectangle", 99, 49, pen },
        { "rectangle", 10, 10, fill },
        { "square", 10, 25, bare }, // 50 by 50, centred in 100 by 50
        { "square", 25, 0, pen },
        { "circle", 50, 25, fill },
        { "circle", 20, 25, bare },
        { "circle", 27, 2, bare },
        { "ellipse", 50, 25, fill },
        { "ellipse", 1, 1, bare },
        { "roundrect", 0, 0, bare },
        { "roundrect", 50, 0, pen },
        { "Circle", 0, 0, pen }, // unknown word: stays a rectangle
    };
    windowPeer->setColor(0x1E140A);
    int k = 0;
    for (const Case& row : cases) {
        ++k;
        // Each case has its own section number and name, so the lookup by name finds the shape
        // just created and not an earlier one.
        const std::string name = "s" + std::to_string(k);
        load("[obj_" + std::to_string(k) + "]\ntype=shape\nname=" + name + "\nx=5\ny=6\nw=100\nh=50\ncolor=16711680\npen_color=255\nshape="
            + row.shape + "\n");
        shape_create(context(), k);
        auto& shape = object<TShape>(name);
        EXPECT_EQ(placeOf(shape), (Rect { 5, 6, 100, 50 }));
        EXPECT_EQ(pixelsOf(shape).at(row.x, row.y), row.expected) << row.shape << " at " << row.x << "," << row.y;
        shape.setVisible(false);
        EXPECT_FALSE(IsWindowVisible(handleOf(shape)));
    }
}

TEST_F(ShapeTimerTest, AThickPenStaysInsideTheBox)
{
    load("[obj_1]\ntype=shape\nname=s\nw=40\nh=30\ncolor=16711680\npen_color=255\npen_w=6\n");
    shape_create(context(), 1);
    const Pixels pixels = pixelsOf(object<TShape>("s"));
    // A 6 pixel pen kept inside covers 0 to 5 at the left and top, 34 to 39 at the right and 24 to
    // 29 at the bottom. A pen centred on the edge would reach only half as far and miss (3, 3) and
    // (36, 26).
    for (const auto& [x, y] : { std::pair { 0, 0 }, { 3, 3 }, { 39, 29 }, { 36, 26 } })
        EXPECT_EQ(pixels.at(x, y), rgbOf(0x000000FF)) << x << "," << y;
    EXPECT_EQ(pixels.at(8, 8), rgbOf(0xFF0000));
    EXPECT_EQ(pixels.at(31, 21), rgbOf(0xFF0000));
}

TEST_F(ShapeTimerTest, StackingFollowsTheModel)
{
    load("[obj_1]\ntype=shape\nname=a\nw=10\nh=10\n[obj_2]\ntype=shape\nname=b\nw=10\nh=10\n");
    shape_create(context(), 1);
    shape_create(context(), 2);
    auto& a = object<TShape>("a");
    auto& b = object<TShape>("b");
    // The newer control is on top: first among the window's children.
    EXPECT_EQ(GetWindow(window.handle(), GW_CHILD), handleOf(b));
    a.peer().raise();
    EXPECT_EQ(GetWindow(window.handle(), GW_CHILD), handleOf(a));
    b.peer().raise();
    a.peer().stackUnder(b.peer());
    // GW_HWNDNEXT gives the window directly below, so this also shows that nothing lies between
    // the two.
    EXPECT_EQ(GetWindow(handleOf(b), GW_HWNDNEXT), handleOf(a));
}

TEST_F(ShapeTimerTest, TimersTickOnlyWhenEnabledWithAnInterval)
{
    load("[obj_1]\ntype=timer\nname=fast\ninterval=10\n"
         "[obj_2]\ntype=timer\nname=zero\ninterval=0\n"
         "[obj_3]\ntype=timer\nname=off\ninterval=10\nenabled=0\n"
         "[obj_4]\ntype=timer\nname=huge\ninterval=-1\n");
    for (int k = 1; k <= 4; ++k)
        timer_create(context(), k);
    // Three ticks show that a timer repeats. `fired` records only "timer" and not which one
    // ticked, so the silent timers are checked through isRunning.
    EXPECT_TRUE(deliverUntil([&] { return fired.size() >= 3; }));
    for (const char* silent : { "zero", "off" })
        EXPECT_FALSE(object<TTimer>(silent).isRunning()) << silent;
    // An interval of -1 counts as running, unlike 0.
    EXPECT_TRUE(object<TTimer>("huge").isRunning());
    object<TTimer>("fast").setEnabled(false);
    EXPECT_FALSE(object<TTimer>("fast").isRunning());
}

TEST_F(ShapeTimerTest, AOnceTimerFiresOnceAndAStoppedOneNever)
{
    int once = 0, stopped = 0;
    auto first = toolkit.createTimer([&] { ++once; });
    auto second = toolkit.createTimer([&] { ++stopped; });
    first->start(10, TimerPeer::Repeat::Once);
    second->start(10, TimerPeer::Repeat::Always);
    EXPECT_TRUE(first->isActive());
    EXPECT_LE(first->remainingTime(), 10);
    second->stop();
    // A stopped timer reports -1, which keeps it apart from one that is due now with 0 left.
    EXPECT_EQ(second->remainingTime(), -1);
    EXPECT_TRUE(deliverUntil([&] { return once == 1; }));
    EXPECT_FALSE(first->isActive());
    // A posted task runs after what was queued before it: a timer message would have too.
    bool flushed = false;
    toolkit.post([&] { flushed = true; });
    EXPECT_TRUE(deliverUntil([&] { return flushed; }));
    EXPECT_EQ(once, 1);
    EXPECT_EQ(stopped, 0);
}

}

namespace autorun::test {

TEST_F(ShapeTimerTest, TheCursorIsTheControlsOrElseTheWindows)
{
    load("[obj_1]\ntype=shape\nname=hand\nw=10\nh=10\ncursor=-21\n[obj_2]\ntype=shape\nname=plain\nw=10\nh=10\ncursor=0\n");
    shape_create(context(), 1);
    shape_create(context(), 2);
    windowPeer->setCursor(-11);
    // Clears the cursor first, so one left by an earlier call cannot pass for the answer. The
    // message is then sent as if the mouse had moved over the control's client area, and the
    // cursor it set is read back.
    const auto cursorOver = [&](HWND control) {
        SetCursor(nullptr);
        SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    EXPECT_EQ(cursorOver(handleOf(object<TShape>("hand"))), LoadCursorW(nullptr, IDC_HAND));
    // The window's own decides where the control has none.
    const int16_t number = object<TShape>("plain").cursorNumber();
    ASSERT_EQ(number, 0) << "cursor=0 is the window's own";
    EXPECT_EQ(cursorOver(handleOf(object<TShape>("plain"))), LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_EQ(cursorOver(window.handle()), LoadCursorW(nullptr, IDC_WAIT));
}

}

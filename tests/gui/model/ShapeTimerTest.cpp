/*
 * Checks how shapes are painted and when timers fire, both built from menu sections. Shapes are
 * judged by single pixels of a window grab, so the window must be exposed before the first one is
 * examined. Timers are judged by the entries their ticks add to fired, which needs the event loop
 * to run, hence the QTest waits.
 */
#include "ObjectFixture.h"

#include "model/TShape.h"
#include "model/TTimer.h"

#include <QImage>
#include <QTest>

namespace autorun::test {

namespace {

QColor at(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

}

using ShapeTimerTest = ObjectFixture;

TEST_F(ShapeTimerTest, FiguresAreDrawnInTheirBox)
{
    // Menu colours keep red in the lowest byte: 16711680 is 0xFF0000 and paints blue, 255 paints
    // red. The third colour is expected wherever the figure leaves its box unpainted.
    const QColor fill(0, 0, 255), pen(255, 0, 0), bare(10, 20, 30);
    struct Case {
        std::string shape;
        QPoint point;
        QColor expected;
    };
    // Points are relative to the 100 by 50 box. The circle has its centre near 50,25 and a radius
    // of about 25, so 27,2 lies inside its square but some 32 pixels from the centre, and stays
    // bare.
    const Case cases[] = {
        { "rectangle", { 0, 0 }, pen },
        { "rectangle", { 10, 10 }, fill },
        { "square", { 10, 25 }, bare }, // 50 by 50, centred in 100 by 50
        { "square", { 25, 0 }, pen },
        { "circle", { 50, 25 }, fill },
        { "circle", { 20, 25 }, bare },
        { "circle", { 27, 2 }, bare },
        { "ellipse", { 50, 25 }, fill },
        { "ellipse", { 1, 1 }, bare },
        { "roundrect", { 0, 0 }, bare },
        { "roundrect", { 50, 0 }, pen },
        { "Circle", { 0, 0 }, pen }, // unknown word: stays a rectangle
    };
    int k = 0;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const Case& row : cases) {
        ++k;
        const std::string name = "s" + std::to_string(k);
        load("[obj_" + std::to_string(k) + "]\ntype=shape\nname=" + name
            + "\nw=100\nh=50\ncolor=16711680\npen_color=255\nshape=" + row.shape + "\n");
        shape_create(context(), k);
        auto& shape = object<TShape>(name);
        // No section gives a position, so the shapes share one place and the current one has to be
        // on top.
        widgetOf(shape).raise();
        const QImage image = window.grab(geometryOf(shape)).toImage();
        EXPECT_EQ(at(image, row.point.x(), row.point.y()), row.expected)
            << row.shape << " at " << row.point.x() << "," << row.point.y();
        shape.hide();
    }
}

TEST_F(ShapeTimerTest, ANearlyEmptyShapeIsAZeroSizedWhiteRectangle)
{
    load("[obj_1]\ntype=shape\nname=s\n");
    shape_create(context(), 1);
    auto& shape = object<TShape>("s");
    EXPECT_EQ(geometryOf(shape).size(), QSize(0, 0));
    EXPECT_EQ(widgetOf(shape).size(), QSize(0, 0));
    EXPECT_EQ(shape.figure(), TShape::Figure::Rectangle);
    EXPECT_EQ(shape.brushColor(), 16777215);
    EXPECT_EQ(shape.penColor(), 0);
    EXPECT_EQ(shape.penWidth(), 1);
    EXPECT_EQ(shape.tag(), 1);
}

TEST_F(ShapeTimerTest, TimersTickOnlyWhenEnabledWithAnInterval)
{
    load("[obj_1]\ntype=timer\nname=fast\ninterval=10\n"
         "[obj_2]\ntype=timer\nname=zero\ninterval=0\n"
         "[obj_3]\ntype=timer\nname=off\ninterval=10\nenabled=0\n"
         "[obj_4]\ntype=timer\nname=huge\ninterval=-1\n");
    for (int k = 1; k <= 4; ++k)
        timer_create(context(), k);
    // Only "fast" can supply these three ticks: "huge" would need some 49 days for its first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired.size() >= 3; }, 2000));
    for (const char* silent : { "zero", "off" })
        EXPECT_FALSE(object<TTimer>(silent).isRunning()) << silent;
    // The largest interval must not wrap into a short one.
    EXPECT_TRUE(object<TTimer>("huge").isRunning());
    // -1 is read as an unsigned 32-bit number, 0xFFFFFFFF.
    EXPECT_EQ(object<TTimer>("huge").interval(), 4294967295u);
    object<TTimer>("fast").setEnabled(false);
    const size_t ticks = fired.size();
    // Long enough for about six more ticks of 10 ms if disabling had not stopped the timer.
    QTest::qWait(60);
    EXPECT_EQ(fired.size(), ticks);
}

TEST_F(ShapeTimerTest, AReusedTimerTakesTheNewSection)
{
    load("[obj_1]\ntype=timer\nname=t\ninterval=5000\n[obj_7]\ntype=timer\nname=T\ninterval=10\n");
    timer_create(context(), 1);
    // T and t are one name, so the second section goes to the existing timer.
    timer_create(context(), 7);
    EXPECT_EQ(components.count(), 1u);
    EXPECT_EQ(object<TTimer>("t").tag(), 7);
    // The old interval of 5000 ms could not fire within this 2000 ms limit, so a tick shows that
    // 10 ms took over.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fired.empty(); }, 2000));
}

}

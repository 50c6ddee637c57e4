/*
 * Starts the player window from menu text and checks what the Qt widget then shows: size, place,
 * title, colours, frame style and mask. The tests put the text in `menus` under a name, "menu1"
 * being the one read at start-up, and call start(), which leaves showing the window to the test,
 * or startShown(). widget() gives the Qt side of that window, while errorReports() and `scripts`
 * tell what failed and which scripts were asked for. `menus` has to be filled before the start,
 * and the first show moves the window, so checks of its place depend on whether it has been shown.
 */
#include "PlayerFixture.h"

#include "model/Colors.h"
#include "qt/QtColors.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

namespace autorun::test {

using StartUpTest = PlayerFixture;

TEST_F(StartUpTest, AMenuWithoutMainGivesTheDefaultWindow)
{
    // There is no [main] here to give an obj_count, so [obj_1] is not built and the window keeps
    // its defaults.
    menus["menu1"] = "[obj_1]\ntype=nothing\n";
    TForm1& window = start();
    EXPECT_EQ(unpacked, (std::vector<std::string> { "menu1" }));
    EXPECT_EQ(window.ProgramDir(), directory + "/");
    EXPECT_EQ(widget().frameGeometry().size(), QSize(340, 363));
    EXPECT_EQ(widget().windowTitle(), QStringLiteral("AutoRun from Qarno"));
    EXPECT_EQ(window.menuColor(), clBtnFace);
    EXPECT_EQ(widget().palette().color(QPalette::Window), colorFromMenu(clBtnFace));
    // Twelve is the count before any menu object is added; the `obj_count=3` row further down
    // reaches 13 with one label.
    EXPECT_EQ(window.components().count(), 12u); // the auxiliary components only
    EXPECT_EQ(scripts, (std::vector<std::string> { "main" }));
    widget().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget()));
    // Once the platform has put its frame around the window, the outer size is the menu's.
    QTest::qWait(20);
    EXPECT_EQ(widget().frameGeometry().size(), QSize(340, 363));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Centring uses the whole screen and integer division: on 1024 x 768 the corner is ((1024 -
    // 340) / 2, (768 - 363) / 2) = (342, 202).
    EXPECT_EQ(widget().frameGeometry().topLeft(), QPoint((screen.width() - 340) / 2, (screen.height() - 363) / 2));
    EXPECT_TRUE(errorReports().empty());
}

TEST_F(StartUpTest, WithoutAPackageEveryKeyTakesItsDefault)
{
    start(); // no "menu1": the scratch file stays empty
    EXPECT_EQ(widget().frameGeometry().size(), QSize(340, 363));
    EXPECT_TRUE(errorReports().empty());
}

TEST_F(StartUpTest, MainKeysApplyToTheWindow)
{
    struct Case {
        std::string keys;
        std::function<void(QtWindow&, TForm1&)> check;
    };
    // Numbers are cut to the width of their setting: alpha 256 keeps its low byte 0 and is fully
    // clear, -1 becomes 255 and is opaque, and cursor 65515 is 65536 - 21, the same as -21.
    // Colours have red in the low byte, so 255 is pure red. Text that is no number, such as
    // `w=wide`, gives the default 340 without an error. Captions are read as Windows-1251. In the
    // `obj_count=3` row neither the type "Label" nor the absent [obj_3] adds a component or
    // reports an error. With auto_size the shape's far edges set the size: 10 + 90 by 10 + 40.
    const Case cases[] = {
        { "color=255", [](QtWindow& w, TForm1&) { EXPECT_EQ(w.palette().color(QPalette::Window), QColor(255, 0, 0)); } },
        { "alpha_blend=256", [](QtWindow& w, TForm1&) { EXPECT_DOUBLE_EQ(w.windowOpacity(), 0.0); } },
        { "alpha_blend=-1", [](QtWindow& w, TForm1&) { EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0); } },
        { "alpha_blend=128", [](QtWindow& w, TForm1&) { EXPECT_NEAR(w.windowOpacity(), 128 / 255.0, 0.01); } },
        { "cursor=-21", [](QtWindow& w, TForm1&) { EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor); } },
        { "cursor=65515", [](QtWindow& w, TForm1&) { EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor); } }, // low 16 bits
        { "w=500\nh=200", [](QtWindow& w, TForm1&) { EXPECT_EQ(w.frameGeometry().size(), QSize(500, 200)); } },
        { "w=wide", [](QtWindow& w, TForm1&) { EXPECT_EQ(w.frameGeometry().width(), 340); } },
        { "caption=Setup", [](QtWindow& w, TForm1&) { EXPECT_EQ(w.windowTitle(), QStringLiteral("Setup")); } },
        { "caption=\xCC\xE5\xED\xFE", [](QtWindow& w, TForm1&) { EXPECT_EQ(w.windowTitle(), QStringLiteral(u"Меню")); } },
        { "window=2", [](QtWindow& w, TForm1&) { EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint)); } },
        { "window=3", [](QtWindow& w, TForm1&) { EXPECT_EQ(w.windowFlags() & Qt::WindowType_Mask, Qt::Tool); } },
        { "window=9", [](QtWindow& w, TForm1&) { EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint)); } },
        { "w=100\nh=80\nleft=10\ntop=20", [](QtWindow& w, TForm1&) { EXPECT_EQ(w.frameGeometry(), QRect(10, 20, 100, 80)); } },
        { "obj_count=3\n[obj_1]\ntype=label\nname=a\n[obj_2]\ntype=Label\nname=b",
            [](QtWindow&, TForm1& f) { EXPECT_EQ(f.components().count(), 13u); } },
        { "auto_size=1\nobj_count=1\n[obj_1]\ntype=shape\nx=10\ny=10\nw=90\nh=40",
            [](QtWindow& w, TForm1&) { EXPECT_EQ(w.frameGeometry().size(), QSize(100, 50)); } },
    };
    for (const Case& row : cases) {
        menus["menu1"] = "[main]\n" + row.keys + "\n";
        SCOPED_TRACE(row.keys);
        // The window is started anew for each row, so no key carries over from the row before;
        // widget() is asked for only afterwards.
        TForm1& window = start();
        row.check(widget(), window);
        EXPECT_TRUE(errorReports().empty());
    }
}

TEST_F(StartUpTest, TheFirstShowCentresWhateverTheMenuSaid)
{
    menus["menu1"] = "[main]\nleft=10\ntop=10\n";
    menus["two"] = "[main]\nleft=10\ntop=20\n";
    TForm1& window = startShown();
    // The default 340 x 363 window would be centred at (10, 10) only on a screen of 360 x 383, so
    // on other screens this tells centring from the menu's own place.
    EXPECT_NE(widget().frameGeometry().topLeft(), QPoint(10, 10));
    // The window has been shown by now, so the second menu's left and top are obeyed as written.
    window.menu_load("two");
    EXPECT_EQ(widget().frameGeometry().topLeft(), QPoint(10, 20));
}

TEST_F(StartUpTest, AFrameStyleOutlivesAMenuThatSetsNone)
{
    menus["menu1"] = "[main]\nwindow=2\n";
    menus["two"] = "[main]\nwindow=0\n";
    TForm1& window = start();
    widget().show();
    window.menu_load("two");
    EXPECT_TRUE(widget().windowFlags().testFlag(Qt::FramelessWindowHint));
    // Qt hides a widget when its window flags are set, so a load that touches the flags has to
    // show the window again.
    EXPECT_TRUE(widget().isVisible());
}

TEST_F(StartUpTest, AnErrorEndsStartUpWhereItHappened)
{
    // The name of [obj_2] starts with a digit and is refused. What came before it stays, namely
    // the caption and the label "first"; [obj_3] is not built.
    menus["menu1"] = "[main]\ncaption=Half\nobj_count=3\n[obj_1]\ntype=label\nname=first\n"
                     "[obj_2]\ntype=label\nname=9lives\n[obj_3]\ntype=label\nname=third\n";
    start();
    EXPECT_EQ(errorReports(), (std::vector<std::string> { "''9lives'' is not a valid component name" }));
    EXPECT_EQ(widget().windowTitle(), QStringLiteral("Half"));
    EXPECT_NE(object<TLabel>("first"), nullptr);
    EXPECT_EQ(object<TLabel>("third"), nullptr);
    EXPECT_TRUE(scripts.empty()); // the "main" script is skipped
}

TEST_F(StartUpTest, TheApplicationTitleIsTheFileNameBeforeItsFirstDot)
{
    struct Case {
        std::string path;
        std::string title;
    };
    // The folder is taken off before the first dot is looked for: "/a.b/plain" gives "plain", not
    // "a", and "my.menu.player" gives "my".
    const Case cases[] = {
        { "/media/stick/autorun.exe", "autorun" },
        { "/opt/x/my.menu.player", "my" },
        { "player", "player" },
        { "/a.b/plain", "plain" },
    };
    for (const Case& row : cases)
        EXPECT_EQ(applicationTitleOf(row.path), row.title) << row.path;
}

TEST_F(StartUpTest, TransparentColourKeyCutsHolesIntoTheWindow)
{
    menus["menu1"] = "[main]\ncolor=255\nw=200\nh=100\ntransparent=1\ntransparent_color=255\nobj_count=1\n"
                     "[obj_1]\ntype=shape\nx=10\ny=10\nw=50\nh=50\ncolor=65280\n";
    TForm1& window = startShown();
    window.updateTransparency();
    // A point inside the mask is a visible one. The shape covers 10 to 59 in both directions, so
    // (150, 50) lies on the red key colour and is cut out, while (30, 30) lies on the green shape
    // and stays.
    EXPECT_FALSE(widget().mask().contains(QPoint(150, 50)));
    EXPECT_TRUE(widget().mask().contains(QPoint(30, 30)));
}

// The shape the window takes is the same however often it is taken again: the drawing it
// comes from covers the whole window, from the window's corner, whatever shape the window
// has now. A window of nothing but the key colour is see-through everywhere.
TEST_F(StartUpTest, TheColourKeysShapeStaysPutWhenItIsTakenAgain)
{
    menus["menu1"] = "[main]\ncolor=255\nw=200\nh=150\ntransparent=1\ntransparent_color=255\nobj_count=2\n"
                     "[obj_1]\ntype=shape\nname=box\nx=50\ny=40\nw=30\nh=20\ncolor=65280\n"
                     "[obj_2]\ntype=shape\nname=bar\nx=120\ny=100\nw=40\nh=10\ncolor=16711680\n";
    TForm1& window = startShown();
    const QRegion expected = QRegion(50, 40, 30, 20) + QRegion(120, 100, 40, 10);
    for (int again = 0; again < 3; ++again) {
        window.updateTransparency();
        widget().updateColorKey();
        EXPECT_EQ(widget().mask(), expected) << "taken " << again + 1 << " more times";
    }
    object<TShape>("box")->hide();
    object<TShape>("bar")->hide();
    widget().updateColorKey();
    EXPECT_FALSE(widget().mask().isEmpty()) << "an empty mask would show the whole window";
    // Qt takes an empty region as no mask at all, so a wholly see-through window needs a mask that
    // is not empty but lies outside the widget's rectangle.
    EXPECT_TRUE((widget().mask() & widget().rect()).isEmpty());
    object<TShape>("box")->show();
    widget().updateColorKey();
    EXPECT_EQ(widget().mask(), QRegion(50, 40, 30, 20));
}

// What a script changes once the window is shown takes the shape with it when it is painted:
// an object shown, moved or hidden shows (and takes clicks) where it is drawn, and nowhere
// else, as the system's colour key does on Windows.
TEST_F(StartUpTest, TheColourKeysShapeFollowsWhatIsPainted)
{
    menus["menu1"] = "[main]\ncolor=255\nw=200\nh=150\ntransparent=1\ntransparent_color=255\nobj_count=1\n"
                     "[obj_1]\ntype=shape\nname=box\nx=50\ny=40\nw=30\nh=20\ncolor=65280\nvisible=0\n";
    startShown();
    QCoreApplication::processEvents();
    EXPECT_TRUE((widget().mask() & widget().rect()).isEmpty());
    TShape& box = *object<TShape>("box");
    // The mask changes with a later paint event, so it is polled for up to two seconds. Comparing
    // the whole region also proves that the box's former place is gone after a move.
    const auto painted = [&](const QRegion& expected) {
        return QTest::qWaitFor([&] { return widget().mask() == expected; }, 2000);
    };
    box.show();
    EXPECT_TRUE(painted(QRegion(50, 40, 30, 20))) << "shown";
    box.setBounds({ 100, 90, 30, 20 });
    EXPECT_TRUE(painted(QRegion(100, 90, 30, 20))) << "moved";
    box.hide();
    // With nothing left to see, the mask is some region outside the window, so only its overlap
    // with the window is tested, not its exact value.
    EXPECT_TRUE(QTest::qWaitFor([&] { return (widget().mask() & widget().rect()).isEmpty(); }, 2000)) << "hidden";
}

}

/*
 * Starts the player window from menu text held in memory and checks what start-up leaves behind:
 * outer size, position, title, colours, window flags, component count, error reports and scripts
 * run. Tests that need a menu put its text in the menus map before calling start(), which opens
 * "menu1"; a second menu is brought in later through menu_load(). Expected places and sizes are
 * those of the outer geometry, frame included, so position checks come after the window has been
 * exposed.
 */
#include "PlayerFixture.h"

#include "objects/Colors.h"

#include <QGuiApplication>
#include <QScreen>

namespace autorun::test {

using StartUpTest = PlayerFixture;

TEST_F(StartUpTest, AMenuWithoutMainGivesTheDefaultWindow)
{
    // There is an object section but no [main], hence no obj_count either, and the object is not
    // created.
    menus["menu1"] = "[obj_1]\ntype=nothing\n";
    TForm1& window = start();
    EXPECT_EQ(unpacked, (std::vector<std::string> { "menu1" }));
    EXPECT_EQ(window.ProgramDir(), directory + "/");
    EXPECT_EQ(window.outerGeometry().size(), QSize(340, 363));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("AutoRun from Qarno"));
    EXPECT_EQ(window.menuColor(), clBtnFace);
    EXPECT_EQ(window.palette().color(QPalette::Window), colorFromMenu(clBtnFace));
    EXPECT_EQ(window.components().count(), 12u); // the auxiliary components only
    EXPECT_EQ(scripts, (std::vector<std::string> { "main" }));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Once the platform has put its frame around the window, the outer size is the menu's.
    QTest::qWait(20);
    EXPECT_EQ(window.outerGeometry().size(), QSize(340, 363));
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // The centre comes from the full screen geometry, not the available area, with integer
    // division: on a screen 800 wide the left edge is (800 - 340) / 2 = 230.
    EXPECT_EQ(window.outerGeometry().topLeft(), QPoint((screen.width() - 340) / 2, (screen.height() - 363) / 2));
    EXPECT_TRUE(errorReports().empty());
}

TEST_F(StartUpTest, WithoutAPackageEveryKeyTakesItsDefault)
{
    TForm1& window = start(); // no "menu1": the scratch file stays empty
    EXPECT_EQ(window.outerGeometry().size(), QSize(340, 363));
    EXPECT_TRUE(errorReports().empty());
}

TEST_F(StartUpTest, MainKeysApplyToTheWindow)
{
    struct Case {
        std::string keys;
        std::function<void(TForm1&)> check;
    };
    // Colours keep red in the low byte, so 255 is pure red. Opacity uses the low byte of its
    // number: 256 becomes 0 and -1 becomes 255, fully opaque. Cursor 65515 is 65536 - 21, the same
    // as -21. The 13 components are the 12 auxiliary ones plus one label, because the type "Label"
    // with a capital creates nothing. With auto_size the window ends at the shape's far edges, 10
    // + 90 and 10 + 40.
    const Case cases[] = {
        { "color=255", [](TForm1& w) { EXPECT_EQ(w.palette().color(QPalette::Window), QColor(255, 0, 0)); } },
        { "alpha_blend=256", [](TForm1& w) { EXPECT_DOUBLE_EQ(w.windowOpacity(), 0.0); } },
        { "alpha_blend=-1", [](TForm1& w) { EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0); } },
        { "alpha_blend=128", [](TForm1& w) { EXPECT_NEAR(w.windowOpacity(), 128 / 255.0, 0.01); } },
        { "cursor=-21", [](TForm1& w) { EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor); } },
        { "cursor=65515", [](TForm1& w) { EXPECT_EQ(w.cursor().shape(), Qt::PointingHandCursor); } }, // low 16 bits
        { "w=500\nh=200", [](TForm1& w) { EXPECT_EQ(w.outerGeometry().size(), QSize(500, 200)); } },
        { "w=wide", [](TForm1& w) { EXPECT_EQ(w.outerGeometry().width(), 340); } },
        { "caption=Setup", [](TForm1& w) { EXPECT_EQ(w.windowTitle(), QStringLiteral("Setup")); } },
        { "caption=\xCC\xE5\xED\xFE", [](TForm1& w) { EXPECT_EQ(w.windowTitle(), QStringLiteral(u"Меню")); } },
        { "window=2", [](TForm1& w) { EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint)); } },
        { "window=3", [](TForm1& w) { EXPECT_EQ(w.windowFlags() & Qt::WindowType_Mask, Qt::Tool); } },
        { "window=9", [](TForm1& w) { EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint)); } },
        { "w=100\nh=80\nleft=10\ntop=20", [](TForm1& w) { EXPECT_EQ(w.outerGeometry(), QRect(10, 20, 100, 80)); } },
        { "obj_count=3\n[obj_1]\ntype=label\nname=a\n[obj_2]\ntype=Label\nname=b",
            [](TForm1& w) { EXPECT_EQ(w.components().count(), 13u); } },
        { "auto_size=1\nobj_count=1\n[obj_1]\ntype=shape\nx=10\ny=10\nw=90\nh=40",
            [](TForm1& w) { EXPECT_EQ(w.outerGeometry().size(), QSize(100, 50)); } },
    };
    // The row's text goes straight after [main], so a row that needs objects opens their sections
    // after its own main keys.
    for (const Case& row : cases) {
        menus["menu1"] = "[main]\n" + row.keys + "\n";
        SCOPED_TRACE(row.keys);
        row.check(start());
        // Unusable values such as "w=wide" must fall back to the default without a report.
        EXPECT_TRUE(errorReports().empty());
    }
}

TEST_F(StartUpTest, TheFirstShowCentresWhateverTheMenuSaid)
{
    menus["menu1"] = "[main]\nleft=10\ntop=10\n";
    menus["two"] = "[main]\nleft=10\ntop=20\n";
    TForm1& window = start();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_NE(window.outerGeometry().topLeft(), QPoint(10, 10));
    // Loading a menu into a window that is already shown does apply its left and top.
    window.menu_load("two");
    EXPECT_EQ(window.outerGeometry().topLeft(), QPoint(10, 20));
}

TEST_F(StartUpTest, AFrameStyleOutlivesAMenuThatSetsNone)
{
    menus["menu1"] = "[main]\nwindow=2\n";
    // window=0 leaves the flags as they are instead of restoring a frame.
    menus["two"] = "[main]\nwindow=0\n";
    TForm1& window = start();
    window.show();
    window.menu_load("two");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Qt hides a widget when its window flags are set, so a menu change must not leave the window
    // hidden.
    EXPECT_TRUE(window.isVisible());
}

TEST_F(StartUpTest, AnErrorEndsStartUpWhereItHappened)
{
    // The second name starts with a digit, which raises the error. The caption and the first
    // object come before it and stay; the third object is never reached.
    menus["menu1"] = "[main]\ncaption=Half\nobj_count=3\n[obj_1]\ntype=label\nname=first\n"
                     "[obj_2]\ntype=label\nname=9lives\n[obj_3]\ntype=label\nname=third\n";
    TForm1& window = start();
    EXPECT_EQ(errorReports(), (std::vector<std::string> { "''9lives'' is not a valid component name" }));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Half"));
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
    // The folder is cut off before the dot is looked for, so the dot in "/a.b/" does not count.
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
    // The window colour equals the key colour 255 and is cut out of the mask. The shape is green,
    // 65280, and covers 10 to 59 both ways, so the point (30, 30) stays while (150, 50) is a hole.
    menus["menu1"] = "[main]\ncolor=255\nw=200\nh=100\ntransparent=1\ntransparent_color=255\nobj_count=1\n"
                     "[obj_1]\ntype=shape\nx=10\ny=10\nw=50\nh=50\ncolor=65280\n";
    TForm1& window = start();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.updateTransparency();
    EXPECT_FALSE(window.mask().contains(QPoint(150, 50)));
    EXPECT_TRUE(window.mask().contains(QPoint(30, 30)));
}

}

// The menu worked by the keyboard alone on a real Qt window: Tab and Shift+Tab among the
// objects a click works, Return and Space as clicks, the focus ring, the default button and
// Escape, the focus over a menu switch, and what a screen reader reads of the objects.
#include "PlayerFixture.h"

#include "model/InputFilters.h"
#include "model/TImage.h"
#include "model/TRichEdit.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QImage>

namespace autorun::test {

namespace {

// Four clickable objects and three that are not, numbered out of their places on the window.
constexpr std::string_view fourClickable = "[main]\nobj_count=7\n"
                                           "[obj_1]\ntype=label\nname=title\ncaption=Title\n"
                                           "[obj_2]\ntype=button\nname=install\ny=20\nw=80\nh=20\ncaption=&Install\nrun1=a\n"
                                           "[obj_3]\ntype=label\nname=site\ny=50\ncaption=Our site\nrun1=b\n"
                                           "[obj_4]\ntype=button\nname=off\ny=70\nw=80\nh=20\nenabled=0\n"
                                           "[obj_5]\ntype=memo\nname=notes\ny=100\nw=80\nh=40\nread_only=1\n"
                                           "[obj_6]\ntype=picture\nname=logo\nx=100\nw=30\nh=30\nrun1=c\nalt=Logo\n"
                                           "[obj_7]\ntype=button\nname=exit\nx=100\ny=40\nw=80\nh=20\ncaption=E&xit\nrun1=d\n";

}

// Works the menu with key events sent to the widget that has the Qt input focus. The tests compare
// two views of that focus: the form's own, through focusedName(), and QApplication::focusWidget(),
// which must name the same object.
class KeyboardTest : public PlayerFixture {
protected:
    TForm1& startShown()
    {
        TForm1& window = PlayerFixture::startShown();
        widget().activateWindow();
        // Qt reports no focus widget until the window is active, and press() would then send its
        // keys to the window instead of to an object.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget()));
        scripts.clear();
        return window;
    }

    // A key as the user presses it: to the widget with the input focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // With no focused widget the key goes to the window itself, so a test can still press keys
        // there.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &widget();
        QTest::keyClick(target, key, modifiers);
    }

    // Gives an empty string when no object has the focus, so a comparison with a name fails
    // without a null access. The form must have been started.
    std::string focusedName() const
    {
        const TControl* focused = form->keyboardFocus().focused();
        return focused ? focused->name() : std::string();
    }
};

TEST_F(KeyboardTest, TabAndShiftTabVisitTheClickableObjectsInTheirOrderAndWrap)
{
    menus["menu1"] = fourClickable;
    startShown();
    EXPECT_EQ(focusedName(), "install") << "the first clickable object takes the focus";
    EXPECT_EQ(QApplication::focusWidget(), widgetNamed("install"));
    // The order follows the section numbers, not the places: logo (obj_6) is at the top of the
    // window but comes after site (obj_3) at y=50. The title without a script, the disabled button
    // and the read-only memo are passed over. The fourth Tab wraps from exit to install, and the
    // first Shift+Tab wraps back.
    const std::vector<std::pair<Qt::KeyboardModifiers, std::string>> steps = {
        { Qt::NoModifier, "site" },
        { Qt::NoModifier, "logo" },
        { Qt::NoModifier, "exit" },
        { Qt::NoModifier, "install" },
        { Qt::ShiftModifier, "exit" },
        { Qt::ShiftModifier, "logo" },
    };
    for (const auto& [modifiers, expected] : steps) {
        press(Qt::Key_Tab, modifiers);
        EXPECT_EQ(focusedName(), expected);
        EXPECT_EQ(QApplication::focusWidget(), widgetNamed(expected));
    }
    EXPECT_TRUE(scripts.empty()) << "moving the focus runs nothing";
}

TEST_F(KeyboardTest, ReturnAndSpaceDoWhatAClickDoes)
{
    writeFile("click.wav");
    menus["menu1"] = "[main]\nobj_count=3\n"
                     "[obj_1]\ntype=button\nname=install\nw=80\nh=20\nmusic=click.wav\nrun1=a\n"
                     "[obj_2]\ntype=label\nname=site\ny=50\ncaption=Our site\nmusic=click.wav\nrun1=b\n"
                     "[obj_3]\ntype=picture\nname=logo\nx=100\nw=30\nh=30\nmusic=click.wav\nrun1=c\n";
    TForm1& window = startShown();
    // No Tab is needed first: install, the first clickable object, has the focus from the start.
    press(Qt::Key_Return);
    EXPECT_EQ(window.engine().CurrentObjectName(), "install");
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    EXPECT_EQ(window.engine().CurrentObjectName(), "site");
    press(Qt::Key_Tab);
    // Qt gives the keypad's Enter a key code of its own, apart from Key_Return, so it needs its
    // own check.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(window.engine().CurrentObjectName(), "logo");
    EXPECT_EQ(scripts, (std::vector<std::string> { "obj_1", "obj_2", "obj_3" }));
    // Buttons and pictures play from under ProgramDir, labels the value as written.
    EXPECT_EQ(clickPlayer().played,
        (std::vector<std::string> { directory + "/click.wav", "click.wav", directory + "/click.wav" }));
}

TEST_F(KeyboardTest, AMemoThatTakesInputIsReachedAndKeepsItsOwnKeys)
{
    // The default button is set so that a Return let through by the memo would show up as a run of
    // obj_2.
    menus["menu1"] = "[main]\nobj_count=2\ndefault_button=go\n"
                     "[obj_1]\ntype=memo\nname=name\nw=80\nh=40\n"
                     "[obj_2]\ntype=button\nname=go\ny=50\nw=80\nh=20\nrun1=a\n";
    startShown();
    EXPECT_EQ(focusedName(), "name") << "a memo first in the order takes the focus";
    EXPECT_EQ(QApplication::focusWidget(), widgetNamed("name"));
    press(Qt::Key_A);
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    press(Qt::Key_B);
    // The space and the Return went into the text, the latter as "\r\n"; on a button or label the
    // same keys would have been clicks.
    EXPECT_EQ(object<TRichEdit>("name")->text(), "a \r\nb");
    EXPECT_TRUE(scripts.empty()) << "the memo's Return is its own, not the default button's";
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "go");
    EXPECT_EQ(object<TRichEdit>("name")->text(), "a \r\nb") << "Tab leaves the memo";
    // With two objects in the order, Tab from the button wraps to the memo.
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "name");
}

TEST_F(KeyboardTest, TheDefaultButtonTakesReturnAndEscapeClosesOnlyWhereTheMenuSaysSo)
{
    // This menu sets neither default_button nor escape_closes, so Escape asks for nothing and
    // Return belongs to the focused object.
    menus["menu1"] = "[main]\nobj_count=2\n"
                     "[obj_1]\ntype=button\nname=back\nw=80\nh=20\nrun1=a\n"
                     "[obj_2]\ntype=button\nname=next\ny=30\nw=80\nh=20\nrun1=b\n";
    // NEXT names the button called next: letter case does not count in default_button.
    menus["asks"] = "[main]\nobj_count=2\ndefault_button=NEXT\nescape_closes=1\n"
                    "[obj_1]\ntype=button\nname=back\nw=80\nh=20\nrun1=a\n"
                    "[obj_2]\ntype=button\nname=next\ny=30\nw=80\nh=20\nrun1=b\n";
    TForm1& window = startShown();
    press(Qt::Key_Escape);
    EXPECT_EQ(quitRequests, 0);
    press(Qt::Key_Return);
    EXPECT_EQ(scripts, (std::vector<std::string> { "obj_1" }));
    scripts.clear();
    window.menu_load("asks");
    // The focus has to be on the other button here, or the Return below would not tell the default
    // button from the focused one.
    EXPECT_EQ(focusedName(), "back");
    press(Qt::Key_Return);
    EXPECT_EQ(scripts, (std::vector<std::string> { "obj_2" })) << "the default button, wherever the focus is";
    press(Qt::Key_Space);
    EXPECT_EQ(scripts, (std::vector<std::string> { "obj_2", "obj_1" })) << "Space stays the focused object's";
    // A disabled default button leaves Return to the focused object.
    object<TLbSpeedButton>("next")->setEnabled(false);
    // The focus is still on back, so with next disabled Return adds a second "obj_1".
    press(Qt::Key_Return);
    EXPECT_EQ(scripts, (std::vector<std::string> { "obj_2", "obj_1", "obj_1" }));
    press(Qt::Key_Escape);
    EXPECT_EQ(quitRequests, 1);
    // The next menu sets neither: both are off again.
    window.menu_load("menu1");
    scripts.clear();
    // The count stays at 1 from the Escape in "asks": escape_closes did not carry over to menu1.
    press(Qt::Key_Escape);
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(KeyboardTest, AMenuSwitchKeepsTheFocusOnTheSameObjectNumber)
{
    menus["menu1"] = fourClickable;
    // The numbers have a gap, with no obj_2. The focus goes from site, obj_3 of the old menu, to
    // third, obj_3 of this one, and not to the second object in the list.
    menus["same"] = "[main]\nobj_count=3\n"
                    "[obj_1]\ntype=button\nname=first\nw=80\nh=20\nrun1=a\n"
                    "[obj_3]\ntype=button\nname=third\ny=30\nw=80\nh=20\nrun1=b\n";
    menus["other"] = "[main]\nobj_count=2\n"
                     "[obj_1]\ntype=button\nname=only\nw=80\nh=20\nrun1=a\n"
                     "[obj_2]\ntype=label\nname=plain\ny=30\ncaption=Plain\n";
    TForm1& window = startShown();
    press(Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "site");
    window.menu_load("same");
    EXPECT_EQ(focusedName(), "third");
    EXPECT_EQ(QApplication::focusWidget(), widgetNamed("third"));
    // There is no obj_3 in this menu, and its label has no script to click, so the focus falls to
    // the first clickable object.
    window.menu_load("other");
    EXPECT_EQ(focusedName(), "only");
}

TEST_F(KeyboardTest, TheAcceleratorsAndAMemosFilterWorkAsBefore)
{
    menus["menu1"] = "[main]\nobj_count=3\n"
                     "[obj_1]\ntype=button\nname=install\nw=80\nh=20\ncaption=&Install\nrun1=a\n"
                     "[obj_2]\ntype=button\nname=exit\ny=30\nw=80\nh=20\ncaption=E&xit\nrun1=b\n"
                     "[obj_3]\ntype=memo\nname=digits\ny=60\nw=80\nh=40\n";
    TForm1& window = startShown();
    // This filter refuses the letter x and the space, as the keys pressed below show.
    object<TRichEdit>("digits")->setKeyPressFilter(memo_cifKeyPress);
    // The accelerator of "E&xit" works without Alt while a button has the focus.
    press(Qt::Key_X);
    EXPECT_EQ(scripts, (std::vector<std::string> { "obj_2" })) << "the focus is on Install, x clicks Exit";
    EXPECT_EQ(window.engine().CurrentObjectName(), "exit");
    press(Qt::Key_Tab);
    // Two Tabs reach the memo only because the accelerator left the focus on install: install,
    // exit, digits. Had the click moved it to exit, they would wrap past the memo to install.
    press(Qt::Key_Tab);
    ASSERT_EQ(focusedName(), "digits");
    // In the memo, x neither enters the text nor clicks Exit. The 2 at the end shows that the
    // refused keys left the focus where it was.
    for (const Qt::Key key : { Qt::Key_1, Qt::Key_X, Qt::Key_Space, Qt::Key_2 })
        press(key);
    EXPECT_EQ(object<TRichEdit>("digits")->text(), "12") << "the filter still has the memo's keys";
    EXPECT_EQ(scripts, (std::vector<std::string> { "obj_2" }));
}

TEST_F(KeyboardTest, TheRingShowsOnceTheKeyboardIsUsedAndOnAColourKeyedWindow)
{
    // The window's colour is the see-through key: every pixel of it is a hole.
    menus["menu1"] = "[main]\nobj_count=2\ncolor=255\ntransparent=1\ntransparent_color=255\n"
                     "[obj_1]\ntype=button\nname=one\nx=20\ny=20\nw=80\nh=20\nrun1=a\n"
                     "[obj_2]\ntype=button\nname=two\nx=20\ny=60\nw=80\nh=20\nrun1=b\n";
    startShown();
    // install-time focus is already on button one at this point, yet no ring is drawn before the
    // first key.
    EXPECT_EQ(widget().focusRingControl(), nullptr) << "a pointer's user sees no ring";
    press(Qt::Key_Tab);
    ASSERT_EQ(widget().focusRingControl(), widgetNamed("two"));
    const QImage shot = widget().grab().toImage();
    // The ring's two lines, 3 and 2 pixels above the button's top edge, hold black and white.
    int black = 0;
    int white = 0;
    // Button two covers x from 20 to 99 with its top at y=60. A ring 3 pixels outside it runs from
    // x=17 to 102, and its upper two rows are 57 and 58, which makes 86 columns and 172 pixels to
    // count.
    for (int x = 17; x < 103; ++x) {
        for (const int y : { 57, 58 }) {
            // The mask drops the alpha byte, so the comparisons below see the colour alone.
            const QRgb pixel = shot.pixel(x, y) & 0xFFFFFF;
            black += pixel == 0x000000;
            white += pixel == 0xFFFFFF;
        }
    }
    // The bounds are well below the 172 pixels looked at, so the test asks for both colours in
    // quantity and not for an exact pattern.
    EXPECT_GT(black, 40);
    EXPECT_GT(white, 40);
    // Nor are its pixels holes of the colour key.
    const QRegion shape = widget().mask();
    // QWidget::mask() is empty when no mask is set, so this makes sure the colour key really
    // shaped the window before single points are checked.
    ASSERT_FALSE(shape.isEmpty());
    // (30, 57) lies on the ring above button two and has to be part of the window; (5, 5) is bare
    // window in the key colour and has to be a hole.
    EXPECT_TRUE(shape.contains(QPoint(30, 57)));
    EXPECT_FALSE(shape.contains(QPoint(5, 5)));
    // The ring follows its object.
    object<TLbSpeedButton>("two")->move(150, 100);
    EXPECT_EQ(widget().focusRingControl(), widgetNamed("two"));
    press(Qt::Key_Tab);
    EXPECT_EQ(widget().focusRingControl(), widgetNamed("one"));
}

TEST_F(KeyboardTest, AScreenReaderHearsRolesNamesAndClicksByTheDefaultAction)
{
    menus["menu1"] = fourClickable;
    startShown();
    struct Case {
        std::string_view object;
        QAccessible::Role role;
        QString name;
        bool pressable;
    };
    // The role follows what a click does, not the type: site and title are both labels, but only
    // site has a script and is told as a button. Names lose the "&" of the accelerator, so "E&xit"
    // reads "Exit", and the picture takes its name from alt.
    const Case cases[] = {
        { "install", QAccessible::Button, "Install", true },
        { "site", QAccessible::Button, "Our site", true },
        { "title", QAccessible::StaticText, "Title", false },
        { "logo", QAccessible::Button, "Logo", true },
        { "exit", QAccessible::Button, "Exit", true },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.object));
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(widgetNamed(row.object));
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), row.role);
        EXPECT_EQ(told->text(QAccessible::Name), row.name);
        QAccessibleActionInterface* actions = told->actionInterface();
        // An object may have no action interface at all; the null check counts that as not
        // pressable.
        EXPECT_EQ(actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction()), row.pressable);
    }
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(widgetNamed("notes"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->role(), QAccessible::EditableText);
    // The memo is left out of the Tab order by read_only=1, but a screen reader still finds it and
    // learns that it cannot be edited.
    EXPECT_TRUE(memo->state().readOnly);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&widget())->text(QAccessible::Name), widget().windowTitle());

    // The default action is the click, from the event loop.
    QAccessible::queryAccessibleInterface(widgetNamed("site"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // doAction() returns before the script has run; the click is only queued, and the turn of the
    // event loop below carries it out.
    EXPECT_TRUE(scripts.empty());
    QTest::qWait(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(scripts, (std::vector<std::string> { "obj_3" }));
    // The action sets the current object as a mouse click would.
    EXPECT_EQ(form->engine().CurrentObjectName(), "site");
}

}

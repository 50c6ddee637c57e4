// What of the name space the Qt window shows: a reused object keeps its widget and its
// styles, a replaced one's widget goes from the event loop.
#include "ObjectFixture.h"

#include "model/TLabel.h"
#include "model/TLbSpeedButton.h"

#include <QCoreApplication>
#include <QPointer>

namespace autorun::test {

using NameSpaceTest = ObjectFixture;

// The second section finds the first label despite its letter case and updates it. A label takes
// over the new spelling of the name, whereas a reused memo keeps its old one.
TEST_F(NameSpaceTest, SameNameAndKindReusesTheObjectUnderTheNewTag)
{
    load("[obj_1]\ntype=label\nname=Title\nfont_bold=1\ncaption=one\n"
         "[obj_2]\ntype=label\nname=TITLE\nfont_bold=0\ncaption=two\n");
    txt_create(context(), 1);
    txt_create(context(), 2);
    ASSERT_EQ(components.count(), 1u);
    auto& label = object<TLabel>("title");
    EXPECT_EQ(label.tag(), 2);
    EXPECT_EQ(label.name(), "TITLE");
    EXPECT_EQ(label.caption(), "two");
    // A style is only ever added: the earlier bold stays.
    EXPECT_TRUE(label.menuFont().bold);
    EXPECT_TRUE(widgetOf(label).font().bold());
}

TEST_F(NameSpaceTest, AButtonTakesTheNameOfAnotherKind)
{
    load("[obj_1]\ntype=label\nname=go\ncaption=old\n[obj_2]\ntype=button\nname=Go\nw=50\nh=20\n");
    txt_create(context(), 1);
    // QPointer turns null when the widget is deleted, so the test can watch for the deletion
    // without touching freed memory.
    QPointer<QWidget> label = &widgetOf(object<TLabel>("go"));
    window.show();
    ASSERT_TRUE(label->isVisible());
    knk_create(context(), 2);
    // The label leaves the window at once and is deleted once control is back in the loop.
    EXPECT_FALSE(label.isNull());
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(components.count(), 1u);
    EXPECT_EQ(components.find("go")->kind(), ComponentKind::Button);
    // Runs the task that the registry posted through the fixture's toolkit.
    QCoreApplication::processEvents();
    EXPECT_TRUE(label.isNull());
}

TEST_F(NameSpaceTest, AnObjectInItsOwnEventIsDeletedOnlyAfterIt)
{
    load("[obj_1]\ntype=label\nname=go\n[obj_2]\ntype=button\nname=go\n");
    txt_create(context(), 1);
    TLabel& running = object<TLabel>("go");
    QPointer<QWidget> label = &widgetOf(running);
    {
        // Marks the label as being inside its own event handler. Even a pass through the event
        // loop must not delete it while this scope is open, since the handler would return into a
        // destroyed object.
        ComponentEventScope scope(components, running);
        knk_create(context(), 2);
        QCoreApplication::processEvents();
        EXPECT_FALSE(label.isNull());
        // The window isn't shown in this test, so isVisible() would be false anyway; isHidden()
        // reports the label's own state.
        EXPECT_TRUE(label->isHidden());
        EXPECT_EQ(components.find("go")->kind(), ComponentKind::Button);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(label.isNull());
}

}

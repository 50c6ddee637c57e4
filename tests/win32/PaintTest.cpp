#include "Win32Fixture.h"

#include "model/TLabel.h"
#include "model/TRichEdit.h"
#include "model/TShape.h"

#include <functional>
#include <utility>
#include <vector>

namespace autorun::test {

// What a script line's paint does on the shown window: the changes of the line painted at
// once, and nothing asked of the system when the line changed nothing.
class PaintTest : public Win32Fixture {
protected:
    void SetUp() override
    {
        load("[obj_1]\ntype=shape\nname=s\nx=10\ny=10\nw=40\nh=40\n"
             "[obj_2]\ntype=label\nname=l\nx=100\ny=10\ncaption=Same\n"
             "[obj_3]\ntype=memo\nname=m\nx=10\ny=100\nw=200\nh=80\n");
        shape_create(context(), 1);
        txt_create(context(), 2);
        richedit_create(context(), 3);
        windowPeer->setVisible(true);
        toolkit.processPendingEvents();
        // The marks of the set-up, painted by the loop already, go with a first line.
        paintLine();
        ASSERT_FALSE(anythingToPaint());
    }
    void TearDown() override { windowPeer->setVisible(false); }

    // A line's paint after the frame rule's wait, so that a paint it owes is not put off.
    void paintLine()
    {
        Sleep(20);
        windowPeer->paintChanges();
    }
    bool anythingToPaint() const
    {
        if (GetUpdateRect(window.handle(), nullptr, FALSE))
            return true;
        for (HWND child = GetWindow(window.handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if (GetUpdateRect(child, nullptr, FALSE))
                return true;
        }
        return false;
    }
};

TEST_F(PaintTest, ALineThatChangesNothingPaintsNothing)
{
    const int before = window.paintsOfChanges();
    paintLine();
    object<TLabel>("l").setCaption("Same");
    paintLine();
    EXPECT_EQ(window.paintsOfChanges(), before);

    // The next change is painted by its line still.
    object<TLabel>("l").setCaption("Other");
    EXPECT_TRUE(anythingToPaint());
    paintLine();
    EXPECT_EQ(window.paintsOfChanges(), before + 1);
    EXPECT_FALSE(anythingToPaint());
    paintLine();
    EXPECT_EQ(window.paintsOfChanges(), before + 1);
}

// The place it left (the window's own area) and the place it took are both drawn anew.
TEST_F(PaintTest, AMovedObjectRepaintsBothPlaces)
{
    auto& shape = object<TShape>("s");
    shape.move(60, 40);
    RECT left;
    ASSERT_TRUE(GetUpdateRect(window.handle(), &left, FALSE));
    EXPECT_LE(left.left, 10);
    EXPECT_LE(left.top, 10);
    const int before = window.paintsOfChanges();
    paintLine();
    EXPECT_EQ(window.paintsOfChanges(), before + 1);
    EXPECT_FALSE(anythingToPaint());
    EXPECT_EQ(placeOf(shape), (Rect { 60, 40, 40, 40 }));
}

// A change the system control makes itself (the memo's text, its colour) and a change of
// the window's own are painted by their line as the toolkit's controls are.
TEST_F(PaintTest, ChangesOfSystemControlsAndOfTheWindowArePaintedByTheirLine)
{
    const std::vector<std::pair<const char*, std::function<void()>>> changes {
        { "memo text", [this] { object<TRichEdit>("m").setText("New text"); } },
        { "memo colour", [this] { object<TRichEdit>("m").setColor(0x00FF00); } },
        { "window colour", [this] { windowPeer->setColor(0x0000FF); } },
        { "shape colour", [this] { object<TShape>("s").setBrushColor(0xFF0000); } },
    };
    for (const auto& [name, change] : changes) {
        const int before = window.paintsOfChanges();
        change();
        paintLine();
        EXPECT_EQ(window.paintsOfChanges(), before + 1) << name;
        EXPECT_FALSE(anythingToPaint()) << name;
    }
}

// The cursor is set again only when it is another: a change of the object's cursor shows
// at the next WM_SETCURSOR, and the window's own where the object has none.
TEST_F(PaintTest, TheCursorFollowsTheObjectsCursorKey)
{
    HWND shape = handleOf(object<TShape>("s"));
    const auto cursorOver = [](HWND control) {
        SendMessageW(control, WM_SETCURSOR, reinterpret_cast<WPARAM>(control), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    object<TShape>("s").setCursorNumber(-21);
    EXPECT_EQ(cursorOver(shape), LoadCursorW(nullptr, IDC_HAND));
    EXPECT_EQ(cursorOver(shape), LoadCursorW(nullptr, IDC_HAND));
    object<TShape>("s").setCursorNumber(-11);
    EXPECT_EQ(cursorOver(shape), LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_EQ(cursorOver(window.handle()), LoadCursorW(nullptr, IDC_ARROW));
    object<TShape>("s").setCursorNumber(0);
    windowPeer->setCursor(-21);
    EXPECT_EQ(cursorOver(shape), LoadCursorW(nullptr, IDC_HAND));
}

}

// Object methods through real script lines and real clicks on a real window.
#include "AssignmentFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

namespace autorun::test {

using ObjectMethodTest = AssignmentFixture;

TEST_F(ObjectMethodTest, TheObjectNameIsExactButTheLookupAndTheMethodIgnoreCase)
{
    // The rows share one button and run in order, so each expects the state left by the rows
    // before it. The last one starts from a shown button; had its line been accepted, the button
    // would be hidden.
    struct Case {
        std::string_view line;
        bool hidden;
    };
    const Case cases[] = {
        { "button_1.hide", true },
        { "button_1.show", false },
        { "button_1.Hide", true },
        { "button_1. SHOW ", false },
        // Not the object's name as written: the line never reaches the method.
        { "Button_1.hide", false },
    };
    startShown();
    auto* button = object<TLbSpeedButton>("button_1");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        EXPECT_EQ(run(c.line), "");
        EXPECT_EQ(widgetOf(*button).isHidden(), c.hidden);
    }
}

TEST_F(ObjectMethodTest, SelfFreeInTheObjectsOwnClickIsSafeAndTheObjectIsGone)
{
    startShown();
    // obj_3 is the section that a click on button_1 runs. The lines after self.free show that the
    // script goes on and that $self$ still gives the old name.
    setScript("obj_3", { "self.free", "message(\"after $self$\")", "button_1.caption=gone" });
    // A QPointer turns null when its widget is deleted, so it can tell a removed name from a
    // deleted widget.
    QPointer<QWidget> button = widgetNamed("button_1");
    QTest::mouseClick(button.data(), Qt::LeftButton);
    EXPECT_EQ(messages(), (std::vector<std::string> { "after button_1" }));
    EXPECT_TRUE(errorReports().empty());
    // Gone from the name space at once: the last line made a variable.
    EXPECT_EQ(form->components().find("button_1"), nullptr);
    EXPECT_EQ(variable("button_1.caption"), "gone");
    // The button goes from the event loop, once its click is over.
    QCoreApplication::processEvents();
    EXPECT_TRUE(button.isNull());
}

TEST_F(ObjectMethodTest, AFreedObjectsNameIsAVariableAfterwards)
{
    startShown();
    QPointer<QWidget> label = widgetNamed("label_1");
    EXPECT_EQ(run("label_1.free"), "");
    // The label is hidden at once, but its widget lives until the event loop runs at the end of
    // the test.
    EXPECT_TRUE(label->isHidden());
    // With the label gone, the line that would have moved it stores a variable called label_1.x
    // instead.
    EXPECT_EQ(run("label_1.x=5"), "");
    EXPECT_EQ(variable("label_1.x"), "5");
    EXPECT_EQ(run("timer_1.destroy"), "");
    EXPECT_EQ(form->components().find("timer_1"), nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(label.isNull());
}

TEST_F(ObjectMethodTest, ClickRunsTheButtonsScriptNestedAndSelfFollowsIt)
{
    startShown();
    // The nested script of button_2 finishes first and shows "two". Back in the outer script,
    // $self$ stays on button_2 rather than returning to button_1.
    setScript("obj_3", { "button_2.click", "message(\"$self$\")" });
    QTest::mouseClick(widgetNamed("button_1"), Qt::LeftButton);
    EXPECT_EQ(messages(), (std::vector<std::string> { "two", "button_2" }));
}

TEST_F(ObjectMethodTest, AnErrorInAClickedButtonsScriptEndsTheRunThatClicked)
{
    startShown();
    // obj_4 is the section of button_2, so the error arises one level below the script of the
    // button that is clicked.
    setScript("obj_4", { "label_1.x=oops" });
    setScript("obj_3", { "button_2.click", "message(\"not reached\")" });
    QTest::mouseClick(widgetNamed("button_1"), Qt::LeftButton);
    EXPECT_TRUE(messages().empty());
    // Both runs end on the one error, yet it is reported once, not once per level.
    EXPECT_EQ(errorReports(), (std::vector<std::string> { "'oops' is not a valid integer value" }));
}

TEST_F(ObjectMethodTest, TextSaveWritesRichTextUnderProgramDirThatReadsBack)
{
    startShown();
    EXPECT_EQ(run("memo_1.text=Saved line#13Second"), "");
    // The line gives no file name: the memo's own name supplies it, here memo_1.rtf.
    EXPECT_EQ(run("memo_1.text.save"), "");
    EXPECT_TRUE(fileBytes("memo_1.rtf").starts_with("{\\rtf"));
    EXPECT_EQ(run("memo_2.filename=memo_1.rtf"), "");
    // #13 went in as a single line break and reads back as the pair \r\n.
    EXPECT_EQ(readOut("memo_2.text"), "Saved line\r\nSecond");
}

TEST_F(ObjectMethodTest, PictureSaveWritesTheHeldFormatUnderBmpAndNothingWithoutAPicture)
{
    startShown();
    EXPECT_EQ(run("picture_1.picture.save"), "");
    const std::string saved = fileBytes("picture_1.bmp");
    ASSERT_GE(saved.size(), 3u);
    EXPECT_EQ(saved.substr(0, 3), "\xFF\xD8\xFF"); // JPEG data under the .bmp name
    EXPECT_EQ(run("picture_2.picture.save"), "");
    // Without a picture there must be no file at all, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(directory + "/picture_2.bmp"));
}

TEST_F(ObjectMethodTest, TheClipboardMethodsCopyCutAndPasteBetweenMemos)
{
    startShown();
    EXPECT_EQ(run("memo_1.text=shared words"), "");
    // Copying needs a selection. It survives the copy, so the later cut of memo_1 works without
    // selecting again.
    EXPECT_EQ(run("memo_1.selectall"), "");
    EXPECT_EQ(run("memo_1.buff.copy"), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("shared words"));
    EXPECT_EQ(run("memo_2.buff.paste"), "");
    EXPECT_EQ(readOut("memo_2.text"), "shared words");
    EXPECT_EQ(run("memo_1.buff.cut"), "");
    EXPECT_EQ(readOut("memo_1.text"), "");
    // A read-only memo neither cuts nor pastes.
    EXPECT_EQ(run("memo_2.readonly"), "");
    EXPECT_EQ(readOut("memo_2.readonly"), "true");
    // Without a selection the cut would have nothing to remove, and the unchanged text would prove
    // nothing.
    EXPECT_EQ(run("memo_2.selectall"), "");
    EXPECT_EQ(run("memo_2.buff.cut"), "");
    EXPECT_EQ(readOut("memo_2.text"), "shared words");
}

TEST_F(ObjectMethodTest, MemoMethodsEditTheText)
{
    startShown();
    EXPECT_EQ(run("memo_1.text=first"), "");
    // Adds an empty line at the end, which shows in the text only as a trailing \r\n.
    EXPECT_EQ(run("memo_1.lines.add"), "");
    EXPECT_EQ(readOut("memo_1.text"), "first\r\n");
    EXPECT_EQ(run("memo_1.clear"), "");
    EXPECT_EQ(readOut("memo_1.text"), "");
    auto* memo = object<TRichEdit>("memo_1");
    EXPECT_EQ(run("memo_1.hide.selection"), "");
    // The selection is hidden by making its highlight fully transparent in the inactive colour
    // group; the active group is not checked here.
    EXPECT_EQ(widgetOf(*memo).palette().color(QPalette::Inactive, QPalette::Highlight).alpha(), 0);
    EXPECT_EQ(run("memo_1.hide.scrollbar"), "");
}

TEST_F(ObjectMethodTest, TheTimersMethodAndAssignmentOfIntervalMinDiffer)
{
    startShown();
    // Without a value this is a method that sets the interval to 1 ms. With "=1" the same words
    // are an assignment in minutes, and 1 minute reads back as 60000.
    EXPECT_EQ(run("timer_1.interval.min"), "");
    EXPECT_EQ(readOut("timer_1.interval"), "1");
    EXPECT_EQ(run("timer_1.interval.min=1"), "");
    EXPECT_EQ(readOut("timer_1.interval"), "60000");
}

TEST_F(ObjectMethodTest, MethodsAKindLacksDoNothing)
{
    startShown();
    // Taken before the loop and compared after it, so a line that quietly changes one of these
    // values is caught even though it raises no error.
    const std::string before = readOut("shape_1.x shape_1.w shape_1.visible timer_1.interval timer_1.enabled");
    for (std::string_view line : { "shape_1.clear", "shape_1.cursor.hand", "timer_1.hide", "timer_1.jump", "label_1.click",
             "memo_1.set.time", "shape_1.nonsense" }) {
        SCOPED_TRACE(std::string(line));
        EXPECT_EQ(run(line), "");
    }
    EXPECT_EQ(readOut("shape_1.x shape_1.w shape_1.visible timer_1.interval timer_1.enabled"), before);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ObjectMethodTest, APictureClearedBySizeComesBackWithItsSize)
{
    startShown();
    EXPECT_EQ(run("picture_1.clear"), "");
    // Clearing only sets the size to 0 by 0. The picture itself is kept, so giving back a width
    // and a height is enough to show it again.
    EXPECT_EQ(readOut("picture_1.w picture_1.h"), "0 0");
    auto* picture = object<TImage>("picture_1");
    EXPECT_TRUE(picture->hasPicture());
    EXPECT_EQ(run("picture_1.w=100"), "");
    EXPECT_EQ(run("picture_1.h=80"), "");
    EXPECT_EQ(readOut("picture_1.w picture_1.h"), "100 80");
}

TEST_F(ObjectMethodTest, CaptionMethodsClearAndStampTheTimeAndDate)
{
    startShown();
    EXPECT_EQ(run("button_1.clear"), "");
    EXPECT_EQ(readOut("button_1.caption"), "");
    // The time is read before and after the call, because the second may change in between. If it
    // goes from 10:00:00 to 10:00:01, the caption matches one of the two readings.
    const QString before = QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
    EXPECT_EQ(run("label_1.set.time"), "");
    const QString after = QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
    const QString caption = QString::fromStdString(readOut("label_1.caption"));
    // The long time format without Qt's time zone, as a clock label shows it.
    EXPECT_TRUE(!caption.isEmpty() && (before.startsWith(caption) || after.startsWith(caption))) << caption.toStdString();
    EXPECT_FALSE(caption.contains(QTimeZone::systemTimeZone().abbreviation(QDateTime::currentDateTime())))
        << caption.toStdString();
    EXPECT_EQ(run("button_1.set.date"), "");
    EXPECT_EQ(readOut("button_1.caption"), readOut("$date$"));
    EXPECT_EQ(run("label_1.cursor.hand"), "");
    EXPECT_EQ(widgetNamed("label_1")->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(ObjectMethodTest, JumpLandsWithinTheWindowsOuterSize)
{
    startShown();
    // The limits come from the window with its frame, so a landing point may lie a little beyond
    // the client area.
    const QRect outer = widget().frameGeometry();
    // Repeated, since one landing within the limits says little about the next.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(run("shape_1.jump"), "");
        const QWidget* shape = widgetNamed("shape_1");
        EXPECT_GE(shape->x(), 0);
        EXPECT_LT(shape->x(), outer.width());
        EXPECT_GE(shape->y(), 0);
        EXPECT_LT(shape->y(), outer.height());
    }
}

TEST_F(ObjectMethodTest, ToFrontAndToBackKeepMemosAboveGraphicControls)
{
    startShown();
    auto position = [this](std::string_view name) {
        // Qt keeps sibling widgets in stacking order, so a higher index is drawn further in front.
        return widget().children().indexOf(widgetNamed(name));
    };
    EXPECT_EQ(run("picture_1.tofront"), "");
    EXPECT_GT(position("picture_1"), position("button_3"));
    // To the front means the front of its own group: above the buttons, yet still below the memos.
    EXPECT_LT(position("picture_1"), position("memo_1"));
    EXPECT_EQ(run("memo_2.toback"), "");
    EXPECT_LT(position("memo_2"), position("memo_1"));
    // The same holds downwards: the rearmost memo stays above the picture that was just brought
    // forward.
    EXPECT_GT(position("memo_2"), position("picture_1"));
    EXPECT_EQ(run("memo_2.tofront"), "");
    EXPECT_GT(position("memo_2"), position("memo_1"));
    EXPECT_EQ(run("picture_1.toback"), "");
    EXPECT_LT(position("picture_1"), position("label_1"));
}

TEST_F(ObjectMethodTest, ALineThatIsJustAnObjectsNameCallsThatMethodOnIt)
{
    menus["menu1"] += "[obj_11]\ntype=label\nname=hide\ncaption=x\n";
    // The menu has ten objects; the count has to include the added section 11.
    menus["menu1"].replace(menus["menu1"].find("obj_count=10"), 12, "obj_count=11");
    startShown();
    EXPECT_EQ(run("hide"), "");
    EXPECT_TRUE(widgetNamed("hide")->isHidden());
    // The bare word must act on the label of that name and leave the window alone.
    EXPECT_FALSE(widget().isMinimized());
}

}

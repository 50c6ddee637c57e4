/*
 * Loads menu text with [obj_k] sections, runs the creators on them, and compares the resulting
 * TRichEdit with the Qt editor behind it. Most checks come in pairs, model first and widget
 * second, because the two hold the same state separately and can drift apart. The sample files go
 * into a temporary folder that serves as the program directory, so a file_name key finds them by
 * bare name. Tests that build several times give each section the same name, which makes the later
 * calls reuse the first memo. The closing tests cover where memos sit in the stacking order
 * relative to graphic controls.
 */
#include "ObjectFixture.h"

#include "core/Exception.h"
#include "model/Colors.h"
#include "model/InputFilters.h"
#include "model/TImage.h"
#include "model/TLabel.h"
#include "model/TLbSpeedButton.h"
#include "model/TRichEdit.h"
#include "model/TShape.h"
#include "qt/QtRichEdit.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace autorun::test {

namespace {

// Casting to a reference throws std::bad_cast if the peer is some other editor, so a mismatch ends
// the test instead of giving a null pointer.
QtRichEdit& editorOf(const TRichEdit& memo) { return dynamic_cast<QtRichEdit&>(memo.editor()); }

// The window's controls from the bottom of the stacking order to the top.
QList<QWidget*> stackingOrder(const QWidget& window)
{
    QList<QWidget*> order;
    // Qt moves a raised child widget to the end of its parent's child list and a lowered one to
    // the front, so this list doubles as the stacking order.
    for (QObject* child : window.children())
        if (child->isWidgetType())
            order.push_back(static_cast<QWidget*>(child));
    return order;
}

}

class MemoTest : public ObjectFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its folder.
        ASSERT_TRUE(folder.isValid());
        // The slash has to be there: file names are appended to programDir as they are.
        programDir = folder.path().toStdString() + "/";
        // "Line one", CR LF, then "Строка" in Windows-1251.
        write("plain.txt", "Line one\r\n\xD1\xF2\xF0\xEE\xEA\xE0");
        // The \'xx escapes are Windows-1251 bytes in hex, the same six that the rich text test
        // expects back from text(). The space after \par ends the control word and is not part of
        // the text.
        write("readme.rtf", "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Verdana;}}\\f0 {\\b Bold} text\\par "
                            "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}");
        std::string many;
        // Sixty lines are far more than the 80 pixel high memo of the scroll bar test can show.
        for (int line = 0; line < 60; ++line)
            many += "line " + std::to_string(line) + "\r\n";
        write("long.txt", many);
    }

    // Writes the bytes without text translation, so CR LF reaches the file unchanged. A failed
    // ASSERT in here leaves this helper but not its caller.
    void write(const char* name, std::string_view bytes)
    {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // Runs the memo creator on section k, whose number becomes the memo's tag. The name is "m" on
    // each call, so a second call within a test updates the existing memo, and references from
    // earlier calls stay usable.
    TRichEdit& build(std::string_view keys, int32_t k = 1)
    {
        load("[obj_" + std::to_string(k) + "]\ntype=memo\nname=m\n" + std::string(keys));
        richedit_create(context(), k);
        return object<TRichEdit>("m");
    }

    QTemporaryDir folder;
};

// The section holds just a type and a name, so each value below is the default for a missing key.
TEST_F(MemoTest, ABareSectionGivesAnEmptyEditableWrappingWhiteEditor)
{
    auto& memo = build("");
    EXPECT_EQ(geometryOf(memo), QRect(0, 0, 0, 0));
    EXPECT_EQ(widgetOf(memo).geometry(), QRect(0, 0, 0, 0));
    EXPECT_EQ(memo.text(), "");
    EXPECT_FALSE(memo.isReadOnly());
    EXPECT_FALSE(editorOf(memo).isReadOnly());
    EXPECT_TRUE(memo.isEnabled());
    EXPECT_TRUE(widgetOf(memo).isEnabled());
    EXPECT_TRUE(memo.isVisible());
    EXPECT_FALSE(widgetOf(memo).isHidden());
    EXPECT_TRUE(memo.wordWrap());
    EXPECT_TRUE(editorOf(memo).wordWrap());
    EXPECT_EQ(memo.color(), clWhite);
    EXPECT_EQ(editorOf(memo).color(), QColor(Qt::white));
    EXPECT_EQ(memo.scrollBars(), TRichEdit::ScrollBars::None);
    EXPECT_EQ(editorOf(memo).verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(editorOf(memo).horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The flat frame.
    EXPECT_EQ(editorOf(memo).frameShape(), QFrame::Box);
    EXPECT_EQ(editorOf(memo).frameShadow(), QFrame::Plain);
    // The tag is the section number, here the default k of 1.
    EXPECT_EQ(memo.tag(), 1);
    EXPECT_EQ(memo.keyPressFilter(), nullptr);
    EXPECT_EQ(editorOf(memo).keyPressFilter(), nullptr);
    // The window's font, as the menu knows it.
    EXPECT_EQ(memo.menuFont().name, "Verdana");
    EXPECT_EQ(memo.menuFont().size, 9);
    EXPECT_EQ(widgetOf(memo).font().family(), QStringLiteral("Verdana"));
}

TEST_F(MemoTest, KeysAreApplied)
{
    // Colours keep red in the lowest byte: 255 is 0x0000FF, which the editor must show as
    // QColor(255, 0, 0).
    auto& memo = build("x=4\ny=6\nw=200\nh=100\nauto_enter=0\nvisible=0\nread_only=1\nenabled=0\ncolor=255\n");
    EXPECT_EQ(geometryOf(memo), QRect(4, 6, 200, 100));
    EXPECT_EQ(widgetOf(memo).geometry(), QRect(4, 6, 200, 100));
    EXPECT_FALSE(memo.wordWrap());
    EXPECT_FALSE(editorOf(memo).wordWrap());
    EXPECT_FALSE(memo.isVisible());
    EXPECT_TRUE(widgetOf(memo).isHidden());
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_TRUE(editorOf(memo).isReadOnly());
    EXPECT_FALSE(memo.isEnabled());
    EXPECT_FALSE(widgetOf(memo).isEnabled());
    EXPECT_EQ(editorOf(memo).color(), QColor(255, 0, 0));
    EXPECT_EQ(memo.color(), 255);
}

TEST_F(MemoTest, ScrollBarsFollowTheKeyAndAnOtherValueKeepsThem)
{
    struct Case {
        std::string value;
        TRichEdit::ScrollBars bars;
    };
    // The rows depend on their order. They all go to the same memo, so the "7" row can show that
    // an unlisted value keeps the Vertical set by "3".
    const Case cases[] = {
        { "0", TRichEdit::ScrollBars::Both },
        { "1", TRichEdit::ScrollBars::Horizontal },
        { "3", TRichEdit::ScrollBars::Vertical },
        { "7", TRichEdit::ScrollBars::Vertical }, // unchanged from the row before
        { "2", TRichEdit::ScrollBars::None },
        { "-1", TRichEdit::ScrollBars::None },
    };
    int k = 0;
    // Raising k per row gives each value a section of its own, obj_1 to obj_6.
    for (const Case& row : cases)
        EXPECT_EQ(build("scroll_bars=" + row.value + "\n", ++k).scrollBars(), row.bars) << row.value;
}

TEST_F(MemoTest, AScrollBarShowsOnlyWhileTheTextNeedsIt)
{
    auto& memo = build("w=200\nh=80\nscroll_bars=3\nfile_name=plain.txt\n");
    window.show();
    // A widget counts as visible once its window is shown too, so without this wait the checks on
    // isVisible() would say nothing about the scroll bar.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    EXPECT_FALSE(editorOf(memo).verticalScrollBar()->isVisible());
    // The same memo gets the long text, so the bar has to appear on a live editor, after pending
    // layout events have run.
    build("w=200\nh=80\nscroll_bars=3\nfile_name=long.txt\n", 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(editorOf(memo).verticalScrollBar()->isVisible());
    // The text still overflows, but scroll_bars=2 means None and must win over the need for a bar.
    build("w=200\nh=80\nscroll_bars=2\nfile_name=long.txt\n", 3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(editorOf(memo).verticalScrollBar()->isVisible());
}

// text() returns Windows-1251 bytes with CR LF between paragraphs, whichever format was loaded.
// Two lines thus make two blocks in the document.
TEST_F(MemoTest, PlainTextIsWindows1251AndRtfIsRichText)
{
    auto& memo = build("file_name=plain.txt\n");
    EXPECT_EQ(memo.text(), "Line one\r\n\xD1\xF2\xF0\xEE\xEA\xE0");
    EXPECT_EQ(editorOf(memo).document()->blockCount(), 2);

    build("file_name=readme.rtf\n", 2);
    EXPECT_EQ(memo.text(), "Bold text\r\n\xCF\xF0\xE8\xE2\xE5\xF2");
    // The change of style after "Bold" ends the first fragment, so this looks at the bold run
    // alone.
    const QTextBlock first = editorOf(memo).document()->firstBlock();
    EXPECT_TRUE(first.begin().fragment().charFormat().font().bold());
    // The loaded document still types in the window's font.
    EXPECT_EQ(editorOf(memo).document()->defaultFont().family(), QStringLiteral("Verdana"));
}

TEST_F(MemoTest, AMissingFileClearsANewAndAReusedMemo)
{
    auto& memo = build("file_name=readme.rtf\n");
    ASSERT_FALSE(memo.text().empty());
    build("file_name=gone.txt\n", 2);
    EXPECT_EQ(memo.text(), "");
    // Text is loaded again first, so that the next build, which has no file_name key at all, has
    // something to clear.
    build("file_name=plain.txt\n", 3);
    build("", 4);
    EXPECT_EQ(memo.text(), "");
    // The reference from the first build carries the tag of the fourth, which shows that one memo
    // was reused throughout.
    EXPECT_EQ(memo.tag(), 4);
}

TEST_F(MemoTest, AFileThatExistsButCannotBeReadRaises)
{
    // Reading this process's memory from offset 0 fails with an I/O error, even for root.
    programDir = "/";
    std::string error;
    try {
        build("file_name=proc/self/mem\n");
    } catch (const Exception& raised) {
        error = raised.message();
    }
    // rfind with position 0 tests for a prefix and leaves the system's own reason open. If nothing
    // was raised, the empty string fails the check. A missing file, by contrast, clears the memo
    // without raising.
    EXPECT_EQ(error.rfind("Cannot open file \"/proc/self/mem\". ", 0), 0u) << error;
}

TEST_F(MemoTest, ANewMemoWithATakenNameRaisesAReusedOneKeepsItsLetterCase)
{
    // Names match without regard to case. NOTES therefore finds the memo Notes and reuses it,
    // while Pic meets a picture called pic, which a memo can't take over.
    load("[obj_1]\ntype=memo\nname=Notes\n[obj_2]\ntype=memo\nname=NOTES\n[obj_3]\ntype=picture\nname=pic\n"
         "[obj_4]\ntype=memo\nname=Pic\n");
    richedit_create(context(), 1);
    richedit_create(context(), 2);
    EXPECT_EQ(object<TRichEdit>("notes").name(), "Notes");
    EXPECT_EQ(object<TRichEdit>("notes").tag(), 2);
    pic_create(context(), 3);
    std::string error;
    try {
        richedit_create(context(), 4);
    } catch (const Exception& raised) {
        error = raised.message();
    }
    EXPECT_EQ(error, "A component named Pic already exists");
}

// Memos are windows on the platform: graphic controls built after them still lie below.
TEST_F(MemoTest, MemosLieAboveLabelsButtonsPicturesAndShapes)
{
    QImage red(100, 100, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder.filePath("red.png"), "png"));
    // The colours have red in the low byte: 65280 is green, 255 red, 16711680 blue and 16776960
    // cyan. The first memo covers y 0 to 49, the second 40 to 69, and the graphic controls reach
    // down to 99.
    load("[obj_1]\ntype=memo\nname=m1\nx=0\ny=0\nw=100\nh=50\ncolor=65280\n"
         "[obj_2]\ntype=label\nname=l\nauto_size=0\nx=0\ny=0\nw=100\nh=100\ncolor=255\n"
         "[obj_3]\ntype=picture\nname=p\nx=0\ny=0\nw=100\nh=100\nfile_name=red.png\n"
         "[obj_4]\ntype=shape\nname=s\nx=0\ny=0\nw=100\nh=100\ncolor=16711680\n"
         "[obj_5]\ntype=button\nname=b\nx=0\ny=0\nw=100\nh=100\n"
         "[obj_6]\ntype=memo\nname=m2\nx=0\ny=40\nw=100\nh=30\ncolor=16776960\n"
         "[obj_7]\ntype=shape\nname=s2\nx=0\ny=0\nw=100\nh=100\ncolor=0\n");
    richedit_create(context(), 1);
    txt_create(context(), 2);
    pic_create(context(), 3);
    shape_create(context(), 4);
    knk_create(context(), 5);
    richedit_create(context(), 6);
    shape_create(context(), 7);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();
    // The sample points are chosen by height: y=20 lies within the first memo, y=60 within the
    // second, and y=90 below both, where the topmost graphic control shows. The strip shared by
    // the memos is covered by the order lists further down.
    EXPECT_EQ(QColor(image.pixel(50, 20)), QColor(0, 255, 0)); // the first memo
    EXPECT_EQ(QColor(image.pixel(50, 60)), QColor(0, 255, 255)); // the second, above the first
    EXPECT_EQ(QColor(image.pixel(50, 90)), QColor(Qt::black)); // the last shape, above the button

    // Graphic controls keep their own order below the memos, in the model and on the screen.
    const std::vector<TControl*> model { &object<TLabel>("l"), &object<TImage>("p"), &object<TShape>("s"),
        &object<TLbSpeedButton>("b"), &object<TShape>("s2"), &object<TRichEdit>("m1"), &object<TRichEdit>("m2") };
    EXPECT_EQ(stack.bottomToTop(), model);
    // The widget order is derived from the model order, so the screen has to agree with the stack
    // control by control.
    QList<QWidget*> expected;
    for (TControl* control : model)
        expected.push_back(&widgetOf(*control));
    EXPECT_EQ(stackingOrder(window), expected);
}

// A memo normally stays above graphic controls built later. The hidden auxiliary editor is a
// TRichEdit as well, yet both labels must end up above it, and just the real memo above them.
TEST_F(MemoTest, TheHiddenPrototypeEditorsDoNotHoldGraphicControlsDown)
{
    // The registry takes ownership here; the reference stays good as long as the component is
    // registered.
    auto& prototype = components.add(std::make_unique<TRichEdit>(site(), windowFont));
    prototype.hide();
    prototype.setKeyPressFilter(RichEdit1KeyPress);
    prototype.setAuxiliary(true);
    components.setName(prototype, "RichEdit1");
    load("[obj_1]\ntype=label\nname=l1\n[obj_2]\ntype=memo\nname=m\n[obj_3]\ntype=label\nname=l2\n");
    txt_create(context(), 1);
    richedit_create(context(), 2);
    txt_create(context(), 3);
    const QList<QWidget*> expected { &widgetOf(prototype), &widgetOf(object<TLabel>("l1")), &widgetOf(object<TLabel>("l2")),
        &widgetOf(object<TRichEdit>("m")) };
    EXPECT_EQ(stackingOrder(window), expected);
}

}

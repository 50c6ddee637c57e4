// The picture's and the memo's tables as scripts use them: the read-outs in the kind's fixed
// order, the assignments (some without a read-out) and the methods.
#include "ObjectFixture.h"
#include "support/ReadOuts.h"

#include "core/Exception.h"
#include "model/InputFilters.h"
#include "model/ObjectMethodContext.h"
#include "model/TImage.h"
#include "model/TRichEdit.h"
#include "qt/QtRichEdit.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>

#include <utility>
#include <vector>

namespace autorun::test {

namespace {

// What the methods ask of the running program, with the program directory of the test.
class MethodContext final : public ObjectMethodContext {
public:
    explicit MethodContext(std::string programDir) : m_programDir(std::move(programDir)) { }
    int windowOuterWidth() const override { return 400; }
    int windowOuterHeight() const override { return 300; }
    std::string programDir() const override { return m_programDir; }
    std::string currentTime() const override { return "12:00:00"; }
    std::string currentDate() const override { return "21.12.2026"; }
    int32_t random(int32_t) override { return 0; }
    void click(TLbSpeedButton&) override { }

private:
    std::string m_programDir;
};

}

// The tests share one temporary folder that holds a 30 x 16 red bitmap and an 8-byte text, and the
// expected sizes and lengths below come from these two files. The folder is a member, so it
// outlives the test body and is removed with the fixture.
class PictureMemoTablesTest : public ObjectFixture {
protected:
    // A failed ASSERT here is fatal, so GoogleTest skips the test body instead of running it
    // without its files.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The closing slash is needed because the tests build paths by plain concatenation, as in
        // programDir + "missing.png".
        programDir = folder.path().toStdString() + "/";
        QImage image(30, 16, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(folder.filePath("p.bmp"), "bmp"));
        QFile text(folder.filePath("t.txt"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("One\r\n\xC4\xE2\xE0"); // "Два" in Windows-1251
    }

    // Each call gets a fresh context, so it carries the programDir that SetUp stored. The result
    // tells whether the object's kind has the method at all: a memo answers false to
    // "picture.save".
    bool call(Component& component, std::string_view method)
    {
        MethodContext context(programDir);
        return component.callMethod(method, context);
    }

    QTemporaryDir folder;
};

TEST_F(PictureMemoTablesTest, PictureValuesInTheirOrder)
{
    // The section asks for 50 x 40 but also sets auto_size, so the picture's own 30 x 16 must win
    // in the read-outs.
    load("[obj_3]\ntype=picture\nname=Logo\nx=7\ny=-2\nw=50\nh=40\nhint=brand\ntransparent=1\ncenter=1\n"
         "auto_size=1\nfile_name=p.bmp\n");
    pic_create(context(), 3);
    // The comparison covers order as well as values, because scripts reach a read-out by its
    // index. The hint key comes back as ".group".
    const ReadOuts expected {
        { ".x", "7" }, { ".y", "-2" }, { ".w", "30" }, { ".h", "16" }, { ".group", "brand" }, { ".name", "Logo" },
        { ".transparent", "true" }, { ".center", "true" }, { ".proportional", "false" }, { ".autosize", "true" },
        { ".stretch", "false" }, { ".enabled", "true" }, { ".visible", "true" },
    };
    EXPECT_EQ(readOuts(*components.find("logo")), expected);
}

TEST_F(PictureMemoTablesTest, MemoValuesInTheirOrder)
{
    // No font key is given, so the font read-outs must show the fixture's window font, Verdana 9.
    load("[obj_2]\ntype=memo\nname=memo_1\nx=3\ny=4\nw=120\nh=60\nauto_enter=0\nread_only=1\nvisible=0\n"
         "file_name=t.txt\n");
    richedit_create(context(), 2);
    // ".length" counts the line break as two: 3 for "One", 2 for CR LF and 3 for the second line
    // make 8. The text comes back in the bytes of the file, not as UTF-8.
    const ReadOuts expected {
        { ".x", "3" }, { ".length", "8" }, { ".y", "4" }, { ".wordwrap", "false" }, { ".w", "120" }, { ".h", "60" },
        { ".font.size", "9" }, { ".font.color", "0" }, { ".font.name", "Verdana" }, { ".text", "One\r\n\xC4\xE2\xE0" },
        { ".group", "" }, { ".name", "memo_1" }, { ".readonly", "true" }, { ".enabled", "true" }, { ".visible", "false" },
    };
    EXPECT_EQ(readOuts(*components.find("memo_1")), expected);
}

TEST_F(PictureMemoTablesTest, AnAutoSizedPictureKeepsItsPictureSizeWhateverItIsGiven)
{
    load("[obj_1]\ntype=picture\nname=p\nauto_size=1\nfile_name=p.bmp\n");
    pic_create(context(), 1);
    auto& picture = object<TImage>("p");
    // The assignments and "clear" are still accepted and return true; they only have no lasting
    // effect on the size while AutoSize is on.
    EXPECT_TRUE(picture.assign(".w", "100"));
    // A number may be written as an expression.
    EXPECT_TRUE(picture.assign(".h", "2*50"));
    EXPECT_TRUE(call(picture, "clear"));
    EXPECT_EQ(geometryOf(picture), QRect(0, 0, 30, 16));

    // Without AutoSize the size is the script's, and "clear" hides the picture by size.
    EXPECT_TRUE(picture.assign(".autosize", "false"));
    EXPECT_TRUE(picture.assign(".w", "100"));
    EXPECT_EQ(picture.width(), 100);
    EXPECT_TRUE(call(picture, "clear"));
    EXPECT_EQ(geometryOf(picture), QRect(0, 0, 0, 0));
    // "clear" drops only the size, not the picture, which is why AutoSize can restore 30 x 16
    // below without loading the file again.
    EXPECT_TRUE(picture.hasPicture());
    // Switching it on again fits the picture anew.
    EXPECT_TRUE(picture.assign(".autosize", "1"));
    EXPECT_EQ(geometryOf(picture), QRect(0, 0, 30, 16));
}

TEST_F(PictureMemoTablesTest, APictureAssignmentThatFailsChangesNothing)
{
    load("[obj_1]\ntype=picture\nname=p\nfile_name=p.bmp\n");
    pic_create(context(), 1);
    auto& picture = object<TImage>("p");
    // This copy shares ownership, so the old picture stays alive and an equal pointer further down
    // can only mean the same picture.
    const auto shown = picture.picture();
    EXPECT_THROW(picture.assign(".stretch", "maybe"), Exception);
    EXPECT_FALSE(picture.stretch());
    // The full path is given because ".filename" takes a relative name from the current directory,
    // unlike the file_name key, which finds p.bmp in the program directory.
    EXPECT_THROW(picture.assign(".filename", programDir + "missing.png"), Exception);
    EXPECT_EQ(picture.picture(), shown);
    QImage green(8, 4, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(folder.filePath("green.png"), "png"));
    EXPECT_TRUE(picture.assign(".filename", programDir + "green.png"));
    EXPECT_EQ(picture.picture()->size(), (Size { 8, 4 }));
}

TEST_F(PictureMemoTablesTest, PictureSaveWritesTheHeldPictureUnderTheObjectsName)
{
    // The second picture has no file_name and so holds nothing to save.
    load("[obj_1]\ntype=picture\nname=shot\nfile_name=p.bmp\n[obj_2]\ntype=picture\nname=empty\n");
    pic_create(context(), 1);
    pic_create(context(), 2);
    EXPECT_TRUE(call(object<TImage>("shot"), "picture.save"));
    const QImage saved(folder.filePath("shot.bmp"));
    EXPECT_EQ(saved.size(), QSize(30, 16));
    EXPECT_EQ(saved.pixelColor(0, 0), QColor(Qt::red));

    // Nothing to write: a file of that name stays as it was.
    QFile kept(folder.filePath("empty.bmp"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("mine");
    // Closing flushes the bytes to disk before the method runs and lets the same QFile be opened
    // again for reading.
    kept.close();
    EXPECT_TRUE(call(object<TImage>("empty"), "picture.save"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("mine"));
}

TEST_F(PictureMemoTablesTest, TheEditorSwitchesSetOneFilterAndOnlyTrueSetsIt)
{
    load("[obj_1]\ntype=memo\nname=m\n");
    richedit_create(context(), 1);
    auto& memo = object<TRichEdit>("m");
    // The cast to a reference throws if the toolkit supplied another editor. Being const, it only
    // reads what the model has passed on to the widget.
    const auto& editor = dynamic_cast<const QtRichEdit&>(memo.editor());
    struct Case {
        std::string_view suffix;
        std::string_view value;
        KeyPressFilter filter;
    };
    // The rows run in order on one memo, so each starts from the filter the row before left. The
    // "True" row therefore shows the digits filter being removed, and the last row does the same
    // with "1": any value tried here other than the exact "true" clears the filter.
    const Case cases[] = {
        { ".editor", "true", RichEdit1KeyPress },
        { ".editor.function", "true", memo_cifKeyPress },
        { ".editor.digits", "true", memo_numbKeyPress },
        { ".editor", "True", nullptr },
        { ".editor.chars", "true", memo_numbKeyPress },
        { ".editor.function", "1", nullptr },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.suffix) + "=" + std::string(row.value));
        EXPECT_TRUE(memo.assign(row.suffix, row.value));
        EXPECT_EQ(memo.keyPressFilter(), row.filter);
        EXPECT_EQ(editor.keyPressFilter(), row.filter);
    }
    EXPECT_TRUE(memo.assign(".autoscroll", "true"));
    EXPECT_EQ(memo.scrollBars(), TRichEdit::ScrollBars::Both);
    EXPECT_EQ(editor.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    // "1" switches the scroll bars off here, while ".autosize" takes "1" as true. The two kinds of
    // switch must not be given one common parser.
    EXPECT_TRUE(memo.assign(".autoscroll", "1"));
    EXPECT_EQ(memo.scrollBars(), TRichEdit::ScrollBars::None);
    EXPECT_EQ(editor.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(PictureMemoTablesTest, MemoAssignmentsReachTheEditor)
{
    load("[obj_1]\ntype=memo\nname=m\n");
    richedit_create(context(), 1);
    auto& memo = object<TRichEdit>("m");
    const auto& editor = dynamic_cast<const QtRichEdit&>(memo.editor());
    // A lone CR becomes CR LF, so three characters go in and four are held.
    EXPECT_TRUE(memo.assign(".text", "a\rb"));
    EXPECT_EQ(memo.readOut(1), "4"); // ".length": "a", CR LF, "b"
    EXPECT_EQ(editor.document()->blockCount(), 2);
    // The lowest byte of a colour number is red: 255 gives pure red, and 65280, which is 255 *
    // 256, gives pure green further down.
    EXPECT_TRUE(memo.assign(".color", "255"));
    EXPECT_EQ(editor.color(), QColor(255, 0, 0));
    EXPECT_TRUE(memo.assign(".font.name", "Courier"));
    EXPECT_TRUE(memo.assign(".font.size", "20"));
    EXPECT_TRUE(memo.assign(".font.color", "65280"));
    EXPECT_EQ(editor.font().family(), QStringLiteral("Courier"));
    EXPECT_EQ(editor.font().pointSize(), 20);
    EXPECT_EQ(editor.palette().color(QPalette::Text), QColor(0, 255, 0));
    EXPECT_TRUE(memo.assign(".wordwrap", "0"));
    EXPECT_FALSE(editor.wordWrap());
    EXPECT_TRUE(memo.assign(".readonly", "true"));
    EXPECT_TRUE(editor.isReadOnly());
    // A value that cannot be read raises before anything is stored, so the earlier true, and the
    // size 20 below, must survive.
    EXPECT_THROW(memo.assign(".readonly", "maybe"), Exception);
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_THROW(memo.assign(".font.size", "big"), Exception);
    EXPECT_EQ(memo.menuFont().size, 20);

    // A script's file must exist; a failed load keeps the text.
    EXPECT_THROW(memo.assign(".filename", programDir + "gone.txt"), Exception);
    EXPECT_EQ(memo.text(), "a\r\nb");
    EXPECT_TRUE(memo.assign(".filename", programDir + "t.txt"));
    EXPECT_EQ(memo.text(), "One\r\n\xC4\xE2\xE0");
}

TEST_F(PictureMemoTablesTest, MemoMethods)
{
    load("[obj_1]\ntype=memo\nname=memo_1\nfile_name=t.txt\n");
    richedit_create(context(), 1);
    auto& memo = object<TRichEdit>("memo_1");
    const auto& editor = dynamic_cast<const QtRichEdit&>(memo.editor());
    // With no text to pass, the method appends just a line break after the last line.
    EXPECT_TRUE(call(memo, "lines.add"));
    EXPECT_EQ(memo.text(), "One\r\n\xC4\xE2\xE0\r\n");
    EXPECT_TRUE(call(memo, "text.save"));
    // The file takes the object's name and is written as RTF, not as plain text.
    QFile saved(folder.filePath("memo_1.rtf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().startsWith("{\\rtf"));
    EXPECT_TRUE(call(memo, "selectall"));
    // Only the lengths are compared: Qt marks a line break in selectedText() with U+2029 and in
    // toPlainText() with a newline, so the strings themselves differ.
    EXPECT_EQ(editor.textCursor().selectedText().size(), editor.toPlainText().size());
    EXPECT_TRUE(call(memo, "hide.selection"));
    EXPECT_TRUE(memo.hidesInactiveSelection());
    // The selection itself remains; only its highlight in an inactive window becomes transparent.
    EXPECT_EQ(editor.palette().color(QPalette::Inactive, QPalette::Highlight), QColor(Qt::transparent));
    EXPECT_TRUE(call(memo, "hide.scrollbar"));
    EXPECT_TRUE(call(memo, "readonly"));
    EXPECT_TRUE(editor.isReadOnly());
    EXPECT_TRUE(call(memo, "clear"));
    EXPECT_EQ(memo.text(), "");
    // A method of another kind is reported by false, not by an exception.
    EXPECT_FALSE(call(memo, "picture.save"));
}

}

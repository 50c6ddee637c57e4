// The memo's editor on Qt: files in and out through the model, the text, scroll bars and the key-press filters.
#include "ObjectFixture.h"

#include "core/Exception.h"
#include "model/InputFilters.h"
#include "model/TRichEdit.h"
#include "qt/QtRichEdit.h"
#include "support/QtFiles.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace autorun::test {
namespace {

using test::writeFile;

// The memo has no parent, so the returned pointer is its one owner and deletes it when the test
// ends. It is shown at a known size because the tests of scroll bars and wrapped lines depend on a
// real layout.
std::unique_ptr<QtRichEdit> shownMemo(QSize size = { 200, 100 })
{
    auto memo = std::make_unique<QtRichEdit>(nullptr);
    memo->resize(size);
    memo->show();
    memo->setFocus();
    return memo;
}

using QtRichEditModelTest = ObjectFixture;

// The model reads and writes the files; its editor on Qt shows what they hold.
QtRichEdit& qtEditor(TRichEdit& model) { return dynamic_cast<QtRichEdit&>(model.editor()); }

// A new memo hands its settings to its editor.
TEST_F(QtRichEditModelTest, NewMemoDefaults)
{
    TRichEdit model(site(), windowFont);
    // The cast to a reference throws std::bad_cast if the model made an editor of another class,
    // so the test then fails before its first check.
    const auto& memo = dynamic_cast<const QtRichEdit&>(model.editor());
    EXPECT_TRUE(memo.wordWrap());
    EXPECT_FALSE(memo.isReadOnly());
    EXPECT_EQ(memo.color(), QColor(Qt::white));
    EXPECT_EQ(model.scrollBars(), TRichEdit::ScrollBars::None);
    EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo.frameShape(), QFrame::Box);
    EXPECT_EQ(memo.frameShadow(), QFrame::Plain);
    EXPECT_EQ(memo.keyPressFilter(), nullptr);
}

TEST_F(QtRichEditModelTest, LoadsPlainAndRichTextFiles)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        QString text;
        bool bold;
    };
    // Bytes that cannot be UTF-8 are read as Windows-1251: in the first row CF opens a two-byte
    // sequence that F0 cannot continue. Rich text is known by its lower-case marker with the
    // backslash; without either the file shows as it stands. A CR LF pair becomes one \n, and a
    // byte-order mark is not part of the text.
    const Case cases[] = {
        { "plain Windows-1251 lines", "\xCF\xF0\xE8\xE2\xE5\xF2\r\nline two\r\n", QString::fromUtf8("Привет\nline two\n"), false },
        { "rich text", "{\\rtf1\\ansi\\ansicpg1251 {\\b \\'cf\\'f0\\'e8}\\par two}", QString::fromUtf8("При\ntwo"), true },
        { "braces that are not rich text", "{rtf1 not rich}", "{rtf1 not rich}", false },
        { "lower-case marker only", "{\\RTF1 shouting}", "{\\RTF1 shouting}", false },
        { "UTF-8 lines", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\nline two\r\n", QString::fromUtf8("Привет\nline two\n"), false },
        { "UTF-8 with a byte-order mark", "\xEF\xBB\xBFplain \xE2\x82\xAC", QString::fromUtf8("plain €"), false },
        { "UTF-8 beyond the code page", "\xE6\x97\xA5\xE6\x9C\xAC", QString::fromUtf8("日本"), false },
        { "byte-order mark alone", "\xEF\xBB\xBF", QString(), false },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A new model for each row keeps text and formats of the row before out of the result,
        // though the file name is reused.
        TRichEdit model(site(), windowFont);
        QtRichEdit& memo = qtEditor(model);
        model.loadFromFile(writeFile(dir, "text.txt", row.bytes), TRichEdit::MissingFile::Clear);
        EXPECT_EQ(memo.toPlainText(), row.text);
        // Looks at the first fragment alone, which in the rich text row is the bold "При" ahead of
        // the plain second line.
        EXPECT_EQ(memo.document()->firstBlock().begin().fragment().charFormat().fontWeight() == QFont::Bold, row.bold);
    }

}

TEST_F(QtRichEditModelTest, AUtf8FileReadsInTheCodePageForScripts)
{
    QTemporaryDir dir;
    TRichEdit model(site(), windowFont);
    QtRichEdit& memo = qtEditor(model);
    model.loadFromFile(writeFile(dir, "readme.txt", "\xEF\xBB\xBF\xD0\x94\xD0\xB0 \xE6\x97\xA5\n"), TRichEdit::MissingFile::Clear);
    // text() gives code page bytes, unlike toPlainText(): "Да" becomes C4 E0, the Japanese
    // character has no byte there and turns into a question mark, and the single \n comes out as
    // CR LF.
    EXPECT_EQ(memo.text(), "\xC4\xE0 ?\r\n");
}

TEST_F(QtRichEditModelTest, MissingFileClearsOrRaises)
{
    QTemporaryDir dir;
    TRichEdit model(site(), windowFont);
    QtRichEdit& memo = qtEditor(model);
    // Fills the memo first, so that the empty text after the missing file proves it was cleared
    // and not just never filled.
    model.loadFromFile(writeFile(dir, "readme.rtf", "{\\rtf1 earlier menu}"), TRichEdit::MissingFile::Clear);
    ASSERT_EQ(memo.toPlainText(), "earlier menu");
    model.loadFromFile(dir.path().toStdString() + "/missing.txt", TRichEdit::MissingFile::Clear);
    EXPECT_EQ(memo.toPlainText(), "");
    // Set on the editor directly; the last check of the test finds it untouched, so a load that
    // raises must fail before it changes the text.
    memo.setPlainText("kept");
    const std::string missing = dir.path().toStdString() + "/missing.txt";
    try {
        model.loadFromFile(missing, TRichEdit::MissingFile::Raise);
        ADD_FAILURE();
    } catch (const Exception& error) {
        // rfind with position 0 can match only at the start, so this compares the beginning of the
        // message and leaves open what follows the full stop.
        EXPECT_EQ(error.message().rfind("Cannot open file \"" + missing + "\". ", 0), 0u);
    }
    EXPECT_EQ(memo.toPlainText(), "kept");
}

TEST_F(QtRichEditModelTest, LoadingKeepsTheEditorsSettings)
{
    QTemporaryDir dir;
    TRichEdit model(site(), windowFont);
    QtRichEdit& memo = qtEditor(model);
    memo.setReadOnly(true);
    memo.setWordWrap(false);
    // The low byte is red: 0x1E140A holds blue 0x1E (30), green 0x14 (20) and red 0x0A (10), which
    // is the QColor(10, 20, 30) expected below.
    memo.setColor(0x1E140A);
    memo.setKeyPressFilter(memo_cifKeyPress);
    // Alternates rich and plain files so that a setting lost on either way of loading, or on the
    // change between them, shows up in the checks after the loop.
    for (int i = 0; i < 3; ++i) {
        model.loadFromFile(writeFile(dir, "a.rtf", "{\\rtf1 rich " + std::to_string(i) + "}"), TRichEdit::MissingFile::Clear);
        model.loadFromFile(writeFile(dir, "b.txt", "plain"), TRichEdit::MissingFile::Clear);
    }
    EXPECT_EQ(memo.toPlainText(), "plain");
    EXPECT_TRUE(memo.isReadOnly());
    EXPECT_FALSE(memo.wordWrap());
    EXPECT_EQ(memo.color(), QColor(10, 20, 30));
    EXPECT_EQ(memo.keyPressFilter(), &memo_cifKeyPress);
}

TEST_F(QtRichEditModelTest, SavesRichTextThatLoadsBack)
{
    QTemporaryDir dir;
    TRichEdit model(site(), windowFont);
    model.loadFromFile(writeFile(dir, "in.rtf", "{\\rtf1\\ansi\\ansicpg1251{\\colortbl;\\red0\\green128\\blue0;}\\qc {\\cf1\\i \\'e4\\'e0} \\u9731?}"), TRichEdit::MissingFile::Clear);
    const std::string saved = dir.path().toStdString() + "/memo_1.rtf";
    model.saveToFile(saved);
    // Loads into a second model, so the text and formats checked can come only from the saved
    // file.
    TRichEdit againModel(site(), windowFont);
    QtRichEdit& again = qtEditor(againModel);
    againModel.loadFromFile(saved, TRichEdit::MissingFile::Clear);
    EXPECT_EQ(again.toPlainText(), QString::fromUtf8("да ☃"));
    const QTextCharFormat format = again.document()->firstBlock().begin().fragment().charFormat();
    EXPECT_TRUE(format.fontItalic());
    EXPECT_EQ(format.foreground().color(), QColor(0, 128, 0));
    // The mask leaves out the vertical flags that an alignment may also carry.
    EXPECT_EQ(again.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_THROW(model.saveToFile(dir.path().toStdString() + "/no/folder/memo_1.rtf"), Exception);
}

TEST(QtRichEdit, MenuTextUsesCarriageReturns)
{
    QtRichEdit memo(nullptr);
    memo.setText("one\rtwo\r\nthree\xC6");
    // A lone CR and a CR LF pair each make one line break; counting the pair as two would give
    // four blocks.
    EXPECT_EQ(memo.document()->blockCount(), 3);
    EXPECT_EQ(memo.text(), "one\r\ntwo\r\nthree\xC6");
}

TEST(QtRichEdit, TextFromAScriptIsWindows1251EvenWhenItLooksLikeUtf8)
{
    QtRichEdit memo(nullptr);
    // "\xD0\x9F" is "П" in UTF-8, but a script's text is menu text: two letters.
    memo.setText("\xD0\x9F");
    EXPECT_EQ(memo.toPlainText(), QString::fromUtf8("Рџ"));
    EXPECT_EQ(memo.text(), "\xD0\x9F");
}

TEST(QtRichEdit, ScrollBarsShowOnlyWhenNeeded)
{
    auto memo = shownMemo({ 120, 60 });
    memo->setScrollBars(MemoPeer::ScrollBars::Vertical);
    memo->setPlainText("short");
    // Lets pending layout work run first, so that the bar is judged on the new text.
    QApplication::processEvents();
    EXPECT_FALSE(memo->verticalScrollBar()->isVisible());
    memo->setPlainText(QString("line\n").repeated(40));
    QTRY_VERIFY(memo->verticalScrollBar()->isVisible());
    ASSERT_TRUE(memo->verticalScrollBar()->isVisible()); // QTRY_VERIFY only leaves the test on failure
    // The forty lines still overflow the memo here, so the bar goes away because of the setting
    // and not because the text fits.
    memo->setScrollBars(MemoPeer::ScrollBars::None);
    QTRY_VERIFY(!memo->verticalScrollBar()->isVisible());
    ASSERT_FALSE(memo->verticalScrollBar()->isVisible());
    memo->setScrollBars(MemoPeer::ScrollBars::Horizontal);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

// Types each character as one key press carrying it, as a keyboard layout would; the
// testlib's key clicks know only ASCII.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar ch : text) {
        // For ASCII, Qt's key code equals the upper-case character: "a" gives 0x41, which is
        // Qt::Key_A. Other characters have no such code here, so a filter can know them only by
        // the text the event carries.
        QKeyEvent press(QEvent::KeyPress, ch.unicode() < 0x80 ? int(QChar(ch).toUpper().unicode()) : int(Qt::Key_unknown), Qt::NoModifier, QString(ch));
        // sendEvent returns after the widget has handled the press, so each character is judged
        // against the text the previous ones left.
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }

}

// What is left after typing into a memo holding `text` with the caret at `caret`.
struct Typing {
    const char* name;
    QString text;
    // A position from 0 to the length of `text`.
    int caret;
    QString typed;
    QString expected;
};

void typeRows(KeyPressFilter filter, std::initializer_list<Typing> rows)
{
    for (const Typing& row : rows) {
        SCOPED_TRACE(row.name);
        auto memo = shownMemo();
        memo->setKeyPressFilter(filter);
        // The filter is already set, yet it acts on key presses only, so a row can start from a
        // text that typing could not produce.
        memo->setPlainText(row.text);
        QTextCursor cursor = memo->textCursor();
        // textCursor() returns a copy, so the move counts only once it is handed back. It follows
        // setPlainText because that puts the caret at the start.
        cursor.setPosition(row.caret);
        memo->setTextCursor(cursor);
        typeText(memo.get(), row.typed);
        EXPECT_EQ(memo->toPlainText(), row.expected);
    }

}

TEST(InputFilters, NumberFilter)
{
    // A minus passes when the caret is at 0, even before another minus. A comma needs something
    // before it and no other comma in the text: of ",1,2" the first is refused on the empty text,
    // the second passes after "1", which leaves "1,2". In the last row the existing comma counts
    // although it stands behind the caret.
    typeRows(memo_cifKeyPress, {
        { "digits pass", "", 0, "0123456789", "0123456789" },
        { "letters, space and point are refused", "", 0, "1a b.2", "12" },
        { "minus at the start", "", 0, "-5", "-5" },
        { "minus elsewhere", "12", 2, "-3", "123" },
        { "minus at position 0 of a text that starts with one", "-5", 0, "-", "--5" },
        { "comma not first", "", 0, ",1,2", "1,2" },
        { "one comma", "1", 1, ",5,", "1,5" },
        { "second comma refused wherever the first stands", "1,5", 0, "9", "91,5" },
        { "second comma, caret before the first", "1,5", 1, ",", "1,5" },
    });
}

TEST(InputFilters, LetterFilter)
{
    // In Windows-1251 the letters А to я fill the bytes C0 to FF, while Ё and ё lie apart at A8
    // and B8; here only the Е of "ЁёЕ" gets through.
    typeRows(memo_numbKeyPress, {
        { "Latin letters", "", 0, "AbZz", "AbZz" },
        { "Cyrillic letters", "", 0, QString::fromUtf8("АяЖж"), QString::fromUtf8("АяЖж") },
        { "yo is refused", "", 0, QString::fromUtf8("ЁёЕ"), QString::fromUtf8("Е") },
        { "digits, space, punctuation refused", "", 0, "a1 b,c!", "abc" },
        { "characters outside the code page refused", "", 0, QString::fromUtf8("aßb"), "ab" },
    });
}

TEST(InputFilters, NumberAndLetterFiltersRefuseBackspaceNotDelete)
{
    for (KeyPressFilter filter : { KeyPressFilter(memo_cifKeyPress), KeyPressFilter(memo_numbKeyPress) }) {
        auto memo = shownMemo();
        memo->setKeyPressFilter(filter);
        memo->setPlainText("123");
        // With the caret at the end a Backspace that got through would leave "12", and a Return
        // would add a line.
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo.get(), Qt::Key_Backspace);
        EXPECT_EQ(memo->toPlainText(), "123");
        QTest::keyClick(memo.get(), Qt::Key_Return);
        EXPECT_EQ(memo->toPlainText(), "123");
        // Delete takes the character after the caret, so at the end of the text it would change
        // nothing and prove nothing.
        memo->moveCursor(QTextCursor::Start);
        QTest::keyClick(memo.get(), Qt::Key_Delete);
        EXPECT_EQ(memo->toPlainText(), "23");
        // The editor's own commands are no typed characters.
        QTest::keyClick(memo.get(), Qt::Key_A, Qt::ControlModifier);
        // The selection shows that the command ran; a typed "a" would have replaced or extended
        // the text instead.
        EXPECT_EQ(memo->textCursor().selectedText(), "23");
    }

}

TEST(InputFilters, OneLineFilter)
{
    auto memo = shownMemo({ 200, 100 });
    memo->setKeyPressFilter(RichEdit1KeyPress);
    QTest::keyClicks(memo.get(), "first");
    QTest::keyClick(memo.get(), Qt::Key_Return);
    // Had Return been let through, the "x" would stand on a second line.
    QTest::keyClicks(memo.get(), "x");
    EXPECT_EQ(memo->toPlainText(), "firstx");
    QTest::keyClick(memo.get(), Qt::Key_Backspace);
    EXPECT_EQ(memo->toPlainText(), "first");

    // A text set from outside on two lines is cut back at the next typed character.
    memo->setPlainText("one\ntwo");
    // The caret starts on the line that gets cut, and the typed character lands at the end of the
    // line that stays.
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo.get(), "!");
    EXPECT_EQ(memo->toPlainText(), "one!");

    // An empty last line is not a line.
    memo->setPlainText("alone\n");
    memo->moveCursor(QTextCursor::Start);
    QTest::keyClicks(memo.get(), ">");
    EXPECT_EQ(memo->toPlainText(), ">alone\n");
}

TEST(InputFilters, OneLineFilterCutsAWrappedLine)
{
    auto memo = shownMemo({ 80, 100 });
    memo->setKeyPressFilter(RichEdit1KeyPress);
    memo->setPlainText("alpha beta gamma delta epsilon zeta");
    // Guards the test itself: if the text fitted on one line, there would be nothing to cut.
    ASSERT_GT(memo->displayedLineCount(), 1);
    const QTextLine first = memo->document()->firstBlock().layout()->lineAt(0);
    // Copied before typing, since the key press changes the layout. textStart() counts from the
    // start of the block, which equals the position in the whole text because there is one block.
    const QString firstLine = memo->toPlainText().mid(first.textStart(), first.textLength());
    memo->moveCursor(QTextCursor::End);
    QTest::keyClicks(memo.get(), "x");
    EXPECT_EQ(memo->toPlainText(), firstLine + "x");
}

TEST(InputFilters, OneFilterAtATime)
{
    auto memo = shownMemo();
    memo->setKeyPressFilter(memo_cifKeyPress);
    // Replaces the number filter. If both were in force, "a" would fail the first and "1" the
    // second, and the memo would stay empty.
    memo->setKeyPressFilter(memo_numbKeyPress);
    QTest::keyClicks(memo.get(), "a1");
    EXPECT_EQ(memo->toPlainText(), "a");
    memo->setKeyPressFilter(nullptr);
    // The letter filter refuses both of these characters, so their arrival shows that nullptr
    // removed it.
    QTest::keyClicks(memo.get(), " 2");
    EXPECT_EQ(memo->toPlainText(), "a 2");
}

}

}

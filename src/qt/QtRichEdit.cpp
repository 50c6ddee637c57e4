#include "qt/QtRichEdit.h"

#include "core/Utf8Text.h"
#include "qt/QtColors.h"
#include "qt/QtFont.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"
#include "rtf/AnsiText.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

namespace autorun {

namespace {

// A plain text file: a UTF-8 one shows every character it holds (the script still reads the
// text in Windows-1251); any other is Windows-1251.
QString fileTextOf(std::string_view bytes)
{
    if (!isUtf8Text(bytes))
        return fromAnsi(bytes);
    const std::string_view utf8 = withoutByteOrderMark(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// CR LF, a lone CR and a lone LF each end a paragraph.
QString paragraphsOf(QString result)
{
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// Keys that type a character reach the filter; Delete, arrows and function keys type none,
// and Ctrl combinations are the editor's commands (copy, paste, select all).
bool typesCharacter(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty() || text.front() == QChar(0x7F))
        return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if ((modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier))
        return false;
    return true;
}

}

QtRichEdit::QtRichEdit(QWidget* window) : QtControl(window)
{
    // Only the graphic controls track the pointer for the window; the editor keeps Qt's own
    // handling of it.
    QTextEdit::setMouseTracking(false);
    // A flat one-pixel frame in place of the sunken border.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setTabChangesFocus(false);
}

void QtRichEdit::setWordWrap(bool on) { setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); }

void QtRichEdit::setColor(int32_t menuColor)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Base, colorFromMenu(menuColor));
    setPalette(colors);
}

void QtRichEdit::setScrollBars(ScrollBars bars)
{
    const bool horizontal = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
    const bool vertical = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void QtRichEdit::setTextFont(const MenuFont& font, bool hideInactiveSelection)
{
    // The document takes the editor's font as its default, also a document loaded later.
    setFont(toQFont(font, parentWidget() ? parentWidget()->font() : QWidget::font()));
    QPalette colors = palette();
    const QColor text = colorFromMenu(font.color);
    colors.setColor(QPalette::Text, text);
    // Without the focus the selection is drawn with the inactive highlight: a clear one and
    // the plain text colour leave it unmarked.
    if (hideInactiveSelection) {
        colors.setColor(QPalette::Inactive, QPalette::Highlight, Qt::transparent);
        colors.setColor(QPalette::Inactive, QPalette::HighlightedText, text);
    }
    setPalette(colors);
}

void QtRichEdit::loadDocument(std::string_view data)
{
    if (isRtf(data)) {
        // Built apart from the editor, the document is laid out once when it is shown rather
        // than after every run the reader inserts.
        auto* loaded = new QTextDocument(this);
        loaded->setDefaultFont(document()->defaultFont());
        loaded->setDocumentMargin(document()->documentMargin());
        readRtf(data, *loaded);
        // The editor frees its own first document when replaced; later ones are ours.
        QTextDocument* previous = document();
        const bool ours = previous->parent() == this;
        setDocument(loaded);
        if (ours)
            delete previous;
    } else {
        document()->setUndoRedoEnabled(false);
        setPlainText(paragraphsOf(fileTextOf(data)));
        document()->setUndoRedoEnabled(true);
    }
    moveCursor(QTextCursor::Start);
}

std::string QtRichEdit::rtf() const
{
    return writeRtf(*document());
}

std::string QtRichEdit::text() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toAnsi(text);
}

void QtRichEdit::setText(std::string_view text)
{
    // Menu text is always Windows-1251, whatever it looks like.
    setPlainText(paragraphsOf(fromAnsi(text)));
}

void QtRichEdit::appendEmptyLine()
{
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertBlock();
}

int QtRichEdit::displayedLineCount() const
{
    QTextDocument* text = document();
    // Asking for the last block's rectangle lays out every block up to it.
    text->documentLayout()->blockBoundingRect(text->lastBlock());
    int lines = 0;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    if (text->blockCount() > 1 && text->lastBlock().length() <= 1)
        --lines;
    if (text->blockCount() == 1 && text->lastBlock().length() <= 1)
        lines = 0;
    return lines;
}

void QtRichEdit::keepFirstDisplayedLine()
{
    const QTextBlock first = document()->firstBlock();
    const QTextLayout* layout = first.layout();
    int end = first.position() + first.length() - 1;
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineAt(0);
        end = first.position() + line.textStart() + line.textLength();
    }
    const int caret = caretPosition();
    QTextCursor cursor(document());
    cursor.setPosition(end);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.setPosition(std::min(caret, end));
    setTextCursor(cursor);
}

int QtRichEdit::caretPosition() const { return textCursor().selectionStart(); }

void QtRichEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_filter && typesCharacter(*event)) {
        char key = ansiByteOf(event->text().front()).value_or('?');
        m_filter(*this, key);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

std::unique_ptr<MemoPeer> QtToolkit::createMemo(WindowPeer& window, TRichEdit&)
{
    return std::make_unique<QtRichEdit>(&windowOf(window));
}

}

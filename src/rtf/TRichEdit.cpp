#include "rtf/TRichEdit.h"

#include "core/BoundedRead.h"
#include "core/Exception.h"
#include "core/NativePath.h"
#include "core/Utf8Text.h"
#include "rtf/AnsiText.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace autorun {

namespace {

// A memo's text is read whole into the editor; a link to an endless device or a file of
// gigabytes would hold the window, so a text past this size is refused.
constexpr size_t maximumTextFileBytes = 16u << 20;

std::string readWholeFile(std::string_view menuPath)
{
    BoundedFile file = readFileBounded(menuPath, maximumTextFileBytes);
    if (file.tooLarge)
        raiseCannotOpen(menuPath, systemReason(EFBIG));
    return std::move(file.bytes);
}

// A plain text file: a UTF-8 one shows every character it holds (the script still reads the
// text in Windows-1251, menuText); any other is Windows-1251.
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

TRichEdit::TRichEdit(QWidget* parent)
    : QTextEdit(parent)
{
    // A flat one-pixel frame in place of the sunken border.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setTabChangesFocus(false);
    setWordWrap(true);
    setScrollBars(ScrollBars::None);
    setColor(Qt::white);
}

void TRichEdit::setWordWrap(bool on)
{
    setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

bool TRichEdit::wordWrap() const
{
    return lineWrapMode() != QTextEdit::NoWrap;
}

void TRichEdit::setColor(const QColor& background)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, background);
    setPalette(colours);
}

QColor TRichEdit::color() const
{
    return palette().color(QPalette::Base);
}

void TRichEdit::setScrollBars(ScrollBars bars)
{
    m_scrollBars = bars;
    const bool horizontal = bars == ScrollBars::Horizontal || bars == ScrollBars::Both;
    const bool vertical = bars == ScrollBars::Vertical || bars == ScrollBars::Both;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TRichEdit::loadFromFile(std::string_view menuPath, MissingFile missing)
{
    if (missing == MissingFile::Clear && !isExistingFile(toNativePath(menuPath))) {
        clear();
        return;
    }
    const std::string data = readWholeFile(menuPath);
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

void TRichEdit::saveToFile(std::string_view menuPath) const
{
    const std::string rtf = writeRtf(*document());
    writeWholeFile(toNativePath(menuPath), rtf, menuPath);
}

std::string TRichEdit::menuText() const
{
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toAnsi(text);
}

void TRichEdit::setMenuText(std::string_view text)
{
    // Menu text is always Windows-1251, whatever it looks like.
    setPlainText(paragraphsOf(fromAnsi(text)));
}

int TRichEdit::displayedLineCount() const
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

void TRichEdit::keepFirstDisplayedLine()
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

int TRichEdit::caretPosition() const
{
    return textCursor().selectionStart();
}

void TRichEdit::keyPressEvent(QKeyEvent* event)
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

}

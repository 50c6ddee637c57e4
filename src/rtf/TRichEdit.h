#pragma once

#include "rtf/InputFilters.h"

#include <QTextEdit>

#include <string>
#include <string_view>

namespace autorun {

// The memo control: a rich-text editor with a flat frame that shows a text file (RTF or
// plain Windows-1251 text) or takes typed input, optionally through one key-press filter.
class TRichEdit : public QTextEdit {
    Q_OBJECT
public:
    enum class ScrollBars { None, Horizontal, Vertical, Both };
    enum class MissingFile { Clear, Raise };

    explicit TRichEdit(QWidget* parent = nullptr);

    void setWordWrap(bool on);
    bool wordWrap() const;
    void setColor(const QColor& background);
    QColor color() const;
    // A permitted scroll bar still shows only while the text does not fit.
    void setScrollBars(ScrollBars bars);
    ScrollBars scrollBars() const { return m_scrollBars; }

    // Replaces the text by the file's: rich text when the file begins with "{\rtf", plain
    // text otherwise, UTF-8 when isUtf8Text says so and Windows-1251 if not. A path naming
    // no file clears the text (MissingFile::Clear) or raises "Cannot open file \"%s\". %s"
    // (MissingFile::Raise); a file that cannot be read always raises that error.
    void loadFromFile(std::string_view menuPath, MissingFile missing = MissingFile::Clear);
    // Writes the text as RTF; raises "Cannot create file \"%s\". %s".
    void saveToFile(std::string_view menuPath) const;

    // The whole text in Windows-1251, paragraphs separated by CR LF; setting it makes each
    // CR (or CR LF, or LF) begin a new paragraph.
    std::string menuText() const;
    void setMenuText(std::string_view text);

    // One filter at a time; nullptr removes it.
    void setKeyPressFilter(KeyPressFilter filter) { m_filter = filter; }
    KeyPressFilter keyPressFilter() const { return m_filter; }

    // Lines as displayed: wrapped lines count, an empty last line does not.
    int displayedLineCount() const;
    void keepFirstDisplayedLine();
    int caretPosition() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScrollBars m_scrollBars { ScrollBars::None };
    KeyPressFilter m_filter { nullptr };
};

}

#pragma once

#include "qt/QtControl.h"
#include "toolkit/MemoPeer.h"

#include <QTextEdit>

#include <string>
#include <string_view>

namespace autorun {

// The memo's editor on Qt: a rich-text editor with a flat frame whose document holds the
// memo's text, read from and written to RTF by src/rtf, with one key-press filter between
// the keyboard and the text.
class QtRichEdit final : public QtControl<QTextEdit, MemoPeer> {
public:
    explicit QtRichEdit(QWidget* window);

    std::string text() const override;
    int displayedLineCount() const override;
    void keepFirstDisplayedLine() override;
    int caretPosition() const override;

    void loadDocument(std::string_view fileBytes) override;
    std::string rtf() const override;
    void setText(std::string_view text) override;

    void setWordWrap(bool on) override;
    void setReadOnly(bool on) override { QTextEdit::setReadOnly(on); }
    void setScrollBars(ScrollBars bars) override;
    void setColor(int32_t menuColor) override;
    void setTextFont(const MenuFont& font, bool hideInactiveSelection) override;
    void setKeyPressFilter(KeyPressFilter filter) override { m_filter = filter; }

    void clear() override { QTextEdit::clear(); }
    void appendEmptyLine() override;
    void selectAll() override { QTextEdit::selectAll(); }
    void copy() override { QTextEdit::copy(); }
    void cut() override { QTextEdit::cut(); }
    void paste() override { QTextEdit::paste(); }

    bool wordWrap() const { return lineWrapMode() != QTextEdit::NoWrap; }
    QColor color() const { return palette().color(QPalette::Base); }
    KeyPressFilter keyPressFilter() const { return m_filter; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    KeyPressFilter m_filter { nullptr };
};

}

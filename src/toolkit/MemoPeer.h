#pragma once

#include "toolkit/ControlPeer.h"
#include "toolkit/MenuFont.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace autorun {

// What a key-press filter sees of the editor it filters.
class MemoEditor {
public:
    virtual ~MemoEditor() = default;
    // The whole text in Windows-1251, paragraphs separated by CR LF.
    virtual std::string text() const = 0;
    // Lines as displayed: wrapped lines count, an empty last line does not.
    virtual int displayedLineCount() const = 0;
    // Cuts the text back to what its first displayed line shows.
    virtual void keepFirstDisplayedLine() = 0;
    // The caret's position in characters from the start of the text.
    virtual int caretPosition() const = 0;
};

// A key-press filter takes the editor and the typed character (one Windows-1251 byte) and
// either leaves the character, which the editor then inserts, or discards it by setting
// it to 0.
using KeyPressFilter = void (*)(MemoEditor& editor, char& key);

// The rich-text editor of a memo object. Its text lives in the toolkit's document; the model
// keeps the settings and hands them over.
class MemoPeer : public ControlPeer, public MemoEditor {
public:
    enum class ScrollBars { None, Horizontal, Vertical, Both };

    // Replaces the text by a text file's bytes: rich text when they begin with "{\rtf", plain
    // text otherwise, UTF-8 when the bytes say so and Windows-1251 if not. The model reads
    // the file; the editor only takes its bytes.
    virtual void loadDocument(std::string_view fileBytes) = 0;
    // The text as RTF, the bytes the model saves.
    virtual std::string rtf() const = 0;
    // Each CR (or CR LF, or LF) begins a new paragraph.
    virtual void setText(std::string_view text) = 0;

    virtual void setWordWrap(bool on) = 0;
    virtual void setReadOnly(bool on) = 0;
    // A permitted scroll bar still shows only while the text does not fit.
    virtual void setScrollBars(ScrollBars bars) = 0;
    virtual void setColor(int32_t menuColor) = 0;
    // The font typed text takes, and the colour of all text; `hideInactiveSelection` leaves
    // the selection unmarked while the editor lacks the input focus.
    virtual void setTextFont(const MenuFont& font, bool hideInactiveSelection) = 0;
    // One filter at a time; nullptr removes it.
    virtual void setKeyPressFilter(KeyPressFilter filter) = 0;

    virtual void clear() = 0;
    virtual void appendEmptyLine() = 0;
    // As the editor's keyboard shortcuts do, through the system clipboard.
    virtual void selectAll() = 0;
    virtual void copy() = 0;
    virtual void cut() = 0;
    virtual void paste() = 0;
};

}

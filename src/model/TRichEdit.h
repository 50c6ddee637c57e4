#pragma once

#include "model/KindTables.h"
#include "model/TControl.h"
#include "toolkit/MemoPeer.h"
#include "toolkit/MenuFont.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace autorun {

// A memo object: a rich-text editor with a flat frame that shows a text file (RTF or plain
// text) or takes typed input, optionally through one key-press filter. Its text lives in the
// toolkit's editor; the memo keeps the settings the menu and the scripts give it.
class TRichEdit : public TabledKind<TRichEdit, TControl> {
public:
    using ScrollBars = MemoPeer::ScrollBars;
    // What loading a path that names no file does: clear the text, or raise "Cannot open
    // file \"%s\". %s".
    enum class MissingFile { Clear, Raise };

    // `windowFont` is the window's: memos have no font keys and type in the window's font.
    TRichEdit(const ControlSite& site, const MenuFont& windowFont);

    static const KindTables<TRichEdit>& tables();


    // The background, a menu colour.
    int32_t color() const { return m_color; }
    void setColor(int32_t color);
    const MenuFont& menuFont() const { return m_font; }
    void setMenuFont(const MenuFont& font);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    ScrollBars scrollBars() const { return m_scrollBars; }
    void setScrollBars(ScrollBars bars);
    KeyPressFilter keyPressFilter() const { return m_filter; }
    void setKeyPressFilter(KeyPressFilter filter);
    // From now on the selection is not marked while the memo lacks the input focus.
    void hideInactiveSelection();
    bool hidesInactiveSelection() const { return m_hideInactiveSelection; }

    // The whole text in Windows-1251, paragraphs separated by CR LF; setting it makes each
    // CR (or CR LF, or LF) begin a new paragraph.
    std::string text() const { return editor().text(); }
    void setText(std::string_view text) { editor().setText(text); }
    // Replaces the text by the file's (see MemoPeer::loadDocument). A file that cannot be
    // read, is no regular file or is larger than a memo takes raises "Cannot open file
    // \"%s\". %s"; a missing one clears or raises as `missing` says.
    void loadFromFile(std::string_view menuPath, MissingFile missing);
    // Writes the text as RTF; the old file is replaced only by a complete new one. Raises
    // "Cannot create file \"%s\". %s" with the reason, the old file left whole.
    void saveToFile(std::string_view menuPath) const;

    MemoPeer& editor() const { return static_cast<MemoPeer&>(peer()); }

private:
    void applyTextFont();

    int32_t m_color;
    MenuFont m_font;
    bool m_wordWrap { true };
    bool m_readOnly { false };
    ScrollBars m_scrollBars { ScrollBars::None };
    KeyPressFilter m_filter { nullptr };
    bool m_hideInactiveSelection { false };
};

}

#pragma once

#include "toolkit/MemoPeer.h"
#include "win32/toolkit/ChildWindow.h"

#include <richedit.h>

#include <optional>
#include <string>

namespace autorun::win32 {

class Win32Window;

// A memo object's editor: the system's RichEdit control, its text in and out as RTF through
// its streams, plain text as UTF-16 from Windows-1251 (or UTF-8 files). Typed characters pass
// the model's key-press filter first. Most menus never show their memos (the window's four
// hidden editors among them), so the control is made on first need: when it is to be seen on
// the shown window, or its text, selection or clipboard is used. Until then its settings wait
// here and a stand-in keeps its place.
class Win32RichEdit final : public Win32Control<MemoPeer> {
public:
    explicit Win32RichEdit(Win32Window& window);

    void setVisible(bool visible) override;

    void loadDocument(std::string_view fileBytes) override;
    void setText(std::string_view text) override;
    std::string text() const override;
    int displayedLineCount() const override;
    void keepFirstDisplayedLine() override;
    int caretPosition() const override;

    void setWordWrap(bool on) override;
    void setReadOnly(bool on) override;
    void setScrollBars(ScrollBars bars) override;
    void setColor(int32_t menuColor) override;
    void setTextFont(const MenuFont& font, bool hideInactiveSelection) override;
    void setKeyPressFilter(KeyPressFilter filter) override { m_filter = filter; }

    void clear() override;
    void appendEmptyLine() override;
    void selectAll() override;
    void copy() override;
    void cut() override;
    void paste() override;

    // The document as RTF, as saving writes it.
    std::string rtf() const override;

private:
    // What the control is given once made; unset: the control's own default.
    struct Settings {
        std::optional<bool> wordWrap;
        std::optional<bool> readOnly;
        ScrollBars scrollBars { ScrollBars::None };
        std::optional<COLORREF> background;
        std::optional<CHARFORMAT2W> format;
        bool hideInactiveSelection { false };
    };

    void makeOnFirstNeed() override;
    // Makes the control, hidden, with the settings it is to have.
    void makeControl();
    void remake();
    std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void streamIn(std::string_view bytes, UINT format);
    void setWideText(std::wstring_view text);

    const Win32Window& m_window;
    KeyPressFilter m_filter { nullptr };
    // What the filter made of the Enter key pressed last, whose carriage return follows as a
    // character: the key itself already types the new paragraph.
    enum class EnterKey { None, Kept, Discarded };
    EnterKey m_enter { EnterKey::None };
    Settings m_settings;
    // Whether the control is to be seen once made; a new control is.
    bool m_shown { true };
};

// An RTF document whose code page is Windows-1251 but whose fonts name no character set
// shows its Cyrillic as Western text in the RichEdit control: its fonts take the code
// page's character set.
std::string withCodePageCharset(std::string_view rtf);

}

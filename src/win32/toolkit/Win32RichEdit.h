#pragma once

#include "toolkit/MemoPeer.h"
#include "win32/toolkit/ChildWindow.h"

#include <string>

namespace autorun::win32 {

class Win32Window;

// A memo object's editor: the system's RichEdit control, its text in and out as RTF through
// its streams, plain text as UTF-16 from Windows-1251 (or UTF-8 files). Typed characters pass
// the model's key-press filter first.
class Win32RichEdit final : public Win32Control<MemoPeer> {
public:
    explicit Win32RichEdit(Win32Window& window);

    void loadFromFile(std::string_view menuPath, MissingFile missing) override;
    void saveToFile(std::string_view menuPath) const override;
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
    std::string rtf() const;

private:
    std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void streamIn(std::string_view bytes, UINT format);
    void setWideText(std::wstring_view text);

    const Win32Window& m_window;
    KeyPressFilter m_filter { nullptr };
};

// An RTF document whose code page is Windows-1251 but whose fonts name no character set
// shows its Cyrillic as Western text in the RichEdit control: its fonts take the code
// page's character set.
std::string withCodePageCharset(std::string_view rtf);

}

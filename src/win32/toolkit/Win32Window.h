#pragma once

#include "toolkit/WindowPeer.h"
#include "win32/toolkit/ChildWindow.h"

#include <windows.h>

#include <optional>

namespace autorun::win32 {

// The menu window on Win32: the frame the menu chooses, its colour, a layered window for
// the alpha value and the colour key, and the user's input handed to the model. Its children
// are the controls' windows.
class Win32Window final : public WindowPeer {
public:
    explicit Win32Window(WindowEvents& events);
    ~Win32Window() override;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    Rect outerGeometry() const override;
    Size clientSize() const override;
    void setOuterSize(int width, int height) override;
    void moveTo(int left, int top) override;
    void setFrameStyle(FrameStyle style) override;
    void setTitle(std::string_view title) override;
    std::string title() const override;
    void setColor(int32_t menuColor) override;
    void setAlpha(int alpha) override;
    void setFont(const MenuFont& font) override { m_font = font; }
    void setCursor(int16_t number) override { m_cursorNumber = number; }
    void setColorKey(std::optional<int32_t> menuColor) override;
    void updateColorKey() override { applyLayering(); }
    void setVisible(bool visible) override;
    bool isVisible() const override { return IsWindowVisible(m_handle) != FALSE; }
    void setEnabled(bool enabled) override
    {
        markForPaint();
        EnableWindow(m_handle, enabled);
    }
    void showMinimized() override { ShowWindow(m_handle, SW_MINIMIZE); }
    bool paintChanges() override;
    void showFocus(ControlPeer* control, FocusRing ring) override;

    HWND handle() const { return m_handle; }
    // How often a script line's changes were painted: the tests' view of lines that
    // changed nothing.
    int paintsOfChanges() const { return m_paintsOfChanges; }
    // The ShowWindow command of the window's first show (SW_SHOW unless set).
    void setFirstShowCommand(int command) { m_firstShowCommand = command; }
    // The font the controls take what their menu font leaves open from.
    const MenuFont& font() const { return m_font; }
    int32_t color() const { return m_color; }
    // Fills a control's client area with what the window shows behind it (its colour and the
    // controls below it), for controls that draw no background of their own.
    void paintBackgroundOf(HWND control, HDC dc, SIZE size) const;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void applyLayering();
    void centreOnScreen();
    // Gives the input focus to the control the model chose.
    void takeFocus();
    bool handleKey(UINT message, WPARAM wParam);

    WindowEvents& m_events;
    HWND m_handle { nullptr };
    MenuFont m_font;
    int32_t m_color;
    int m_alpha { 255 };
    std::optional<int32_t> m_colorKey;
    int16_t m_cursorNumber { 0 };
    bool m_shownOnce { false };
    int m_firstShowCommand { SW_SHOW };
    class ChildWindow* m_focused { nullptr };
    int m_paintsOfChanges { 0 };
};

}

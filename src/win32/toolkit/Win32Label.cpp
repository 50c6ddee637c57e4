/*
 * Paints a caption from its model and hands released mouse buttons back to it. Nothing is cached:
 * colours, wrapping, alignment and text are read at each paint, so a change in the model shows
 * with the next one.
 */
#include "win32/toolkit/Win32Label.h"

#include "model/TLabel.h"
#include "win32/toolkit/Win32Caption.h"
#include "win32/toolkit/Win32Toolkit.h"
#include "win32/toolkit/Win32Window.h"

namespace autorun::win32 {

const TControl* Win32Label::describedControl() const { return &m_label; }

Win32Label::Win32Label(Win32Window& window, TLabel& label) : Win32Control(window.handle()), m_window(window), m_label(label) { }

void Win32Label::paint(HDC dc, SIZE size)
{
    const RECT box { 0, 0, size.cx, size.cy };
    if (m_label.isTransparent())
        m_window.paintBackgroundOf(handle(), dc, size);
    else
        fillRect(dc, box, m_label.color());
    // The two line modes exclude each other: wrapped text breaks at the box's width, a single line
    // ignores line breaks in the caption.
    UINT flags = DT_TOP | (m_label.breaksLines() ? DT_WORDBREAK : DT_SINGLELINE);
    switch (m_label.alignment()) {
    case TLabel::Alignment::Left: flags |= DT_LEFT; break;
    case TLabel::Alignment::Right: flags |= DT_RIGHT; break;
    case TLabel::Alignment::Center: flags |= DT_CENTER; break;
    }
    drawCaption(dc, box, m_label.shownCaption(),
        { m_label.menuFont(), m_window.font(), flags, IsWindowEnabled(handle()) != FALSE, m_label.menuFont().color });
}

std::optional<LRESULT> Win32Label::handleMessage(UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        m_label.mouseUp();
        return 0;
    default:
        // An empty result marks the message as not handled here; button presses end up here too,
        // since only releases count.
        return std::nullopt;
    }
}

std::unique_ptr<ControlPeer> Win32Toolkit::createLabel(WindowPeer& window, TLabel& label)
{
    return std::make_unique<Win32Label>(windowOf(window), label);
}

}

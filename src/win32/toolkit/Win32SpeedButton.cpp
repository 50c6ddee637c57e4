#include "win32/toolkit/Win32SpeedButton.h"

#include "model/Colors.h"
#include "model/TLbSpeedButton.h"
#include "win32/toolkit/Win32Caption.h"
#include "win32/toolkit/Win32Colors.h"
#include "win32/toolkit/Win32PictureData.h"
#include "win32/toolkit/Win32Toolkit.h"
#include "win32/toolkit/Win32Window.h"

#include <windowsx.h>

#include <algorithm>

namespace autorun::win32 {

const TControl* Win32SpeedButton::describedControl() const { return &m_button; }

namespace {

// Pixels between glyph and caption, used only when both are present.
constexpr int glyphSpacing = 4;
// A disabled glyph shows faded.
constexpr BYTE disabledOpacity = 102;

// LineTo leaves its end point undrawn, so callers pass one pixel past the last one they want.
void line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

}

// Where the glyph and the caption go on the face.
struct Win32SpeedButton::Content {
    POINT glyphAt {};
    RECT textRect {};
    // The DrawText flags the caption was measured with; drawing must use the same ones, or its
    // line breaks would not fit textRect.
    UINT flags { 0 };
};

Win32SpeedButton::Win32SpeedButton(Win32Window& window, TLbSpeedButton& button)
    : Win32Control(window.handle()), m_window(window), m_button(button)
{
}

void Win32SpeedButton::setState(bool hot, bool pressed, bool inside)
{
    if (hot == m_hot && pressed == m_pressed && inside == m_inside)
        return;
    m_hot = hot;
    m_pressed = pressed;
    m_inside = inside;
    markForPaint();
    InvalidateRect(handle(), nullptr, FALSE);
}

std::optional<LRESULT> Win32SpeedButton::handleMessage(UINT message, WPARAM, LPARAM lParam)
{
    RECT client;
    GetClientRect(handle(), &client);
    const POINT at { GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam) };
    // Meaningful for mouse messages only, whose lParam holds client coordinates. While the mouse
    // is captured these may lie outside the button, even below zero.
    const bool inside = PtInRect(&client, at) != FALSE;
    switch (message) {
    case WM_MOUSEMOVE:
        // The system drops a leave request once it has been answered, so it is asked for anew each
        // time the pointer enters.
        if (!m_hot) {
            TRACKMOUSEEVENT leave { sizeof(TRACKMOUSEEVENT), TME_LEAVE, handle(), 0 };
            TrackMouseEvent(&leave);
        }
        setState(inside, m_pressed, inside);
        return 0;
    case WM_MOUSELEAVE:
        setState(false, m_pressed, false);
        return 0;
    case WM_LBUTTONDOWN:
        // With the capture held, the release reaches this button even when the pointer has moved
        // off it.
        SetCapture(handle());
        setState(true, true, true);
        return 0;
    case WM_LBUTTONUP: {
        // Worked out before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at
        // once, and that clears m_pressed.
        const bool click = m_pressed && inside;
        if (GetCapture() == handle())
            ReleaseCapture();
        setState(inside, false, inside);
        // The click comes last, with the flags already settled, and no member is touched after it.
        if (click)
            m_button.click();
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Losing the capture, to another window for instance, ends the press without a click.
        setState(m_hot, false, m_inside);
        return 0;
    default:
        return std::nullopt;
    }
}

void Win32SpeedButton::paintFace(HDC dc, const RECT& box, bool down, bool hot) const
{
    // The down colour wins over the hot one, and both win over transparency, so a transparent
    // button still shows a solid face when hot or pressed.
    if (down)
        fillRect(dc, box, m_button.colorWhenDown());
    else if (hot)
        fillRect(dc, box, m_button.hotTrackColor());
    else if (m_button.isTransparent())
        m_window.paintBackgroundOf(handle(), dc, { box.right, box.bottom });
    else
        fillRect(dc, box, m_button.faceColor());

    // A flat button shows its edge only while it is under the pointer or pressed.
    if ((m_button.isFlat() && !hot && !down) || box.right <= 1 || box.bottom <= 1)
        return;
    // In a box 100 wide the last column is 99, and the top line ends at 100 to include it.
    // Pressing swaps the two pens, which makes the edge look sunken. The bottom and right lines
    // come second and so own the two corners they share with the first pair.
    const int right = box.right - 1;
    const int bottom = box.bottom - 1;
    HPEN topLeft = CreatePen(PS_SOLID, 1, colorRefFromMenu(down ? m_button.shadowColor() : m_button.lightColor()));
    HPEN bottomRight = CreatePen(PS_SOLID, 1, colorRefFromMenu(down ? m_button.lightColor() : m_button.shadowColor()));
    HGDIOBJ old = SelectObject(dc, topLeft);
    line(dc, 0, 0, right + 1, 0);
    line(dc, 0, 0, 0, bottom + 1);
    SelectObject(dc, bottomRight);
    line(dc, 0, bottom, right + 1, bottom);
    line(dc, right, 0, right, bottom + 1);
    // The old pen goes back first, since a pen still selected cannot be deleted.
    SelectObject(dc, old);
    DeleteObject(topLeft);
    DeleteObject(bottomRight);
}

// Glyph and caption are laid out as one block centred on the face; pressed, the block sits
// one pixel down and right.
Win32SpeedButton::Content Win32SpeedButton::layOut(HDC dc, SIZE box, SIZE glyph, bool down) const
{
    using Layout = TLbSpeedButton::Layout;
    Content content;
    content.flags = DT_CENTER | DT_TOP | (m_button.wordWrap() ? DT_WORDBREAK : DT_SINGLELINE);
    const bool hasText = !m_button.caption().empty();
    const bool hasGlyph = glyph.cx > 0 && glyph.cy > 0;
    const Layout layout = m_button.layout();
    const bool horizontal = layout == Layout::GlyphLeft || layout == Layout::GlyphRight;
    // With glyph or caption missing there is no gap, so the remaining one is centred exactly.
    const int spacing = hasText && hasGlyph ? glyphSpacing : 0;

    // Four pixels of the width are kept free, and a glyph beside the text takes its share too. The
    // result may fall below 1 on a narrow button, hence the clamp when measuring.
    int textRoom = static_cast<int>(box.cx) - 4;
    if (horizontal && hasGlyph)
        textRoom -= glyph.cx + spacing;
    const SIZE text = hasText
        ? captionExtent(dc, m_button.caption(), m_button.menuFont(), m_window.font(), content.flags, std::max(textRoom, 1))
        : SIZE { 0, 0 };

    // Take a 100 by 30 box, a 16 by 16 glyph on the left and a 40 by 13 caption. The block is 16 +
    // 4 + 40 = 60 wide and 16 high, so it starts at 20, 7. The glyph goes there and the caption to
    // 40, 8. Pressed, each moves by one pixel both ways.
    const int blockWidth = horizontal ? glyph.cx + spacing + text.cx : std::max(glyph.cx, text.cx);
    const int blockHeight = horizontal ? std::max(glyph.cy, text.cy) : glyph.cy + spacing + text.cy;
    const int offset = down ? 1 : 0;
    const int left = (box.cx - blockWidth) / 2 + offset;
    const int top = (box.cy - blockHeight) / 2 + offset;
    POINT textAt {};
    switch (layout) {
    case Layout::GlyphLeft:
        content.glyphAt = { left, top + (blockHeight - glyph.cy) / 2 };
        textAt = { left + glyph.cx + spacing, top + (blockHeight - text.cy) / 2 };
        break;
    case Layout::GlyphRight:
        textAt = { left, top + (blockHeight - text.cy) / 2 };
        content.glyphAt = { left + text.cx + spacing, top + (blockHeight - glyph.cy) / 2 };
        break;
    case Layout::GlyphTop:
        content.glyphAt = { left + (blockWidth - glyph.cx) / 2, top };
        textAt = { left + (blockWidth - text.cx) / 2, top + glyph.cy + spacing };
        break;
    case Layout::GlyphBottom:
        textAt = { left + (blockWidth - text.cx) / 2, top };
        content.glyphAt = { left + (blockWidth - glyph.cx) / 2, top + text.cy + spacing };
        break;
    }
    content.textRect = { textAt.x, textAt.y, textAt.x + text.cx, textAt.y + text.cy };
    return content;
}

void Win32SpeedButton::paint(HDC dc, SIZE size)
{
    const bool enabled = IsWindowEnabled(handle()) != FALSE;
    const bool down = isDown();
    const bool hot = m_hot && enabled;
    paintFace(dc, { 0, 0, size.cx, size.cy }, down, hot);

    const auto* glyph = dynamic_cast<const Win32PictureData*>(m_button.glyph().get());
    const SIZE glyphSize = glyph ? SIZE { glyph->size().width, glyph->size().height } : SIZE { 0, 0 };
    const Content content = layOut(dc, size, glyphSize, down);
    if (glyph) {
        const RECT target { content.glyphAt.x, content.glyphAt.y, content.glyphAt.x + glyphSize.cx, content.glyphAt.y + glyphSize.cy };
        glyph->draw(dc, target, Win32PictureData::Look::Glyph, enabled ? 255 : disabledOpacity);
    }
    if (!m_button.caption().empty()) {
        const int32_t color = enabled ? m_button.menuFont().color : clGrayText;
        drawCaption(dc, content.textRect, m_button.caption(), { m_button.menuFont(), m_window.font(), content.flags, true, color });
    }
}

std::unique_ptr<ControlPeer> Win32Toolkit::createButton(WindowPeer& window, TLbSpeedButton& button)
{
    // The peer keeps references to window and button, so both must outlive it.
    return std::make_unique<Win32SpeedButton>(windowOf(window), button);
}

}

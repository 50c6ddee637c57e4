#pragma once

#include "win32/toolkit/ChildWindow.h"

namespace autorun {
class TLbSpeedButton;
}

namespace autorun::win32 {

class Win32Window;

// The menu's push button drawn from its model: the flat face with its light and shadow
// edge, the hot colour under the pointer and the down colour while pressed, the glyph beside
// the centred caption. A press released over the button clicks the model.
class Win32SpeedButton final : public Win32Control<ControlPeer> {
public:
    Win32SpeedButton(Win32Window& window, TLbSpeedButton& button);
    void paint(HDC dc, SIZE size) override;
    const TControl* describedControl() const override;

    bool isHot() const { return m_hot; }
    bool isDown() const { return m_pressed && m_inside; }

private:
    struct Content;
    std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paintFace(HDC dc, const RECT& box, bool down, bool hot) const;
    Content layOut(HDC dc, SIZE box, SIZE glyph, bool down) const;
    void setState(bool hot, bool pressed, bool inside);

    const Win32Window& m_window;
    TLbSpeedButton& m_button;
    bool m_hot { false };
    bool m_pressed { false };
    bool m_inside { false };
};

}

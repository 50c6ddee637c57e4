#pragma once

#include "win32/toolkit/ChildWindow.h"

namespace autorun {
class TLabel;
}

namespace autorun::win32 {

class Win32Window;

// A label drawn from its model: the background colour unless transparent, the caption on
// one line or word-wrapped, aligned; a released mouse button goes to the model.
class Win32Label final : public Win32Control<ControlPeer> {
public:
    Win32Label(Win32Window& window, TLabel& label);
    void paint(HDC dc, SIZE size) override;
    const TControl* describedControl() const override;

private:
    std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    const Win32Window& m_window;
    TLabel& m_label;
};

}

#pragma once

#include "win32/toolkit/ChildWindow.h"

namespace autorun {
class TShape;
}

namespace autorun::win32 {

class Win32Window;

// A shape's figure, drawn from the model with GDI; the pointer over it is not over the window.
class Win32Shape final : public Win32Control<ControlPeer> {
public:
    Win32Shape(Win32Window& window, const TShape& shape);
    void paint(HDC dc, SIZE size) override;

private:
    const Win32Window& m_window;
    const TShape& m_shape;
};

}

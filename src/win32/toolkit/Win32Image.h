#pragma once

#include "toolkit/ImagePeer.h"
#include "win32/toolkit/ChildWindow.h"

namespace autorun {
class TImage;
}

namespace autorun::win32 {

class Win32Window;

// A picture object's control: the model's picture drawn into the model's destination
// rectangle, its see-through parts showing the window; any mouse button pressed goes to the
// model.
class Win32Image final : public Win32Control<ImagePeer> {
public:
    Win32Image(Win32Window& window, TImage& image);
    void pictureChanged() override { update(); }
    void paint(HDC dc, SIZE size) override;

private:
    std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    const Win32Window& m_window;
    TImage& m_image;
};

}

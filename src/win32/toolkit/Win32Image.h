#pragma once

#include "toolkit/ImagePeer.h"
#include "toolkit/PictureData.h"
#include "win32/toolkit/ChildWindow.h"

#include <memory>

namespace autorun {
class TImage;
}

namespace autorun::win32 {

class AnimationCanvas;
class Win32Window;

// A picture object's control: the model's picture drawn into the model's destination
// rectangle, its see-through parts showing the window, an animation's frames in turn on
// the control's own timer; any mouse button pressed goes to the model.
class Win32Image final : public Win32Control<ImagePeer> {
public:
    Win32Image(Win32Window& window, TImage& image);
    ~Win32Image() override;
    void pictureChanged() override;
    void paint(HDC dc, SIZE size) override;
    const TControl* describedControl() const override;

    // The animation's frame shown now (0 for a still picture).
    int currentFrame() const;

private:
    std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    const Win32Window& m_window;
    TImage& m_image;
    std::shared_ptr<const autorun::PictureData> m_playing;
    std::unique_ptr<AnimationCanvas> m_canvas; // while an animation of m_playing plays
};

}

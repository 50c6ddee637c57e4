#pragma once

#include "toolkit/Toolkit.h"

#include <windows.h>

namespace autorun::win32 {

class Win32Window;

// The object model's toolkit on the Win32 API. A hidden message-only window carries the
// posted tasks and the timers; all of it runs on the thread that made the toolkit.
class Win32Toolkit final : public Toolkit {
public:
    Win32Toolkit();
    ~Win32Toolkit() override;
    Win32Toolkit(const Win32Toolkit&) = delete;
    Win32Toolkit& operator=(const Win32Toolkit&) = delete;

    static Win32Window& windowOf(WindowPeer& window);
    // The handle of the menu window made last, the owner of the boxes and of the shell's
    // windows; nullptr before the first.
    HWND mainWindow() const { return m_mainWindow; }

    std::unique_ptr<WindowPeer> createWindow(WindowEvents& events) override;
    std::unique_ptr<ControlPeer> createButton(WindowPeer& window, TLbSpeedButton& button) override;
    std::unique_ptr<ControlPeer> createLabel(WindowPeer& window, TLabel& label) override;
    std::unique_ptr<ImagePeer> createImage(WindowPeer& window, TImage& image) override;
    std::unique_ptr<ControlPeer> createShape(WindowPeer& window, TShape& shape) override;
    std::unique_ptr<MemoPeer> createMemo(WindowPeer& window, TRichEdit& memo) override;
    std::unique_ptr<TimerPeer> createTimer(std::function<void()> onTimeout) override;

    Size measureCaption(WindowPeer& window, const MenuFont& font, std::string_view caption,
        std::optional<int> wrapWidth) override;

    std::shared_ptr<const PictureData> loadPicture(std::string_view menuPath) override;
    std::shared_ptr<const PictureData> loadPictureIfExists(std::string_view menuPath) override;
    std::optional<std::shared_ptr<const PictureData>> loadGlyph(std::string_view menuPath) override;
    void setIsolatedDecodeAllowance(std::optional<std::chrono::milliseconds> allowance) override;

    Size screenSize() const override;
    Point pointerPosition() const override;
    std::string currentTime() const override;
    std::string currentDate() const override;

    void processPendingEvents() override;
    void post(std::function<void()> task) override;

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_messages { nullptr };
    HWND m_mainWindow { nullptr };
    bool m_oleReady { false };
};

}

#pragma once

#include "win32/StartMenu.h"

#include <windows.h>

namespace autorun::win32 {

// The menu's one window: a single fixed frame with the system menu and the minimise
// button, the button-face background, centred on the screen when first shown. Closing it
// ends the message loop.
class MainWindow {
public:
    // Raises when the system refuses the window class or the window.
    MainWindow(HINSTANCE instance, const WindowSettings& settings);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND handle() const { return m_window; }
    void show(int showCommand);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_window { nullptr };
};

// Runs the thread's message loop until the window is closed; the exit code of WM_QUIT.
int runMessageLoop();

}

/*
 * Creates the menu's top-level window and pumps the messages of its thread. The constructor
 * registers the class, creates the window and passes its own address along, which the window
 * procedure stores with the window. When the window is destroyed, the procedure clears the
 * object's handle and posts WM_QUIT, and that ends runMessageLoop.
 */
#include "win32/MainWindow.h"

#include "core/Exception.h"
#include "win32/WideText.h"

#include <algorithm>

namespace autorun::win32 {

namespace {

// The class library names a form's window class after the form's class.
constexpr wchar_t WindowClassName[] = L"TForm1";
// Without WS_VISIBLE the window stays hidden until show is called.
constexpr DWORD FixedSingleFrame = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

void registerWindowClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW windowClass {};
    if (GetClassInfoExW(instance, WindowClassName, &windowClass))
        return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = WindowClassName;
    if (!RegisterClassExW(&windowClass))
        raise("Cannot register the window class (error %s)", { std::to_string(GetLastError()) });
}

// Centred as the window is first shown, each edge raised to 0 when the window is larger
// than the screen.
int centred(int screen, int window)
{
    // A 340 wide window on a 1920 wide screen starts at (1920 - 340) / 2 = 790; on a 320 wide
    // screen the result -10 becomes 0.
    return std::max(0, (screen - window) / 2);
}

}

MainWindow::MainWindow(HINSTANCE instance, const WindowSettings& settings)
{
    registerWindowClass(instance, &MainWindow::procedure);
    const int left = centred(GetSystemMetrics(SM_CXSCREEN), settings.width);
    const int top = centred(GetSystemMetrics(SM_CYSCREEN), settings.height);
    m_window = CreateWindowExW(0, WindowClassName, wideFromMenuText(settings.caption).c_str(), FixedSingleFrame,
        left, top, settings.width, settings.height, nullptr, nullptr, instance, this);
    if (!m_window)
        raise("Cannot create the window (error %s)", { std::to_string(GetLastError()) });
}

MainWindow::~MainWindow()
{
    // WM_DESTROY has already set m_window to null if the user closed the window, so it is not
    // destroyed twice.
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

void MainWindow::show(int showCommand)
{
    ShowWindow(m_window, showCommand);
    UpdateWindow(m_window);
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCREATE: {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // WM_NCCREATE arrives while CreateWindowExW is still running and carries its last
        // argument, the MainWindow.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        break;
    }
    case WM_DESTROY:
        if (auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            self->m_window = nullptr;
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int runMessageLoop()
{
    MSG message {};
    // GetMessageW gives 0 for WM_QUIT and -1 on an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}

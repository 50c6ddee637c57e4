// What any Win32 program must do to show a window of the menu's size: register a class,
// create the window, show it and run the message loop. The Windows bench measures the
// player's start-up against this one's.
// With the argument "clock" it is the anchor of the idle figures instead: a static text
// that a 250 ms timer sets to the time of day, as the demo's clock is.
#include <windows.h>

#include <cwchar>

namespace {

constexpr UINT_PTR clockTimer = 1;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER && wParam == clockTimer) {
        wchar_t time[64];
        if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, 64) > 0)
            SetWindowTextW(GetWindow(window, GW_CHILD), time);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand)
{
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassExW(&windowClass);
    const HWND window = CreateWindowExW(0, L"BareWindow", L"Bare window", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
        (GetSystemMetrics(SM_CXSCREEN) - 340) / 2, (GetSystemMetrics(SM_CYSCREEN) - 363) / 2, 340, 363, nullptr, nullptr,
        instance, nullptr);
    if (commandLine && std::wcsstr(commandLine, L"clock")) {
        CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 220, 300, 100, 20, window, nullptr, instance, nullptr);
        SetTimer(window, clockTimer, 250, nullptr);
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG message {};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

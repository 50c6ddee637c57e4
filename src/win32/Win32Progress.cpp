/*
 * Runs a task on a worker thread while the calling thread pumps messages and repaints a small
 * progress window. The two threads share the TaskProgress, which the worker's task receives and
 * the window reads and cancels, and a finished flag with an event that ends the pump. The worker
 * is joined before the window is destroyed and the task's exception is rethrown.
 */
#include "win32/Win32Progress.h"

#include "win32/WideText.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <thread>

namespace autorun::win32 {

namespace {

constexpr wchar_t ProgressClass[] = L"AutorunProgressWindow";
constexpr int CancelButton = 1;
constexpr int Width = 380;
constexpr int Height = 130;

struct ProgressState {
    std::wstring text;
    TaskProgress* progress { nullptr };
    // The initial -1 is drawn as an empty bar, since paint raises negative values to 0.
    int shown { -1 }; // the permille last painted
};

// Null until the state is attached after creation, and again once it is detached before
// destruction; the window procedure must cope with both.
ProgressState* stateOf(HWND window)
{
    return reinterpret_cast<ProgressState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void paint(HWND window, const ProgressState& state)
{
    PAINTSTRUCT paint {};
    HDC dc = BeginPaint(window, &paint);
    RECT client {};
    GetClientRect(window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    // The stock font and the system colour brushes belong to the system, so nothing is deleted
    // after painting.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT line { 12, 10, client.right - 12, 30 };
    DrawTextW(dc, state.text.c_str(), static_cast<int>(state.text.size()), &line, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The bar drawn by hand: the common controls' one would need their library initialised.
    RECT bar { 12, 38, client.right - 12, 56 };
    FrameRect(dc, &bar, GetSysColorBrush(COLOR_BTNSHADOW));
    // The fill keeps 2 pixels inside the frame. With a bar from 12 to 352 the inner width is 336,
    // so 500 permille fills 168 pixels, from 14 to 182.
    RECT filled { bar.left + 2, bar.top + 2, bar.left + 2 + (bar.right - bar.left - 4) * std::max(state.shown, 0) / 1000, bar.bottom - 2 };
    FillRect(dc, &filled, GetSysColorBrush(COLOR_HIGHLIGHT));
    EndPaint(window, &paint);
}

LRESULT CALLBACK progressProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ProgressState* state = stateOf(window);
    switch (message) {
    case WM_PAINT:
        if (state) {
            paint(window, *state);
            return 0;
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == CancelButton && state)
            state->progress->cancel();
        return 0;
    case WM_CLOSE:
        // The window goes when the task has ended, not before: closing only asks it to stop.
        if (state)
            state->progress->cancel();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void registerClass()
{
    // The static runs the registration once per process; later progress windows reuse the class.
    static const bool registered = [] {
        WNDCLASSEXW description {};
        description.cbSize = sizeof description;
        description.lpfnWndProc = progressProcedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        description.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        description.lpszClassName = ProgressClass;
        return RegisterClassExW(&description) != 0;
    }();
    (void)registered;
}

// Centred over the owner, or on the screen without one.
POINT placeOver(HWND owner)
{
    RECT area {};
    if (!owner || !GetWindowRect(owner, &area))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // An owner 1000 wide and 730 high at the origin puts the window at (310, 300).
    return { area.left + (area.right - area.left - Width) / 2, area.top + (area.bottom - area.top - Height) / 2 };
}

}

void runWithProgressWindow(HWND owner, std::string_view caption, std::string_view text,
    const std::function<void(TaskProgress&)>& task)
{
    // Both objects live on this stack frame while the worker and the window hold pointers to them,
    // so the join and the detaching below must come before the function returns.
    TaskProgress progress;
    ProgressState state { wideFromMenuText(text), &progress };
    registerClass();
    const POINT place = placeOver(owner);
    HWND window = CreateWindowExW(WS_EX_DLGMODALFRAME, ProgressClass, wideFromMenuText(caption).c_str(),
        WS_POPUP | WS_CAPTION | WS_SYSMENU, place.x, place.y, Width, Height, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The window is created hidden so that its state is attached before the first paint. If
    // creation fails, the task still runs, only without a display.
    if (window) {
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
        HWND button = CreateWindowExW(0, L"BUTTON", L"Cancel", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
            Width - 110, 64, 88, 24, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(CancelButton)), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        ShowWindow(window, SW_SHOW);
    }
    // An owner that was already disabled, for instance by another modal window, must stay so
    // afterwards.
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);

    HANDLE ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> finished { false };
    std::exception_ptr failure;
    std::thread worker([&] {
        // An exception leaving a thread's function would terminate the process, so it is carried
        // over to the caller's thread.
        try {
            task(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        // The flag is set before the event, so a loop woken by the event finds it true.
        finished.store(true);
        if (ended)
            SetEvent(ended);
    });
    std::optional<int> quit; // a WM_QUIT met here is put back for the outer loop
    while (!finished.load()) {
        // The 50 ms limit lets the bar follow the progress when no message arrives, and keeps the
        // loop checking the flag if the event could not be created.
        MsgWaitForMultipleObjects(ended ? 1 : 0, &ended, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = static_cast<int>(message.wParam);
                progress.cancel();
                continue;
            }
            // IsDialogMessageW gives the window its keyboard handling, such as Tab; what it
            // handles must not be dispatched again.
            if (!window || !IsDialogMessageW(window, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        if (window && progress.permille() != state.shown) {
            state.shown = progress.permille();
            // No background erase is asked for: paint fills the whole client area itself, which
            // avoids flicker.
            InvalidateRect(window, nullptr, FALSE);
        }
    }
    worker.join();
    if (ended)
        CloseHandle(ended);
    // The owner is enabled before the window goes; otherwise the system could activate another
    // program's window.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    if (window) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    if (owner)
        SetActiveWindow(owner);
    if (quit)
        PostQuitMessage(*quit);
    // Rethrown last, so the owner is usable and the window gone when the caller sees the error.
    if (failure)
        std::rethrow_exception(failure);
}

}

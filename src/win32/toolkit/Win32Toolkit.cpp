/*
 * Sets up OLE and a hidden message window, and creates the peers the model works through. The
 * message window's procedure serves two kinds of traffic: tasks queued by post, which run when the
 * thread next dispatches messages, and WM_TIMER, which is handed to the countdown that fired. The
 * remaining methods answer questions about caption size, screen, pointer and clock, or drain the
 * message queue on request.
 */
#include "win32/toolkit/Win32Toolkit.h"

#include "core/Exception.h"
#include "win32/toolkit/Win32Caption.h"
#include "win32/WideText.h"
#include "win32/toolkit/Win32Timer.h"
#include "win32/toolkit/Win32Window.h"

#include <ole2.h>

namespace autorun::win32 {

namespace {

constexpr const wchar_t* messagesClass = L"AutorunMenuMessages";
// A posted task: lParam owns a std::function<void()>.
constexpr UINT postedTask = WM_APP + 1;

using Task = std::function<void()>;

// A null time means the current one. The returned length counts the closing null, which is cut
// off; 0 means failure and gives an empty string.
std::string formatted(int (*format)(LCID, DWORD, const SYSTEMTIME*, const wchar_t*, wchar_t*, int), DWORD flags)
{
    wchar_t text[128];
    const int length = format(LOCALE_USER_DEFAULT, flags, nullptr, nullptr, text, 128);
    return length > 0 ? menuTextFromWide(std::wstring_view(text, static_cast<size_t>(length - 1))) : std::string();
}

}

Win32Toolkit::Win32Toolkit()
{
    // The picture decoders and the memo's clipboard are COM and OLE services.
    m_oleReady = SUCCEEDED(OleInitialize(nullptr));
    WNDCLASSEXW description {};
        description.cbSize = sizeof(WNDCLASSEXW);
    description.lpfnWndProc = &Win32Toolkit::procedure;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = messagesClass;
    RegisterClassExW(&description);
    // A message-only window is never shown and gets no broadcasts; it exists to receive tasks and
    // timer messages.
    m_messages = CreateWindowExW(0, messagesClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_messages)
        throw Exception("The system refused the message window");
}

Win32Toolkit::~Win32Toolkit()
{
    // Tasks never run are still freed.
    MSG message;
    while (PeekMessageW(&message, m_messages, postedTask, postedTask, PM_REMOVE))
        delete reinterpret_cast<Task*>(message.lParam);
    // Destroyed after the loop above, because messages still queued for a window are lost with it,
    // and the task pointers would be lost too.
    DestroyWindow(m_messages);
    // Only a successful OleInitialize may be balanced by this call.
    if (m_oleReady)
        OleUninitialize();
}

LRESULT CALLBACK Win32Toolkit::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case postedTask: {
        // Takes over the ownership that post gave up, so the task is freed even if it throws.
        const std::unique_ptr<Task> task(reinterpret_cast<Task*>(lParam));
        (*task)();
        return 0;
    }
    case WM_TIMER:
        Win32Timer::fired(wParam);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// The cast throws std::bad_cast when the peer is not a Win32Window.
Win32Window& Win32Toolkit::windowOf(WindowPeer& window) { return dynamic_cast<Win32Window&>(window); }

std::unique_ptr<WindowPeer> Win32Toolkit::createWindow(WindowEvents& events)
{
    auto window = std::make_unique<Win32Window>(events);
    m_mainWindow = window->handle();
    return window;
}

std::unique_ptr<TimerPeer> Win32Toolkit::createTimer(std::function<void()> onTimeout)
{
    // The countdown runs on the message window, so its WM_TIMER arrives in procedure above.
    return std::make_unique<Win32Timer>(m_messages, std::move(onTimeout));
}

// The measure the label's drawing agrees with: DrawTextW's own, "&" taken as the mnemonic.
Size Win32Toolkit::measureCaption(WindowPeer& window, const MenuFont& font, std::string_view caption,
    std::optional<int> wrapWidth)
{
    Win32Window& menuWindow = windowOf(window);
    // A memory DC measures as the screen's does, without a trip to the window's drawable.
    HDC dc = CreateCompatibleDC(nullptr);
    const SIZE oneLine = captionExtent(dc, caption, font, menuWindow.font(), DT_SINGLELINE | DT_LEFT | DT_TOP, 0);
    Size result { oneLine.cx, oneLine.cy };
    // If one line measures 200 by 16 and wrapping at 120 gives 110 by 32, the block is returned.
    // Wrapping at 300 stays 16 high, so 200 by 16 stands.
    if (wrapWidth) {
        const SIZE block = captionExtent(dc, caption, font, menuWindow.font(), DT_WORDBREAK | DT_LEFT | DT_TOP, std::max(*wrapWidth, 1));
        // One line keeps its one-line extent.
        if (block.cy > oneLine.cy)
            result = { block.cx, block.cy };
    }
    DeleteDC(dc);
    return result;
}

Size Win32Toolkit::screenSize() const { return { GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) }; }

Point Win32Toolkit::pointerPosition() const
{
    POINT at { 0, 0 };
    GetCursorPos(&at);
    return { at.x, at.y };
}

std::string Win32Toolkit::currentTime() const { return formatted(GetTimeFormatW, 0); }

std::string Win32Toolkit::currentDate() const { return formatted(GetDateFormatW, DATE_SHORTDATE); }

void Win32Toolkit::processPendingEvents()
{
    MSG message;
    // Takes messages for every window of this thread, so handlers, timers and posted tasks may run
    // inside this call; callers must expect state to change under them.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The program's own loop ends on it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Toolkit::post(std::function<void()> task)
{
    auto owned = std::make_unique<Task>(std::move(task));
    // Ownership passes to the queue only once the message is posted; on failure the task is freed
    // here without running.
    if (PostMessageW(m_messages, postedTask, 0, reinterpret_cast<LPARAM>(owned.get())))
        owned.release();
}

}

#include "win32/toolkit/ChildWindow.h"

#include "core/Exception.h"
#include "win32/toolkit/Win32Cursors.h"

#include <exception>

namespace autorun::win32 {

namespace {

constexpr const wchar_t* controlClass = L"AutorunMenuControl";
constexpr const wchar_t* objectProperty = L"AutorunMenuControlObject";

const wchar_t* registeredControlClass()
{
    static const bool registered = [] {
        WNDCLASSEXW description {};
        description.cbSize = sizeof(WNDCLASSEXW);
        description.lpfnWndProc = DefWindowProcW;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hCursor = nullptr; // the window or the control sets it
        description.lpszClassName = controlClass;
        return RegisterClassExW(&description) != 0;
    }();
    if (!registered)
        throw Exception("The system refused the control window class");
    return controlClass;
}

HWND createChild(HWND parent, const wchar_t* className, DWORD style, DWORD extendedStyle)
{
    HWND handle = CreateWindowExW(extendedStyle, className, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0,
        0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!handle)
        throw Exception("The system refused a control window");
    // The system appends a new child below its siblings; a new control starts on top.
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return handle;
}

}

ChildWindow::ChildWindow(HWND parent) : m_handle(createChild(parent, registeredControlClass(), 0, 0)) { attach(); }

ChildWindow::ChildWindow(HWND parent, const wchar_t* systemClass, DWORD style, DWORD extendedStyle)
    : m_handle(createChild(parent, systemClass, style, extendedStyle)), m_ownClass(false)
{
    attach();
}

void ChildWindow::attach()
{
    SetPropW(m_handle, objectProperty, this);
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChildWindow::procedure)));
    if (!m_ownClass)
        m_default = previous;
}

ChildWindow::~ChildWindow()
{
    SetWindowLongPtrW(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_default));
    RemovePropW(m_handle, objectProperty);
    DestroyWindow(m_handle);
}

LRESULT CALLBACK ChildWindow::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = static_cast<ChildWindow*>(GetPropW(window, objectProperty));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->dispatch(message, wParam, lParam);
}

LRESULT ChildWindow::defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcW(m_default, m_handle, message, wParam, lParam);
}

void ChildWindow::paint(HDC, SIZE) { }

void ChildWindow::invalidate() const
{
    InvalidateRect(m_handle, nullptr, FALSE);
    RECT own;
    GetWindowRect(m_handle, &own);
    for (HWND above = GetWindow(m_handle, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
        RECT bounds;
        RECT overlap;
        if ((GetWindowLongPtrW(above, GWL_STYLE) & WS_VISIBLE) && GetWindowRect(above, &bounds) && IntersectRect(&overlap, &bounds, &own))
            InvalidateRect(above, nullptr, FALSE);
    }
}

std::optional<LRESULT> ChildWindow::handleMessage(UINT, WPARAM, LPARAM) { return std::nullopt; }

void ChildWindow::paintBuffered()
{
    PAINTSTRUCT painting;
    HDC screen = BeginPaint(m_handle, &painting);
    RECT client;
    GetClientRect(m_handle, &client);
    const SIZE size { client.right, client.bottom };
    if (size.cx > 0 && size.cy > 0) {
        // Drawn whole into a bitmap first, then shown at once: no flicker while the model
        // repaints a control many times a second.
        HDC buffer = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
        HGDIOBJ old = SelectObject(buffer, bitmap);
        paint(buffer, size);
        BitBlt(screen, 0, 0, size.cx, size.cy, buffer, 0, 0, SRCCOPY);
        SelectObject(buffer, old);
        DeleteObject(bitmap);
        DeleteDC(buffer);
    }
    EndPaint(m_handle, &painting);
}

LRESULT ChildWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT && m_cursorNumber != 0) {
        SetCursor(cursorFromMenu(m_cursorNumber));
        return TRUE;
    }
    // Nothing may unwind through the system's frames: a failure the model's handlers did not
    // report ends the message here.
    try {
        if (std::optional<LRESULT> handled = handleMessage(message, wParam, lParam))
            return *handled;
    } catch (const std::exception& error) {
        OutputDebugStringA(error.what());
        return 0;
    }
    if (m_ownClass) {
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paintBuffered();
            return 0;
        case WM_PRINTCLIENT: {
            RECT client;
            GetClientRect(m_handle, &client);
            paint(reinterpret_cast<HDC>(wParam), { client.right, client.bottom });
            return 0;
        }
        default:
            break;
        }
    }
    return defaultProcedure(message, wParam, lParam);
}

}

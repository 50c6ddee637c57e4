#include "win32/toolkit/ChildWindow.h"

#include "core/Exception.h"
#include "model/KeyboardFocus.h"
#include "model/TControl.h"
#include "win32/toolkit/Win32Accessible.h"
#include "win32/toolkit/Win32Cursors.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <oleacc.h>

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

HWND createWindow(HWND parent, const wchar_t* className, DWORD style, DWORD extendedStyle)
{
    forgetChildOrder();
    HWND handle = CreateWindowExW(extendedStyle, className, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, parent,
        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!handle)
        throw Exception("The system refused a control window");
    return handle;
}

HWND createChild(HWND parent, const wchar_t* className, DWORD style, DWORD extendedStyle)
{
    HWND handle = createWindow(parent, className, style, extendedStyle);
    // The system appends a new child below its siblings; a new control starts on top.
    SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return handle;
}

constexpr UINT placeOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

// Only the thread of the windows paints them.
bool paintMarked = false;

// A message that may change what a system control shows: its text, its font, and the
// edit and rich-edit requests (the queries among them mark too, which costs one more paint
// check at most).
bool changesSystemControl(UINT message)
{
    return message == WM_SETTEXT || message == WM_SETFONT || (message >= WM_CUT && message <= WM_UNDO)
        || (message >= EM_GETSEL && message <= 0x00FF) || message >= WM_USER;
}

struct ChildOrder {
    HWND parent { nullptr };
    std::vector<HWND> topFirst;
};
// Only the thread of the windows asks.
std::optional<ChildOrder> knownOrder;

}

std::vector<HWND> childrenOf(HWND parent)
{
    if (!knownOrder || knownOrder->parent != parent) {
        ChildOrder order { parent, {} };
        for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            order.topFirst.push_back(child);
        knownOrder = std::move(order);
    }
    return knownOrder->topFirst;
}

void forgetChildOrder() { knownOrder.reset(); }

std::vector<HWND> siblingsOf(HWND child)
{
    std::vector<HWND> siblings = childrenOf(GetParent(child));
    if (std::find(siblings.begin(), siblings.end(), child) == siblings.end()) {
        // A window the toolkit did not make or place: the system's order is asked anew.
        forgetChildOrder();
        siblings = childrenOf(GetParent(child));
    }
    return siblings;
}

void markForPaint() { paintMarked = true; }

bool takePaintMarks() { return std::exchange(paintMarked, false); }

bool hasPaintMarks() { return paintMarked; }

ChildWindow::ChildWindow(HWND parent) : m_handle(createChild(parent, registeredControlClass(), WS_VISIBLE, 0)) { attach(); }

ChildWindow::ChildWindow(HWND parent, const wchar_t* systemClass, DWORD style, DWORD extendedStyle)
    : m_handle(createChild(parent, systemClass, WS_VISIBLE | style, extendedStyle)), m_ownClass(false)
{
    attach();
}

ChildWindow::ChildWindow(HWND parent, MadeOnFirstNeed)
    : m_handle(createChild(parent, registeredControlClass(), 0, 0)), m_standIn(true)
{
    attach();
}

HWND ChildWindow::handle() const
{
    // Making the window changes nothing the control's users can tell apart.
    if (m_standIn)
        const_cast<ChildWindow*>(this)->makeOnFirstNeed();
    return m_handle;
}

void ChildWindow::makeInPlace(const wchar_t* systemClass, DWORD style, DWORD extendedStyle)
{
    HWND standIn = m_handle;
    HWND parent = GetParent(standIn);
    HWND made = createWindow(parent, systemClass, style, extendedStyle);
    RECT bounds;
    GetWindowRect(standIn, &bounds);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    const bool enabled = IsWindowEnabled(standIn) != FALSE;
    // Just below the stand-in is the stand-in's place once it is gone.
    SetWindowPos(made, standIn, 0, 0, 0, 0, placeOnly);
    detach();
    forgetChildOrder();
    DestroyWindow(standIn);
    m_handle = made;
    m_ownClass = false;
    m_standIn = false;
    attach();
    MoveWindow(made, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, FALSE);
    EnableWindow(made, enabled);
}

void ChildWindow::attach()
{
    SetPropW(m_handle, objectProperty, this);
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChildWindow::procedure)));
    m_default = m_ownClass ? DefWindowProcW : previous;
}

void ChildWindow::detach()
{
    SetWindowLongPtrW(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_default));
    RemovePropW(m_handle, objectProperty);
}

ChildWindow::~ChildWindow()
{
    detach();
    forgetChildOrder();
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
    // A control not on screen, or on a window not shown yet, shows nothing to refresh: a
    // window is painted whole when it shows, a control when it shows. Each sibling asked is a
    // trip to the system, so a window set up hidden skips the walk.
    if (!isOnScreen(m_handle))
        return;
    markForPaint();
    InvalidateRect(m_handle, nullptr, FALSE);
    RECT own;
    GetWindowRect(m_handle, &own);
    const std::vector<HWND> siblings = siblingsOf(m_handle);
    const auto self = std::find(siblings.rbegin(), siblings.rend(), m_handle);
    for (auto above = self == siblings.rend() ? self : self + 1; above != siblings.rend(); ++above) {
        RECT bounds;
        RECT overlap;
        if (hasVisibleStyle(*above) && GetWindowRect(*above, &bounds) && IntersectRect(&overlap, &bounds, &own))
            InvalidateRect(*above, nullptr, FALSE);
    }
}

std::optional<LRESULT> ChildWindow::handleMessage(UINT, WPARAM, LPARAM) { return std::nullopt; }

ChildWindow* ChildWindow::fromHandle(HWND window) { return static_cast<ChildWindow*>(GetPropW(window, objectProperty)); }

void ChildWindow::setFocusRing(bool shown)
{
    if (m_focusRing == shown)
        return;
    m_focusRing = shown;
    if (isOnScreen(m_handle))
        InvalidateRect(m_handle, nullptr, FALSE);
}

void ChildWindow::passKeyToWindow(UINT message, WPARAM wParam, LPARAM lParam) const
{
    SendMessageW(GetParent(m_handle), message, wParam, lParam);
}

namespace {

// Two lines of alternating black and white dots along the control's edge: seen on any
// colour, and never all of the see-through colour key.
void drawFocusRing(HDC dc, SIZE size)
{
    for (int line = 0; line < 2 && size.cx > 2 * line && size.cy > 2 * line; ++line) {
        const int right = size.cx - 1 - line;
        const int bottom = size.cy - 1 - line;
        const auto dot = [&](int x, int y) {
            const bool dark = ((x + y + line) / 2) % 2 == 0;
            SetPixelV(dc, x, y, dark ? RGB(0, 0, 0) : RGB(255, 255, 255));
        };
        for (int x = line; x <= right; ++x) {
            dot(x, line);
            dot(x, bottom);
        }
        for (int y = line; y <= bottom; ++y) {
            dot(line, y);
            dot(right, y);
        }
    }
}

}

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
        if (m_focusRing)
            drawFocusRing(buffer, size);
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
        showMenuCursor(m_cursorNumber);
        return TRUE;
    }
    // The toolkit's requests to a system control reach it through here, so they mark it as
    // the toolkit's own controls mark themselves.
    if (!m_ownClass && changesSystemControl(message))
        markForPaint();
    // Nothing may unwind through the system's frames: a failure the model's handlers did not
    // report ends the message here.
    try {
        if (std::optional<LRESULT> handled = handleMessage(message, wParam, lParam))
            return *handled;
    } catch (const std::exception& error) {
        OutputDebugStringA(error.what());
        return 0;
    }
    // A click into a memo moves the model's focus there.
    if (message == WM_SETFOCUS)
        SendMessageW(GetParent(m_handle), controlFocused, reinterpret_cast<WPARAM>(m_handle), 0);
    if (m_ownClass && describedControl()) {
        if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT))
            return answerAccessibleClient(m_handle, wParam);
        if (message == accessibleClick) {
            try {
                clickAsPointer(*const_cast<TControl*>(describedControl()));
            } catch (const std::exception& error) {
                OutputDebugStringA(error.what());
            }
            return 0;
        }
    }
    if (m_ownClass) {
        switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
            passKeyToWindow(message, wParam, lParam);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paintBuffered();
            return 0;
        case WM_PRINTCLIENT: {
            RECT client;
            GetClientRect(m_handle, &client);
            paint(reinterpret_cast<HDC>(wParam), { client.right, client.bottom });
            if (m_focusRing)
                drawFocusRing(reinterpret_cast<HDC>(wParam), { client.right, client.bottom });
            return 0;
        }
        default:
            break;
        }
    }
    return defaultProcedure(message, wParam, lParam);
}

}

#include "win32/toolkit/Win32Window.h"

#include "core/Exception.h"
#include "model/Colors.h"
#include "win32/toolkit/ChildWindow.h"
#include "win32/toolkit/Win32Colors.h"
#include "win32/toolkit/Win32Cursors.h"
#include "win32/WideText.h"

#include <algorithm>
#include <array>
#include <vector>

namespace autorun::win32 {

namespace {

constexpr const wchar_t* windowClass = L"AutorunMenuWindow";

struct FrameStyles {
    DWORD style;
    DWORD extendedStyle;
};

// Index: FrameStyle. No frame lets the user resize the window: no thick border, no maximise box.
constexpr std::array<FrameStyles, 4> frameStyles = {
    FrameStyles { WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0 },
    FrameStyles { WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_DLGMODALFRAME },
    FrameStyles { WS_POPUP, 0 },
    FrameStyles { WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW },
};
// What every frame keeps: the controls are clipped out of the window's own painting.
constexpr DWORD commonStyle = WS_CLIPCHILDREN;
constexpr DWORD styleMask = WS_OVERLAPPEDWINDOW | WS_POPUP | DS_MODALFRAME;
constexpr DWORD extendedStyleMask = WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW;

void registerWindowClass()
{
    static const bool registered = [] {
        WNDCLASSEXW description {};
        description.cbSize = sizeof(WNDCLASSEXW);
        description.lpfnWndProc = DefWindowProcW;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = windowClass;
        return RegisterClassExW(&description) != 0;
    }();
    if (!registered)
        throw Exception("The system refused the window class");
}

void fill(HDC dc, const RECT& area, int32_t menuColor)
{
    HBRUSH brush = CreateSolidBrush(colorRefFromMenu(menuColor));
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

}

Win32Window::Win32Window(WindowEvents& events) : m_events(events), m_color(clSilver)
{
    registerWindowClass();
    m_font.name = "Verdana";
    m_font.size = -12;
    const FrameStyles& single = frameStyles[static_cast<size_t>(FrameStyle::Single)];
    m_handle = CreateWindowExW(single.extendedStyle, windowClass, L"", single.style | commonStyle, CW_USEDEFAULT,
        CW_USEDEFAULT, 340, 363, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_handle)
        throw Exception("The system refused the menu window");
    SetWindowLongPtrW(m_handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32Window::procedure));
}

Win32Window::~Win32Window()
{
    forgetChildOrder();
    SetWindowLongPtrW(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcW));
    DestroyWindow(m_handle);
}

Rect Win32Window::outerGeometry() const
{
    RECT outer;
    GetWindowRect(m_handle, &outer);
    return { outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top };
}

Size Win32Window::clientSize() const
{
    RECT client;
    GetClientRect(m_handle, &client);
    return { client.right, client.bottom };
}

void Win32Window::setOuterSize(int width, int height)
{
    markForPaint();
    SetWindowPos(m_handle, nullptr, 0, 0, std::max(width, 0), std::max(height, 0),
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::moveTo(int left, int top)
{
    markForPaint();
    SetWindowPos(m_handle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::setFrameStyle(FrameStyle style)
{
    markForPaint();
    const FrameStyles& frame = frameStyles[static_cast<size_t>(style)];
    const auto oldStyle = static_cast<DWORD>(GetWindowLongPtrW(m_handle, GWL_STYLE));
    const auto oldExtended = static_cast<DWORD>(GetWindowLongPtrW(m_handle, GWL_EXSTYLE));
    SetWindowLongPtrW(m_handle, GWL_STYLE, (oldStyle & ~styleMask) | frame.style);
    SetWindowLongPtrW(m_handle, GWL_EXSTYLE, (oldExtended & ~extendedStyleMask) | frame.extendedStyle);
    // The outer size stays what the menu set; the client area follows the new frame.
    SetWindowPos(m_handle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void Win32Window::setTitle(std::string_view title)
{
    markForPaint();
    SetWindowTextW(m_handle, wideFromMenuText(title).c_str());
}

std::string Win32Window::title() const
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(m_handle)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(m_handle, text.data(), static_cast<int>(text.size()))));
    return menuTextFromWide(text);
}

void Win32Window::setColor(int32_t menuColor)
{
    markForPaint();
    m_color = menuColor;
    // See-through controls show the colour too.
    RedrawWindow(m_handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Win32Window::setAlpha(int alpha)
{
    m_alpha = std::clamp(alpha, 0, 255);
    applyLayering();
}

void Win32Window::setColorKey(std::optional<int32_t> menuColor)
{
    m_colorKey = menuColor;
    applyLayering();
}

// A layered window only while it needs one: the system then composes the window itself,
// the key colour's pixels as holes that show and take what lies behind.
void Win32Window::applyLayering()
{
    markForPaint();
    const auto extended = static_cast<DWORD>(GetWindowLongPtrW(m_handle, GWL_EXSTYLE));
    if (m_alpha == 255 && !m_colorKey) {
        if (extended & WS_EX_LAYERED)
            SetWindowLongPtrW(m_handle, GWL_EXSTYLE, extended & ~WS_EX_LAYERED);
        return;
    }
    SetWindowLongPtrW(m_handle, GWL_EXSTYLE, extended | WS_EX_LAYERED);
    const DWORD flags = LWA_ALPHA | (m_colorKey ? LWA_COLORKEY : 0);
    SetLayeredWindowAttributes(m_handle, m_colorKey ? colorRefFromMenu(*m_colorKey) : 0, static_cast<BYTE>(m_alpha), flags);
}

void Win32Window::centreOnScreen()
{
    const Rect outer = outerGeometry();
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    moveTo(std::max((width - outer.width) / 2, 0), std::max((height - outer.height) / 2, 0));
}

void Win32Window::setVisible(bool visible)
{
    markForPaint();
    if (!visible) {
        ShowWindow(m_handle, SW_HIDE);
        return;
    }
    // The first show centres the window, whatever position the menu or its script set; a
    // window first shown minimised or maximised is restored to that place.
    int command = SW_SHOW;
    if (!m_shownOnce) {
        m_shownOnce = true;
        centreOnScreen();
        command = m_firstShowCommand;
    }
    // The children first, as they are now: a control made now takes its stand-in's place.
    for (HWND child : childrenOf(m_handle))
        SendMessageW(child, menuWindowShowing, 0, 0);
    ShowWindow(m_handle, command);
}

// RDW_UPDATENOW paints only the invalid regions, the controls' marks. A window not shown yet
// paints nothing: it paints whole when it shows. A line that marked nothing has nothing to
// paint and asks nothing of the system; it leaves the frame to the next line.
bool Win32Window::paintChanges()
{
    if (!hasVisibleStyle(m_handle) || !hasPaintMarks())
        return false;
    takePaintMarks();
    RedrawWindow(m_handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ++m_paintsOfChanges;
    return true;
}

void Win32Window::paintBackgroundOf(HWND control, HDC dc, SIZE size) const
{
    fill(dc, RECT { 0, 0, size.cx, size.cy }, m_color);
    RECT own;
    GetWindowRect(control, &own);
    // The controls below it, bottom first, each in its place: a control that is see-through
    // shows them as the window would.
    const std::vector<HWND> siblings = siblingsOf(control);
    const auto self = std::find(siblings.begin(), siblings.end(), control);
    const std::vector<HWND> below(self == siblings.end() ? self : self + 1, siblings.end());
    for (auto at = below.rbegin(); at != below.rend(); ++at) {
        RECT bounds;
        RECT overlap;
        if (!hasVisibleStyle(*at) || !GetWindowRect(*at, &bounds) || !IntersectRect(&overlap, &bounds, &own))
            continue;
        const int saved = SaveDC(dc);
        POINT origin;
        GetViewportOrgEx(dc, &origin);
        SetViewportOrgEx(dc, origin.x + bounds.left - own.left, origin.y + bounds.top - own.top, nullptr);
        IntersectClipRect(dc, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
        SendMessageW(*at, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        RestoreDC(dc, saved);
    }
}

void Win32Window::showFocus(ControlPeer* control, FocusRing ring)
{
    auto* child = dynamic_cast<ChildWindow*>(control);
    if (m_focused != child && m_focused)
        m_focused->setFocusRing(false);
    m_focused = child;
    if (child)
        child->setFocusRing(ring == FocusRing::Shown);
    takeFocus();
}

void Win32Window::takeFocus()
{
    // A window not active yet gets the focus for its control when it is activated.
    if (GetActiveWindow() != m_handle)
        return;
    if (m_focused && GetFocus() != m_focused->handle())
        SetFocus(m_focused->handle());
}

// Tab, Shift+Tab, Return and Escape go to the model's keyboard rules, whichever control
// has the input focus; Space, after the captions' accelerators.
bool Win32Window::handleKey(UINT message, WPARAM wParam)
{
    if (message != WM_KEYDOWN || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    switch (wParam) {
    case VK_TAB:
        return m_events.windowKeyPressed(GetKeyState(VK_SHIFT) < 0 ? WindowKey::BackTab : WindowKey::Tab);
    case VK_RETURN:
        return GetKeyState(VK_SHIFT) >= 0 && m_events.windowKeyPressed(WindowKey::Return);
    case VK_ESCAPE:
        return GetKeyState(VK_SHIFT) >= 0 && m_events.windowKeyPressed(WindowKey::Escape);
    default:
        return false;
    }
}

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handleMessage(message, wParam, lParam);
}

LRESULT Win32Window::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(m_handle, &client);
        fill(reinterpret_cast<HDC>(wParam), client, m_color);
        return 1;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) != HTCLIENT)
            break;
        showMenuCursor(m_cursorNumber);
        return TRUE;
    case WM_MOUSEMOVE:
        m_events.windowMouseMoved(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    // A key that no control takes (memos take their own) may click a button whose caption
    // underlines it, with or without Alt.
    case WM_CHAR:
    case WM_SYSCHAR: {
        const wchar_t typed = static_cast<wchar_t>(wParam);
        const std::string key = menuTextFromWide(std::wstring_view(&typed, 1));
        const bool representable = key.size() == 1 && (key[0] != '?' || typed == L'?');
        if (typed >= L' ' && representable && m_events.windowKeyTyped(key[0]))
            return 0;
        if (message == WM_CHAR && typed == L' ' && m_events.windowKeyPressed(WindowKey::Space))
            return 0;
        break;
    }
    case WM_KEYDOWN:
        if (handleKey(message, wParam))
            return 0;
        break;
    case controlFocused:
        if (auto* control = dynamic_cast<ControlPeer*>(ChildWindow::fromHandle(reinterpret_cast<HWND>(wParam)));
            control && ChildWindow::fromHandle(reinterpret_cast<HWND>(wParam)) != m_focused)
            m_events.windowControlFocused(*control);
        return 0;
    case WM_SETFOCUS:
    case WM_ACTIVATE:
        if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE)
            break;
        if (m_focused) {
            DefWindowProcW(m_handle, message, wParam, lParam);
            takeFocus();
            return 0;
        }
        break;
    case WM_CLOSE:
        m_events.windowClosing();
        ShowWindow(m_handle, SW_HIDE);
        // The last window closed ends the program's message loop.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_handle, message, wParam, lParam);
}

}

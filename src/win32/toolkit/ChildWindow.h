#pragma once

#include "toolkit/ControlPeer.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace autorun {
class TControl;
}

namespace autorun::win32 {

// Whether the window's own visibility flag is set, whatever its parent's. Read from the
// window's own data, without the trip to the system that IsWindowVisible makes for the
// parents.
inline bool hasVisibleStyle(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0; }
// A control of the menu window is on screen while both are shown.
inline bool isOnScreen(HWND control) { return hasVisibleStyle(control) && hasVisibleStyle(GetParent(control)); }

// What the menu window has to paint after a script line: marked wherever the toolkit
// invalidates a control or the window, or asks a system control to change, and taken by
// the paint. A line that changed nothing then costs no trip to the system.
void markForPaint();
// Whether anything was marked since the last call, which forgets the marks.
bool takePaintMarks();
// Whether anything is marked, the marks kept.
bool hasPaintMarks();

// The child windows of `parent`, the top one first. Each step of a walk through the
// siblings is a trip to the system, so the order is kept from one walk to the next until
// the toolkit makes, destroys or restacks a child (forgetChildOrder).
std::vector<HWND> childrenOf(HWND parent);
void forgetChildOrder();
// The children of the window's parent, the window among them, the top one first.
std::vector<HWND> siblingsOf(HWND child);

// Sent by the menu window to its children just before it shows: a control whose window is
// made on first need and that is to be seen makes it now, so that the first paint has it.
constexpr UINT menuWindowShowing = WM_APP + 2;
// Sent by a control to the menu window when it gets the input focus (wParam: its window).
constexpr UINT controlFocused = WM_APP + 4;

// A child window of the menu window whose messages reach this object: a window of the
// toolkit's own control class, or a system control (the RichEdit) subclassed so that its
// messages pass here first. Destroyed with the object.
class ChildWindow {
public:
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;
    virtual ~ChildWindow();

    // The control's window; a control made on first need makes it now.
    HWND handle() const;
    // The window that holds the control's place among its siblings, its bounds and its
    // enabled state: the control's own or, until that is made, its hidden stand-in.
    HWND place() const { return m_handle; }
    // What WM_PRINTCLIENT and WM_PAINT draw: the control on the device context given, in
    // client coordinates.
    virtual void paint(HDC dc, SIZE size);
    // Marks the control for the next paint, and the controls above it that overlap it, which
    // may show it through.
    void invalidate() const;
    // The object of the toolkit's own control in that window, or null.
    static ChildWindow* fromHandle(HWND window);
    // The model's object this control draws, which a screen reader asks about; null for a
    // control that answers for itself.
    virtual const TControl* describedControl() const { return nullptr; }
    // The keyboard's focus ring, drawn over the control's own painting.
    void setFocusRing(bool shown);
    // A key that reached this control: Tab, Return, Escape and the typed characters go to the
    // menu window, whose keyboard rules are the model's.
    void passKeyToWindow(UINT message, WPARAM wParam, LPARAM lParam) const;

protected:
    // A control of the toolkit's own class (painted by paint(), double buffered).
    explicit ChildWindow(HWND parent);
    // A system control of the named class.
    ChildWindow(HWND parent, const wchar_t* systemClass, DWORD style, DWORD extendedStyle);
    // A system control made on first need (see makeInPlace): until then a hidden window of
    // the toolkit's class stands in for it, made on top as a new control is.
    struct MadeOnFirstNeed { };
    ChildWindow(HWND parent, MadeOnFirstNeed);

    bool isMade() const { return !m_standIn; }
    // Called by handle() while the control is not made yet: makes it with makeInPlace.
    virtual void makeOnFirstNeed() { }
    // Makes the system control, hidden, where its stand-in is in the stacking order, with the
    // stand-in's bounds and enabled state, and lets the stand-in go.
    void makeInPlace(const wchar_t* systemClass, DWORD style, DWORD extendedStyle);

    // A message this control handles itself; nothing lets the default procedure have it.
    virtual std::optional<LRESULT> handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultProcedure(UINT message, WPARAM wParam, LPARAM lParam);

    // The menu cursor shown over the control; 0 lets the window decide.
    int16_t m_cursorNumber { 0 };

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void attach();
    void detach();
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void paintBuffered();

    HWND m_handle { nullptr };
    WNDPROC m_default { DefWindowProcW };
    bool m_ownClass { true };
    bool m_standIn { false };
    bool m_focusRing { false };
};

// What every control does with the model's bounds, visibility, enabled state, cursor and
// stacking order: the system's child-window calls. Siblings clip each other, so the stacking
// order is the z-order of the child windows.
template<class Peer>
class Win32Control : public Peer, public ChildWindow {
public:
    using ChildWindow::ChildWindow;

    // Controls above that show this one through are drawn anew where it was and where it is.
    void setGeometry(const Rect& bounds) override
    {
        invalidate();
        // A window not shown yet has nothing on screen to redraw.
        const UINT redraw = hasVisibleStyle(GetParent(place())) ? 0 : SWP_NOREDRAW;
        SetWindowPos(place(), nullptr, bounds.x, bounds.y, bounds.width, bounds.height, SWP_NOZORDER | SWP_NOACTIVATE | redraw);
        invalidate();
    }
    void setVisible(bool visible) override
    {
        invalidate();
        ShowWindow(handle(), visible ? SW_SHOWNA : SW_HIDE);
        invalidate();
    }
    void setEnabled(bool enabled) override
    {
        // A system control redraws itself greyed.
        markForPaint();
        EnableWindow(place(), enabled);
    }
    void setCursor(int16_t number) override { m_cursorNumber = number; }
    void update() override { invalidate(); }
    void repaint() override
    {
        invalidate();
        // A window not shown yet paints nothing now; it paints whole when it shows.
        if (HWND parent = GetParent(place()); hasVisibleStyle(parent))
            RedrawWindow(parent, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    void raise() override { placeAfter(HWND_TOP); }
    void lower() override { placeAfter(HWND_BOTTOM); }
    void stackUnder(ControlPeer& above) override { placeAfter(dynamic_cast<ChildWindow&>(above).place()); }

private:
    void placeAfter(HWND before)
    {
        // What the new order uncovers is the system's to invalidate.
        markForPaint();
        forgetChildOrder();
        SetWindowPos(place(), before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
};

}

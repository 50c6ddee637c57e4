/*
 * Presents a control's window to screen readers as a single accessible object without children.
 * The window's answer to WM_GETOBJECT creates the object, hands it to the system for marshalling
 * and gives up its own reference, after which the reader's references keep it alive. Name, role,
 * state, place and default action first look the control up again from its window handle, so an
 * object that outlives its control reports failure instead of stale data. Focus, visibility and
 * position are asked of the window at the time of the call.
 */
#include "win32/toolkit/Win32Accessible.h"

#include "model/KeyboardFocus.h"
#include "model/TControl.h"
#include "win32/WideText.h"
#include "win32/toolkit/ChildWindow.h"

#include <atomic>
#include <optional>

namespace autorun::win32 {

namespace {

using Role = AccessibleDescription::Role;

// Editable and read-only text share the system's text role. None falls through to the plain client
// role, as would a value without a case.
long systemRoleOf(Role role)
{
    switch (role) {
    case Role::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case Role::StaticText: return ROLE_SYSTEM_STATICTEXT;
    case Role::Graphic: return ROLE_SYSTEM_GRAPHIC;
    case Role::EditableText:
    case Role::ReadOnlyText: return ROLE_SYSTEM_TEXT;
    case Role::None: break;
    }
    return ROLE_SYSTEM_CLIENT;
}

// The length is passed along, so the text need not end at a NUL. The receiver of the string frees
// it, as COM has it for returned strings.
BSTR bstrOf(const std::wstring& text) { return SysAllocStringLen(text.data(), static_cast<UINT>(text.size())); }

// The object has no child elements, so the only valid id is its own; describe() turns down others.
bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Holds only the control's window: the control may be gone before the screen reader lets go,
// and every call then answers that the object is no longer there.
class AccessibleClient final : public IAccessible {
public:
    explicit AccessibleClient(HWND control) : m_control(control) { }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves all
        // three. The reference is added before returning because the caller releases what it
        // receives.
        if (id == IID_IUnknown || id == IID_IDispatch || id == IID_IAccessible) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is kept in a local, since the member is gone after the delete.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: the screen readers use the IAccessible methods themselves.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!parent)
            return E_POINTER;
        // The parent is the window object of this same handle: the system's own object for the
        // window, with this one as its client area.
        return AccessibleObjectFromWindow(m_control, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch, reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override
    {
        if (child)
            *child = nullptr;
        // With a child count of zero there is no id that could name a child.
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        // A missing description is reported before a null result pointer: with both, the answer is
        // E_INVALIDARG. The role, state and default action queries keep the same order.
        const auto told = describe(child);
        if (!told || !name)
            return told ? E_POINTER : E_INVALIDARG;
        *name = bstrOf(wideFromMenuText(told->name));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override { return noText(child, value); }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override { return noText(child, text); }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        const auto told = describe(child);
        if (!told || !role)
            return told ? E_POINTER : E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = systemRoleOf(told->role);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        const auto told = describe(child);
        if (!told || !state)
            return told ? E_POINTER : E_INVALIDARG;
        // Only focusable comes from the description. The other flags are read from the window, so
        // a disabled button with the focus reports focusable, focused and unavailable together.
        long flags = 0;
        if (told->role == Role::PushButton)
            flags |= STATE_SYSTEM_FOCUSABLE;
        if (GetFocus() == m_control)
            flags |= STATE_SYSTEM_FOCUSED;
        if (!IsWindowVisible(m_control))
            flags |= STATE_SYSTEM_INVISIBLE;
        if (!IsWindowEnabled(m_control))
            flags |= STATE_SYSTEM_UNAVAILABLE;
        state->vt = VT_I4;
        state->lVal = flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return noText(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override
    {
        if (file)
            *file = nullptr;
        if (topic)
            *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override { return noText(child, shortcut); }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        if (!focus)
            return E_POINTER;
        // VT_EMPTY says that the focus is elsewhere; the id set below then carries no meaning.
        focus->vt = GetFocus() == m_control ? VT_I4 : VT_EMPTY;
        focus->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        // An empty variant with S_OK means that nothing is selected, which is not an error.
        if (selection)
            selection->vt = VT_EMPTY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        const auto told = describe(child);
        if (!told || !action)
            return told ? E_POINTER : E_INVALIDARG;
        *action = told->role == Role::PushButton ? SysAllocString(L"Press") : nullptr;
        // Roles other than a push button have no default action: they give a null string and
        // S_FALSE, in line with accDoDefaultAction, which refuses them.
        return *action ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        if (!describe(child))
            return E_INVALIDARG;
        if (!left || !top || !width || !height)
            return E_POINTER;
        // Screen coordinates, as IAccessible expects. The interface wants a size where the
        // rectangle has edges: left 100 and right 180 give a width of 80.
        RECT bounds;
        GetWindowRect(m_control, &bounds);
        *left = bounds.left;
        *top = bounds.top;
        *width = bounds.right - bounds.left;
        *height = bounds.bottom - bounds.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override
    {
        if (end)
            end->vt = VT_EMPTY;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        if (!child)
            return E_POINTER;
        RECT bounds;
        GetWindowRect(m_control, &bounds);
        const POINT at { x, y };
        // PtInRect leaves out the right and bottom edges. For a window from 100 to 180 across, x =
        // 179 hits and x = 180 misses, which matches the width accLocation reports.
        child->vt = PtInRect(&bounds, at) ? VT_I4 : VT_EMPTY;
        child->lVal = CHILDID_SELF;
        return child->vt == VT_I4 ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        const auto told = describe(child);
        if (!told)
            return E_INVALIDARG;
        if (told->role != Role::PushButton)
            return DISP_E_MEMBERNOTFOUND;
        // The message is posted, so S_OK says that the click is queued, not that it has been
        // carried out.
        PostMessageW(m_control, accessibleClick, 0, 0);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Turns a child id into a fresh description, or nothing when the id is not the object's own,
    // the window is gone, or it has no control to describe. The handle is tested with IsWindow
    // before it is looked up, and the result is not kept between calls, so changes to the control
    // show at the next one.
    std::optional<AccessibleDescription> describe(const VARIANT& child) const
    {
        const ChildWindow* window = isSelf(child) && IsWindow(m_control) ? ChildWindow::fromHandle(m_control) : nullptr;
        const TControl* control = window ? window->describedControl() : nullptr;
        if (!control)
            return std::nullopt;
        return describeForScreenReaders(*control);
    }

    // The shared answer for text properties that this object does not have: a null string with
    // S_FALSE while the control exists, E_INVALIDARG once it is gone or for a foreign child id.
    // The string is set to null in both cases, so the caller never reads an unset pointer.
    HRESULT noText(const VARIANT& child, BSTR* text) const
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        return describe(child) ? S_FALSE : E_INVALIDARG;
    }

    HWND m_control;
    // Starts at one, the creator's reference, so whoever calls createAccessibleClient must release
    // it once.
    std::atomic<ULONG> m_references { 1 };
};

}

IAccessible* createAccessibleClient(HWND control) { return new AccessibleClient(control); }

LRESULT answerAccessibleClient(HWND control, WPARAM wParam)
{
    IAccessible* client = createAccessibleClient(control);
    const LRESULT answer = LresultFromObject(IID_IAccessible, wParam, client);
    // Gives up the creator's reference only after LresultFromObject has taken what it needs.
    // Releasing earlier would delete the object while it is being marshalled; not releasing would
    // leak one object per request.
    client->Release();
    return answer;
}

}

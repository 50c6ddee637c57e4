// The Windows toolkit's part of the keyboard and of the screen readers: the keys reach the
// window from whichever control has the focus, the ring is painted on the focused control,
// and each object answers WM_GETOBJECT with its role, its name and a default action that
// clicks it.
#include "Win32Fixture.h"

#include "model/KeyboardFocus.h"
#include "model/TImage.h"
#include "model/TLabel.h"
#include "model/TLbSpeedButton.h"
#include "model/TRichEdit.h"

#include "win32/toolkit/Win32Accessible.h"

namespace autorun::test {

namespace {

// Edges in colours of their own, so the ring's black and white stand out.
constexpr std::string_view objects = "[options]\nLightColor=255\nShadowColor=65280\nColor=12632256\n"
                                     "[obj_1]\ntype=button\nname=install\nw=80\nh=20\ncaption=&Install\nrun1=a\n"
                                     "[obj_2]\ntype=label\nname=site\ny=30\ncaption=Our &site\nrun1=b\n"
                                     "[obj_3]\ntype=label\nname=title\ny=60\ncaption=Title\n"
                                     "[obj_4]\ntype=picture\nname=logo\nx=100\nw=30\nh=30\nalt=Logo\nrun1=c\n"
                                     "[obj_5]\ntype=picture\nname=photo\nx=100\ny=40\nw=30\nh=30\nalt=A photo\n";

struct Released {
    void operator()(IUnknown* object) const { object->Release(); }
};
using Accessible = std::unique_ptr<IAccessible, Released>;

bool underWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The control's object as a screen reader gets it, through WM_GETOBJECT. Wine's prefix cannot
// marshal IAccessible (its universal marshaller finds no type library for it), so under Wine
// the control's answer must at least be an object, and the test then asks the object itself.
Accessible accessibleOf(HWND control)
{
    IAccessible* object = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
        reinterpret_cast<void**>(&object));
    if (SUCCEEDED(found))
        return Accessible(object);
    if (!underWine())
        return nullptr;
    const LRESULT answer = SendMessageW(control, WM_GETOBJECT, 0, static_cast<LPARAM>(static_cast<DWORD>(OBJID_CLIENT)));
    EXPECT_NE(answer, 0) << "the control does not answer WM_GETOBJECT";
    if (answer == 0)
        return nullptr;
    return Accessible(win32::createAccessibleClient(control));
}

VARIANT self()
{
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    return child;
}

// A text an IAccessible gives, "" for none.
template<class Read>
std::wstring text(Read read)
{
    BSTR value = nullptr;
    const HRESULT result = read(&value);
    std::wstring copy = SUCCEEDED(result) && value ? std::wstring(value, SysStringLen(value)) : L"";
    SysFreeString(value);
    return copy;
}

void pumpMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}

class KeyboardAccessibilityTest : public Win32Fixture {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }

    void make()
    {
        load(objects);
        knk_create(context(), 1);
        txt_create(context(), 2);
        txt_create(context(), 3);
        pic_create(context(), 4);
        pic_create(context(), 5);
        focus.restore(menu);
    }

    KeyboardFocus focus { components, *windowPeer };
};

TEST_F(KeyboardAccessibilityTest, EachObjectTellsItsRoleAndNameAndItsDefaultActionClicksIt)
{
    make();
    struct Case {
        std::string_view object;
        long role;
        std::wstring name;
        std::wstring action;
        std::string fires;
    };
    const Case cases[] = {
        { "install", ROLE_SYSTEM_PUSHBUTTON, L"Install", L"Press", "button" },
        { "site", ROLE_SYSTEM_PUSHBUTTON, L"Our site", L"Press", "label" },
        { "title", ROLE_SYSTEM_STATICTEXT, L"Title", L"", "" },
        { "logo", ROLE_SYSTEM_PUSHBUTTON, L"Logo", L"Press", "picture" },
        { "photo", ROLE_SYSTEM_GRAPHIC, L"A photo", L"", "" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.object));
        const Accessible told = accessibleOf(handleOf(object<TControl>(row.object)));
        ASSERT_NE(told, nullptr);
        VARIANT role;
        VariantInit(&role);
        ASSERT_EQ(told->get_accRole(self(), &role), S_OK);
        EXPECT_EQ(role.vt, VT_I4);
        EXPECT_EQ(role.lVal, row.role);
        EXPECT_EQ(text([&](BSTR* name) { return told->get_accName(self(), name); }), row.name);
        EXPECT_EQ(text([&](BSTR* action) { return told->get_accDefaultAction(self(), action); }), row.action);
        fired.clear();
        const HRESULT pressed = told->accDoDefaultAction(self());
        EXPECT_EQ(SUCCEEDED(pressed), !row.fires.empty());
        EXPECT_TRUE(fired.empty()) << "the click waits for the message loop";
        pumpMessages();
        EXPECT_EQ(fired, row.fires.empty() ? std::vector<std::string> {} : std::vector<std::string> { row.fires });
    }
}

TEST_F(KeyboardAccessibilityTest, AnObjectGoneLeavesItsScreenReaderObjectAnsweringNothing)
{
    make();
    const Accessible told = accessibleOf(handleOf(object<TControl>("install")));
    ASSERT_NE(told, nullptr);
    components.destroyLater(object<TControl>("install"));
    pumpMessages();
    EXPECT_EQ(text([&](BSTR* name) { return told->get_accName(self(), name); }), L"");
    VARIANT role;
    VariantInit(&role);
    EXPECT_EQ(told->get_accRole(self(), &role), E_INVALIDARG);
}

TEST_F(KeyboardAccessibilityTest, KeysOnAControlReachTheWindowAndAMemoKeepsItsOwn)
{
    make();
    load(std::string(objects) + "[obj_6]\ntype=memo\nname=notes\ny=100\nw=80\nh=40\n");
    richedit_create(context(), 6);
    auto& memo = object<TRichEdit>("notes");
    memo.setText("kept");
    struct Case {
        std::string_view object;
        WPARAM key;
        std::vector<std::string> fired;
    };
    const Case cases[] = {
        { "install", VK_TAB, { "window key 0" } },
        { "install", VK_RETURN, { "window key 2" } },
        { "site", VK_ESCAPE, { "window key 4" } },
        { "notes", VK_TAB, { "window key 0" } },
        { "notes", VK_ESCAPE, { "window key 4" } },
        { "notes", VK_RETURN, {} },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.object) + " " + std::to_string(row.key));
        fired.clear();
        SendMessageW(handleOf(object<TControl>(row.object)), WM_KEYDOWN, row.key, 0);
        EXPECT_EQ(fired, row.fired);
    }
    // The memo taking the input focus (a click into it) tells the window.
    fired.clear();
    SetFocus(handleOf(memo));
    EXPECT_EQ(fired, (std::vector<std::string> { "focused" }));
    // Typed characters on a graphic control still reach the window's accelerators.
    fired.clear();
    SendMessageW(handleOf(object<TControl>("install")), WM_CHAR, L'i', 0);
    EXPECT_EQ(fired, (std::vector<std::string> { "key i" }));
    EXPECT_EQ(memo.text(), "\r\nkept") << "Return typed its line break, Tab and Escape nothing";
}

TEST_F(KeyboardAccessibilityTest, TheRingIsPaintedOnTheFocusedControlOnly)
{
    make();
    auto& install = object<TLbSpeedButton>("install");
    // Black and white pixels of the top row and of the left column.
    const auto ringPixels = [](const Pixels& pixels) {
        std::pair<int, int> blackAndWhite;
        for (int x = 0; x < pixels.width(); ++x) {
            blackAndWhite.first += pixels.at(x, 0) == 0;
            blackAndWhite.second += pixels.at(x, 0) == 0xFFFFFF;
        }
        for (int y = 0; y < pixels.height(); ++y) {
            blackAndWhite.first += pixels.at(0, y) == 0;
            blackAndWhite.second += pixels.at(0, y) == 0xFFFFFF;
        }
        return blackAndWhite;
    };
    EXPECT_EQ(focus.focusedNumber(), 1);
    EXPECT_EQ(ringPixels(pixelsOf(install)), (std::pair<int, int> { 0, 0 })) << "no ring before a key is used";
    focus.keyboardUsed();
    const auto [black, white] = ringPixels(pixelsOf(install));
    EXPECT_GT(black, 30);
    EXPECT_GT(white, 30);
    focus.step(KeyboardFocus::Step::Next);
    EXPECT_EQ(ringPixels(pixelsOf(install)), (std::pair<int, int> { 0, 0 })) << "the ring moved on";
}

}

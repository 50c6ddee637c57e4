/*
 * Drives a real top-level window through the toolkit's peer interface and then asks Win32 itself
 * what came of it: style bits, title text, layered attributes, rendered pixels and update regions.
 * Each test starts from the window, the peer and the toolkit that the fixture supplies, changes
 * them through `windowPeer` or `toolkit`, and compares the result with a direct system call. Input
 * goes the other way: messages are sent to the window and the events that come out are read from
 * `fired`.
 */
#include "Win32Events.h"
#include "Win32Fixture.h"

#include "model/Colors.h"
#include "model/TShape.h"

namespace autorun::test {

using WindowTest = Win32Fixture;

TEST_F(WindowTest, OuterGeometryIsWhatTheMenuSets)
{
    windowPeer->setOuterSize(320, 240);
    windowPeer->moveTo(30, 40);
    EXPECT_EQ(windowPeer->outerGeometry(), (Rect { 30, 40, 320, 240 }));
    const Size client = windowPeer->clientSize();
    // The single frame has a title bar and borders inside the outer size.
    EXPECT_LT(client.width, 320);
    // With a caption 23 pixels high the bound is 240 - 23 + 1 = 218, so a client height of 217
    // still passes: the client area must lose at least the caption's height.
    EXPECT_LT(client.height, 240 - GetSystemMetrics(SM_CYCAPTION) + 1);
}

TEST_F(WindowTest, EachFrameStyleKeepsTheOuterSize)
{
    struct Row {
        FrameStyle style;
        bool caption;
        DWORD extended;
    };
    const Row rows[] = {
        { FrameStyle::Single, true, 0 },
        { FrameStyle::Dialog, true, WS_EX_DLGMODALFRAME },
        { FrameStyle::None, false, 0 },
        { FrameStyle::ToolWindow, true, WS_EX_TOOLWINDOW },
    };
    windowPeer->setOuterSize(300, 200);
    // One window goes through all the rows in turn, so a row also fails when bits of the style
    // before it linger: after Dialog, the None row expects WS_EX_DLGMODALFRAME to be gone again.
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.style));
        windowPeer->setFrameStyle(row.style);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(window.handle(), GWL_STYLE));
        const auto extended = static_cast<DWORD>(GetWindowLongPtrW(window.handle(), GWL_EXSTYLE));
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
        // plain non-zero test would take a mere border for a title bar.
        EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, row.caption);
        EXPECT_EQ(style & WS_THICKFRAME, 0u); // never resizable
        EXPECT_EQ(style & WS_MAXIMIZEBOX, 0u);
        EXPECT_EQ(extended & (WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW), row.extended);
        EXPECT_EQ(windowPeer->outerGeometry().size(), (Size { 300, 200 }));
        // Without a frame nothing is taken from the outer size, so both sizes must agree exactly.
        if (row.style == FrameStyle::None) {
            EXPECT_EQ(windowPeer->clientSize(), (Size { 300, 200 }));
        }
    }
}

TEST_F(WindowTest, TheTitleIsWindows1251ShownAsUnicode)
{
    windowPeer->setTitle("\xCC\xE5\xED\xFE \xE4\xE8\xF1\xEA\xE0"); // "Меню диска"
    wchar_t shown[64] {};
    GetWindowTextW(window.handle(), shown, 64);
    // The letters from 0xC0 up map in order to U+0410 and up: 0xCC is 0x0C past the start, hence
    // U+041C.
    EXPECT_EQ(std::wstring(shown), L"\u041C\u0435\u043D\u044E \u0434\u0438\u0441\u043A\u0430");
    EXPECT_EQ(windowPeer->title(), "\xCC\xE5\xED\xFE \xE4\xE8\xF1\xEA\xE0");
}

TEST_F(WindowTest, TheColourFillsTheClientArea)
{
    // The three bytes differ, so a swap of red and blue would show in the pixels.
    windowPeer->setColor(0x00336699);
    Pixels pixels = renderClient(window.handle());
    EXPECT_EQ(pixels.at(0, 0), rgbOf(0x336699));
    EXPECT_EQ(pixels.at(pixels.width() - 1, pixels.height() - 1), rgbOf(0x336699));
    // A system colour by its index.
    windowPeer->setColor(clBtnFace);
    EXPECT_EQ(renderClient(window.handle()).at(5, 5), rgbOf(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(WindowTest, AlphaAndColourKeyMakeALayeredWindow)
{
    // Reads the style afresh at each call, since the bit is expected to come and go during the
    // test.
    const auto layered = [&] { return (GetWindowLongPtrW(window.handle(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0; };
    EXPECT_FALSE(layered());
    windowPeer->setAlpha(128);
    ASSERT_TRUE(layered());
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window.handle(), &key, &alpha, &flags));
    EXPECT_EQ(alpha, 128);
    // Exact equality: no colour key may be switched on before one is set, and further down the
    // alpha flag must survive the setting of a key.
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));

    windowPeer->setColorKey(0x00FF00FF);
    ASSERT_TRUE(GetLayeredWindowAttributes(window.handle(), &key, &alpha, &flags));
    EXPECT_EQ(key, static_cast<COLORREF>(0x00FF00FF));
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA | LWA_COLORKEY));

    // Full opacity and no key together leave nothing to layer, so the extended style has to go as
    // well.
    windowPeer->setAlpha(255);
    windowPeer->setColorKey(std::nullopt);
    EXPECT_FALSE(layered());
}

TEST_F(WindowTest, TheFirstShowCentresTheWindow)
{
    windowPeer->setOuterSize(200, 100);
    windowPeer->moveTo(0, 0);
    windowPeer->setVisible(true);
    EXPECT_TRUE(windowPeer->isVisible());
    const Size screen = toolkit.screenSize();
    // On a 1920 by 1080 screen this is (860, 490), which differs from the (0, 0) set before the
    // show.
    EXPECT_EQ(windowPeer->outerGeometry(), (Rect { (screen.width - 200) / 2, (screen.height - 100) / 2, 200, 100 }));
    // Later shows leave it where the script put it.
    windowPeer->setVisible(false);
    windowPeer->moveTo(10, 20);
    windowPeer->setVisible(true);
    EXPECT_EQ(windowPeer->outerGeometry().position(), (Point { 10, 20 }));
}

// A window set up hidden is painted whole when it shows, its controls too; on the shown
// window a script line's changes are painted by the line's paint.
TEST_F(WindowTest, ChangesMadeHiddenShowWithTheWindowAndChangesMadeShownPaintAtOnce)
{
    load("[obj_1]\ntype=shape\nname=s\nx=10\ny=10\nw=50\nh=50\n");
    shape_create(context(), 1);
    auto& shape = object<TShape>("s");
    shape.setBrushColor(0x0000FF);
    // Overrides the section's x and y while the window is still hidden; the 50 by 50 size stays.
    shape.move(20, 30);
    windowPeer->setVisible(true);
    // A non-empty update region means that a paint is still due; passing FALSE leaves the
    // background alone, so asking changes nothing.
    EXPECT_TRUE(GetUpdateRect(handleOf(shape), nullptr, FALSE));
    toolkit.processPendingEvents();
    EXPECT_FALSE(GetUpdateRect(handleOf(shape), nullptr, FALSE));
    EXPECT_EQ(placeOf(shape), (Rect { 20, 30, 50, 50 }));

    shape.setBrushColor(0xFF0000);
    EXPECT_TRUE(GetUpdateRect(handleOf(shape), nullptr, FALSE));
    // Has to empty the update region by itself, as no event loop runs between the change and the
    // check.
    windowPeer->paintChanges();
    EXPECT_FALSE(GetUpdateRect(handleOf(shape), nullptr, FALSE));
    windowPeer->setVisible(false);
}

TEST_F(WindowTest, InputReachesTheModel)
{
    // SendMessageW returns only after the window procedure has handled the message, so `fired` is
    // complete, and in this order, without pumping events.
    SendMessageW(window.handle(), WM_MOUSEMOVE, 0, MAKELPARAM(12, 34));
    SendMessageW(window.handle(), WM_CHAR, L'\u0416', 0); // Cyrillic capital Zhe: 0xC6
    SendMessageW(window.handle(), WM_SYSCHAR, L'x', 0);
    SendMessageW(window.handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(fired, (std::vector<std::string> { "move 12,34", "key \xC6", "key x", "closing" }));
    EXPECT_FALSE(windowPeer->isVisible());
    MSG quit;
    // Closing must also post the quit message. PM_REMOVE takes it off the thread's queue, where it
    // would otherwise end a message loop run later on this thread.
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(WindowTest, PostedTasksRunFromTheEventLoopInOrder)
{
    std::vector<int> ran;
    toolkit.post([&] { ran.push_back(1); });
    toolkit.post([&] { ran.push_back(2); });
    // Posting alone must not call the task.
    EXPECT_TRUE(ran.empty());
    toolkit.processPendingEvents();
    EXPECT_EQ(ran, (std::vector<int> { 1, 2 }));
}

TEST_F(WindowTest, TimeAndDateAreTheSystemsFormats)
{
    wchar_t time[64];
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, 64);
    const std::string now = toolkit.currentTime();
    // The seconds may have moved on between the two calls; the format is the same.
    EXPECT_EQ(now.size(), wcslen(time));
    wchar_t date[64];
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 64);
    // size() counts bytes and wcslen() counts UTF-16 units, so the check also expects one byte for
    // each unit of the date.
    EXPECT_EQ(toolkit.currentDate().size(), wcslen(date));
    EXPECT_EQ(toolkit.screenSize(), (Size { GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) }));
}

}

/*
 * Drives memo controls through section loading and richedit_create, then checks the real Win32
 * editor behind them. The tests look at a memo from two sides: the model object, whose text()
 * gives Windows-1251 bytes with CR LF breaks, and the window handle, which is asked with plain
 * system messages. The editor of a hidden memo is made late, so several tests set state first and
 * check afterwards that it reached the editor in the right place. Tests of drawn scroll bars and
 * of posted keys show the menu window first and hide it at the end.
 */
#include "PictureFiles.h"
#include "Win32Events.h"
#include "Win32Fixture.h"

#include "core/Exception.h"
#include "model/InputFilters.h"
#include "model/TRichEdit.h"
#include "model/TShape.h"
#include "win32/toolkit/Win32RichEdit.h"

#include <richedit.h>

#include <string_view>
#include <tuple>
#include <vector>

namespace autorun::test {

namespace {

// The cast is to a reference, so a peer of another type throws std::bad_cast and fails the test
// instead of handing back a null editor.
win32::Win32RichEdit& editorOf(const TRichEdit& memo) { return dynamic_cast<win32::Win32RichEdit&>(memo.peer()); }

}

class MemoTest : public Win32Fixture {
protected:
    void SetUp() override
    {
        // Must be set before a build() that names a file: the file_name keys hold bare names, and
        // this folder is where they are written.
        programDir = folder.menuPath();
        // "Line one", CR LF, then "Строка" in Windows-1251.
        writeBytes(folder.path() / "plain.txt", "Line one\r\n\xD1\xF2\xF0\xEE\xEA\xE0");
        // A code page and no character set in the font table.
        writeBytes(folder.path() / "readme.rtf", "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Verdana;}}\\f0 {\\b Bold} text\\par "
                                                 "\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}");
        // A byte order mark, then a two-byte character, a space and a three-byte character. Both
        // characters exist in Windows-1251, so the script is expected to read one byte for each.
        writeBytes(folder.path() / "utf8.txt", "\xEF\xBB\xBF\xD0\x96 \xE2\x82\xAC");
        // Sixty short lines, far more than an 80 pixel high memo can show, so the text needs a
        // vertical bar but no horizontal one.
        std::string many;
        for (int line = 0; line < 60; ++line)
            many += "line " + std::to_string(line) + "\r\n";
        writeBytes(folder.path() / "long.txt", many);
    }

    // The section is always named "m", whatever k is. Tests rely on this: they keep the reference
    // from a first build, build again with k = 2 and expect the first reference to show the new
    // content.
    TRichEdit& build(std::string_view keys, int32_t k = 1)
    {
        load("[obj_" + std::to_string(k) + "]\ntype=memo\nname=m\n" + std::string(keys));
        richedit_create(context(), k);
        return object<TRichEdit>("m");
    }

    bool scrollBarShown(const TRichEdit& memo, DWORD style)
    {
        // Reads the style bit, which says that the window has the bar; shownBars() further down
        // asks instead whether the system draws it.
        return (GetWindowLongPtrW(handleOf(memo), GWL_STYLE) & style) != 0;
    }

    TemporaryFolder folder;
};

TEST_F(MemoTest, KeysAreApplied)
{
    auto& memo = build("x=4\ny=6\nw=200\nh=100\nauto_enter=0\nvisible=0\nread_only=1\nenabled=0\ncolor=255\n");
    EXPECT_EQ(placeOf(memo), (Rect { 4, 6, 200, 100 }));
    EXPECT_FALSE(IsWindowVisible(handleOf(memo)));
    EXPECT_FALSE(IsWindowEnabled(handleOf(memo)));
    EXPECT_TRUE(GetWindowLongPtrW(handleOf(memo), GWL_STYLE) & ES_READONLY);
    wchar_t className[64] {};
    GetClassNameW(handleOf(memo), className, 64);
    // rfind with position 0 can match only at the start, so this is a prefix test. It takes either
    // spelling and leaves the version suffix of the class name open.
    EXPECT_EQ(std::wstring(className).rfind(L"RICHEDIT", 0) == 0 || std::wstring(className).rfind(L"RichEdit", 0) == 0, true);
}

TEST_F(MemoTest, PlainTextIsWindows1251AndRtfIsRichTextWithItsCodePage)
{
    auto& memo = build("w=300\nh=80\nfile_name=plain.txt\n");
    EXPECT_EQ(memo.text(), "Line one\r\n\xD1\xF2\xF0\xEE\xEA\xE0");
    EXPECT_EQ(editorOf(memo).displayedLineCount(), 2);

    build("file_name=readme.rtf\n", 2);
    EXPECT_EQ(memo.text(), "Bold text\r\n\xCF\xF0\xE8\xE2\xE5\xF2");
    CHARFORMAT2W format {};
    // The message tells CHARFORMAT2W from the shorter CHARFORMATW by cbSize, so it has to be
    // filled in before the call.
    format.cbSize = sizeof(format);
    // Selects the first character only, the "B" of the bold word; a selection running into the
    // plain text would have mixed formatting.
    SendMessageW(handleOf(memo), EM_SETSEL, 0, 1);
    SendMessageW(handleOf(memo), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);

    // UTF-8 shows what it holds; the script reads it in Windows-1251.
    build("file_name=utf8.txt\n", 3);
    EXPECT_EQ(memo.text(), "\xC6 \x88");
}

TEST_F(MemoTest, TheCodePageMendLeavesNamedCharacterSetsAlone)
{
    // The character set goes directly after the font number, before any family word: \f0 becomes
    // \f0\fcharset204, and \f12\froman becomes \f12\fcharset204\froman. 204 is the Windows number
    // of the Russian character set, matching code page 1251.
    EXPECT_EQ(win32::withCodePageCharset("{\\rtf1\\ansicpg1251{\\fonttbl{\\f0 A;}{\\f12\\froman B;}}x}"),
        "{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 A;}{\\f12\\fcharset204\\froman B;}}x}");
    // A font that names a character set keeps it, even 0, and the whole text must come back byte
    // for byte.
    const std::string named = "{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 A;}}x}";
    EXPECT_EQ(win32::withCodePageCharset(named), named);
    const std::string western = "{\\rtf1\\ansicpg1252{\\fonttbl{\\f0 A;}}x}";
    EXPECT_EQ(win32::withCodePageCharset(western), western);
}

TEST_F(MemoTest, SavedRtfReadsBackTheSameText)
{
    auto& memo = build("file_name=readme.rtf\n");
    // saveToFile gets the full path, while the build below finds the same file by its bare name
    // through programDir.
    memo.saveToFile(folder.menuPath() + "saved.rtf");
    EXPECT_EQ(readBytes(folder.path() / "saved.rtf").rfind("{\\rtf", 0), 0u);
    build("file_name=saved.rtf\n", 2);
    EXPECT_EQ(memo.text(), "Bold text\r\n\xCF\xF0\xE8\xE2\xE5\xF2");
    // Turns the exception into its message. If nothing is thrown the result is empty, the prefix
    // is not found and the check below fails, so a silent failure to save cannot pass.
    const std::string error = [&] {
        try {
            memo.saveToFile(folder.menuPath() + "no\\such\\folder\\x.rtf");
        } catch (const Exception& failure) {
            return std::string(failure.what());
        }
        return std::string();
    }();
    EXPECT_EQ(error.rfind("Cannot create file \"", 0), 0u) << error;
}

TEST_F(MemoTest, AMissingFileClearsAndAPlainTextIsNeverTakenForRtf)
{
    auto& memo = build("w=300\nh=80\nfile_name=plain.txt\n");
    // Reuses the memo that already shows plain.txt, so an empty result proves that the old text
    // was removed and not merely that nothing was loaded.
    build("w=300\nh=80\nfile_name=none.txt\n", 2);
    EXPECT_EQ(memo.text(), "");
    // An empty memo counts as 0 lines here, although EM_GETLINECOUNT answers 1 for an empty
    // control.
    EXPECT_EQ(editorOf(memo).displayedLineCount(), 0);
    // The text opens like rich text but has to stay literal. It also holds a lone CR and a lone
    // LF, and each must read back as CR LF.
    memo.setText("{\\rtf1 x}\rsecond\nthird");
    EXPECT_EQ(memo.text(), "{\\rtf1 x}\r\nsecond\r\nthird");
    editorOf(memo).appendEmptyLine();
    EXPECT_EQ(memo.text(), "{\\rtf1 x}\r\nsecond\r\nthird\r\n");
    // Still 3, not 4: the empty line after the last break is part of the text but is not counted
    // as displayed.
    EXPECT_EQ(editorOf(memo).displayedLineCount(), 3);
}

TEST_F(MemoTest, AScrollBarShowsOnlyWhenPermitted)
{
    auto& memo = build("w=200\nh=80\nscroll_bars=3\nfile_name=long.txt\n");
    EXPECT_TRUE(scrollBarShown(memo, WS_VSCROLL));
    EXPECT_FALSE(scrollBarShown(memo, WS_HSCROLL));
    build("w=200\nh=80\nscroll_bars=2\nfile_name=long.txt\n", 2);
    EXPECT_FALSE(scrollBarShown(memo, WS_VSCROLL));
}

TEST_F(MemoTest, TypedKeysPassTheFilter)
{
    auto& memo = build("w=200\nh=80\n");
    editorOf(memo).setKeyPressFilter(memo_cifKeyPress);
    // WM_CHAR is sent straight to the editor, so no message loop is needed. The number filter lets
    // 1, 2, the comma and 5 through and drops both letters, which leaves "12,5".
    for (wchar_t typed : { L'1', L'x', L'2', L'\u0416', L',', L'5' })
        SendMessageW(handleOf(memo), WM_CHAR, typed, 1);
    EXPECT_EQ(memo.text(), "12,5");
    // The one-line filter drops Enter.
    editorOf(memo).setKeyPressFilter(RichEdit1KeyPress);
    SendMessageW(handleOf(memo), WM_CHAR, L'\r', 1);
    EXPECT_EQ(memo.text(), "12,5");
    editorOf(memo).setKeyPressFilter(nullptr);
    SendMessageW(handleOf(memo), WM_CHAR, L'\u0416', 1);
    EXPECT_EQ(memo.text(), "12,5\xC6");
}

TEST_F(MemoTest, KeepingTheFirstLineCutsTheRest)
{
    auto& memo = build("w=300\nh=80\n");
    memo.setText("first\r\nsecond\r\nthird");
    // Puts the caret inside the first line, at 3 of the 5 characters that survive the cut, so it
    // has a valid place to stay.
    SendMessageW(handleOf(memo), EM_SETSEL, 3, 3);
    EXPECT_EQ(editorOf(memo).caretPosition(), 3);
    editorOf(memo).keepFirstDisplayedLine();
    EXPECT_EQ(memo.text(), "first");
    EXPECT_EQ(editorOf(memo).caretPosition(), 3);
}

TEST_F(MemoTest, TheClipboardCarriesTheSelection)
{
    auto& memo = build("w=300\nh=80\n");
    memo.setText("copy me");
    editorOf(memo).selectAll();
    editorOf(memo).cut();
    EXPECT_EQ(memo.text(), "");
    editorOf(memo).paste();
    // The second paste lands behind the first because pasting leaves the caret after the inserted
    // text. The clipboard is shared by the whole session, so another program writing to it
    // meanwhile would disturb this test.
    editorOf(memo).paste();
    EXPECT_EQ(memo.text(), "copy mecopy me");
}

TEST_F(MemoTest, MemosLieAboveTheGraphicControls)
{
    // The shape is created after the memo and has the same place and size, so creation order alone
    // cannot explain an expected order with the memo on top.
    load("[obj_1]\ntype=memo\nname=m\nw=50\nh=50\n[obj_2]\ntype=shape\nname=s\nw=50\nh=50\n");
    richedit_create(context(), 1);
    shape_create(context(), 2);
    // The first child is the top of the stacking order.
    EXPECT_EQ(GetWindow(window.handle(), GW_CHILD), handleOf(object<TRichEdit>("m")));
    EXPECT_EQ(GetWindow(handleOf(object<TRichEdit>("m")), GW_HWNDNEXT), handleOf(object<TShape>("s")));
}

// The children of the menu window, top of the stacking order first.
std::vector<HWND> childrenOf(HWND window)
{
    std::vector<HWND> children;
    // Walks siblings only, so windows nested deeper are not listed. A window without children
    // gives an empty vector.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// Tells a real editor from the window that holds a hidden memo's place. The buffer starts zeroed,
// so a failed class name query reads as "not an editor".
bool isRichEdit(HWND window)
{
    wchar_t className[64] {};
    GetClassNameW(window, className, 64);
    return std::wstring_view(className).starts_with(L"RICHEDIT") || std::wstring_view(className).starts_with(L"RichEdit");
}

// A hidden memo's editor is made when it is first needed, later than the controls made after
// the memo; it still takes the place the memo was given meanwhile.
TEST_F(MemoTest, AnEditorMadeLateTakesThePlaceItsMemoWasGiven)
{
    load("[obj_1]\ntype=shape\nname=a\nw=50\nh=50\n[obj_2]\ntype=shape\nname=b\nw=50\nh=50\n"
         "[obj_3]\ntype=memo\nname=m\nw=50\nh=50\nvisible=0\n[obj_4]\ntype=shape\nname=c\nw=50\nh=50\n"
         "[obj_5]\ntype=memo\nname=t\nw=50\nh=50\nvisible=0\n[obj_6]\ntype=memo\nname=u\nw=50\nh=50\nvisible=0\n");
    for (int32_t k : { 1, 2 })
        shape_create(context(), k);
    richedit_create(context(), 3);
    // A shape made afterwards goes below the memo, a memo made afterwards above it.
    shape_create(context(), 4);
    richedit_create(context(), 5);
    auto& memo = object<TRichEdit>("m");
    memo.setText("made now");
    EXPECT_TRUE(isRichEdit(handleOf(memo)));
    EXPECT_EQ(memo.text(), "made now");
    // std::tie holds references, so the three names stand for the menu's own shapes and not for
    // copies.
    const auto& [a, b, c] = std::tie(object<TShape>("a"), object<TShape>("b"), object<TShape>("c"));
    // Top first: the memos with the later one above, then the shapes likewise. Creation order was
    // a, b, m, c, t, so m has to end above c although c came after it.
    std::vector<HWND> expected { handleOf(object<TRichEdit>("t")), handleOf(memo), handleOf(c), handleOf(b), handleOf(a) };
    EXPECT_EQ(childrenOf(window.handle()), expected);

    // Sent back among the memos before it is made: just under the lowest memo.
    richedit_create(context(), 6);
    auto& back = object<TRichEdit>("u");
    back.sendToBack();
    EXPECT_EQ(back.text(), "");
    // Index 2 is just behind t and m and in front of c, giving t, m, u, c, b, a.
    expected.insert(expected.begin() + 2, handleOf(back));
    EXPECT_EQ(childrenOf(window.handle()), expected);
}

TEST_F(MemoTest, SettingsMadeBeforeTheEditorExistsReachIt)
{
    // With visible=0 the font, wrapping and text below are set while no editor exists; the checks
    // start only after its handle has been taken.
    auto& memo = build("x=10\ny=20\nw=120\nh=60\nvisible=0\nenabled=0\nread_only=1\ncolor=255\nscroll_bars=2\n");
    MenuFont font = windowFont;
    font.name = "Courier New";
    font.size = 14;
    font.bold = true;
    memo.setMenuFont(font);
    memo.setWordWrap(false);
    memo.setText(std::string(200, 'x'));
    HWND editor = handleOf(memo);
    EXPECT_TRUE(isRichEdit(editor));
    EXPECT_EQ(placeOf(memo), (Rect { 10, 20, 120, 60 }));
    EXPECT_FALSE(IsWindowVisible(editor));
    EXPECT_FALSE(IsWindowEnabled(editor));
    EXPECT_TRUE(GetWindowLongPtrW(editor, GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(scrollBarShown(memo, WS_VSCROLL));
    EXPECT_FALSE(scrollBarShown(memo, WS_HSCROLL));
    // No wrapping: the long line stays one.
    EXPECT_EQ(editorOf(memo).displayedLineCount(), 1);
    CHARFORMAT2W format {};
    format.cbSize = sizeof(format);
    SendMessageW(editor, EM_SETSEL, 0, 1);
    SendMessageW(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(std::wstring(format.szFaceName), L"Courier New");
    // yHeight is in twips, 20 to a point, so 14 points give 280.
    EXPECT_EQ(format.yHeight, 14 * 20);
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);
    // The background the menu gave, red: setting it answers the one it had.
    EXPECT_EQ(SendMessageW(editor, EM_SETBKGNDCOLOR, 0, RGB(255, 0, 0)), RGB(255, 0, 0));
}

TEST_F(MemoTest, TextReadBeforeTheMemoShowsIsWhatItShowsLater)
{
    auto& memo = build("w=200\nh=80\nvisible=0\n");
    EXPECT_EQ(memo.text(), "");
    memo.setText("before\rshown");
    EXPECT_EQ(memo.text(), "before\r\nshown");
    memo.show();
    // Looks at the editor's own style bit because IsWindowVisible also needs the parent to be
    // visible, and this test never shows the menu window.
    EXPECT_TRUE(GetWindowLongPtrW(handleOf(memo), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(memo.text(), "before\r\nshown");
    EXPECT_EQ(editorOf(memo).displayedLineCount(), 2);
}

// A memo to be seen is there when the window first shows, and one shown later on the shown
// window at once; neither was asked for its text.
TEST_F(MemoTest, MemosToBeSeenAreMadeWhenTheWindowShowsOrTheyShowOnIt)
{
    load("[obj_1]\ntype=memo\nname=seen\nw=50\nh=50\n[obj_2]\ntype=memo\nname=later\nx=60\nw=50\nh=50\nvisible=0\n");
    richedit_create(context(), 1);
    richedit_create(context(), 2);
    windowPeer->setVisible(true);
    std::vector<HWND> children = childrenOf(window.handle());
    ASSERT_EQ(children.size(), 2u);
    // Index 1 is the lower of the two, the memo created first; the later one lies above it at
    // index 0.
    EXPECT_TRUE(isRichEdit(children[1]));
    EXPECT_TRUE(IsWindowVisible(children[1]));
    EXPECT_FALSE(isRichEdit(children[0]));

    object<TRichEdit>("later").show();
    // The list must be read again: a window's class is fixed when it is created, so the editor now
    // at index 0 is a different window from the one listed before.
    children = childrenOf(window.handle());
    ASSERT_EQ(children.size(), 2u);
    EXPECT_TRUE(isRichEdit(children[0]));
    EXPECT_TRUE(IsWindowVisible(children[0]));
    windowPeer->setVisible(false);
}

// What the user sees of the bars: a bar shows when the system draws it, enabled or greyed.
struct ShownBars {
    bool horizontal;
    bool vertical;
    bool operator==(const ShownBars&) const = default;
};

ShownBars shownBars(HWND editor)
{
    // rgstate[0] describes the bar as a whole. Only a missing or undisplayed bar counts as not
    // shown, so a greyed one still counts, and a failed query reads as not shown.
    const auto shown = [editor](LONG which) {
        SCROLLBARINFO info {};
        info.cbSize = sizeof(info);
        return GetScrollBarInfo(editor, which, &info) && !(info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN));
    };
    return { shown(OBJID_HSCROLL), shown(OBJID_VSCROLL) };
}

// On the shown window, with a short text and a long one: only the bars the memo allows, and
// of those only the ones its text needs.
TEST_F(MemoTest, TheEditorShowsOnlyTheBarsItsMemoAllowsAndItsTextNeeds)
{
    std::string wide;
    for (int line = 0; line < 60; ++line)
        wide += std::string(80, 'w') + "\r\n";
    writeBytes(folder.path() / "wide.txt", wide);
    writeBytes(folder.path() / "short.txt", "hi");
    struct Row {
        const char* keys;
        ShownBars shortText;
        ShownBars wideText;
    };
    // Rows that expect a horizontal bar also carry auto_enter=0. The wide text is 60 lines of 80
    // letters, too wide and too tall for 200 by 80, so a bar missing there was forbidden and not
    // merely unneeded.
    const Row rows[] = {
        { "", { false, false }, { false, false } },
        { "scroll_bars=2\n", { false, false }, { false, false } },
        { "scroll_bars=3\n", { false, false }, { false, true } },
        { "scroll_bars=1\nauto_enter=0\n", { false, false }, { true, false } },
        { "scroll_bars=0\nauto_enter=0\n", { false, false }, { true, true } },
        { "scroll_bars=9\n", { false, false }, { false, false } }, // no bars to keep on a new memo
    };
    windowPeer->setVisible(true);
    int k = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        for (const bool wideText : { false, true }) {
            // A new number and name for each run, m1 to m12, so no memo is reused. The last row
            // depends on it: a reused memo could still have the bars of the row before.
            ++k;
            load("[obj_" + std::to_string(k) + "]\ntype=memo\nname=m" + std::to_string(k)
                + "\nw=200\nh=80\nfile_name=" + (wideText ? "wide.txt\n" : "short.txt\n") + row.keys);
            richedit_create(context(), k);
            const HWND editor = handleOf(object<TRichEdit>("m" + std::to_string(k)));
            ASSERT_TRUE(isRichEdit(editor));
            // The editor settles its bars as it lays out and paints.
            UpdateWindow(editor);
            // The condition never comes true, so messages are delivered until the limit ends the
            // wait.
            deliverUntil([] { return false; }, 100);
            EXPECT_EQ(shownBars(editor), wideText ? row.wideText : row.shortText) << (wideText ? "wide text" : "short text");
        }
    }
    windowPeer->setVisible(false);
}

// A script's "autoscroll" gives a shown editor both bars and takes them away again; the
// editor keeps its text, caret, place and filter.
TEST_F(MemoTest, AScriptGivesAndTakesTheBarsOfAShownEditor)
{
    std::string wide;
    for (int line = 0; line < 60; ++line)
        wide += std::string(80, 'w') + "\r\n";
    writeBytes(folder.path() / "wide.txt", wide);
    load("[obj_1]\ntype=shape\nname=below\nw=50\nh=50\n");
    shape_create(context(), 1);
    windowPeer->setVisible(true);
    auto& memo = build("x=5\ny=6\nw=200\nh=80\nauto_enter=0\nfile_name=wide.txt\n", 2);
    editorOf(memo).setKeyPressFilter(memo_cifKeyPress);
    SendMessageW(handleOf(memo), EM_SETSEL, 3, 3);
    const std::string text = memo.text();
    // Asks for the handle anew at each use, so the check holds even if switching the bars replaces
    // the editor's window.
    const auto settled = [&memo] {
        UpdateWindow(handleOf(memo));
        deliverUntil([] { return false; }, 100);
        return shownBars(handleOf(memo));
    };
    EXPECT_EQ(settled(), (ShownBars { false, false }));
    ASSERT_TRUE(memo.assign(".autoscroll", "true"));
    EXPECT_EQ(settled(), (ShownBars { true, true }));
    ASSERT_TRUE(memo.assign(".autoscroll", "false"));
    EXPECT_EQ(settled(), (ShownBars { false, false }));
    // A second round shows that the switch works repeatedly and not just on the first change.
    ASSERT_TRUE(memo.assign(".autoscroll", "true"));
    EXPECT_EQ(settled(), (ShownBars { true, true }));
    ASSERT_TRUE(memo.assign(".autoscroll", "false"));
    EXPECT_EQ(settled(), (ShownBars { false, false }));

    EXPECT_EQ(memo.text(), text);
    EXPECT_EQ(editorOf(memo).caretPosition(), 3);
    EXPECT_EQ(placeOf(memo), (Rect { 5, 6, 200, 80 }));
    EXPECT_TRUE(IsWindowVisible(handleOf(memo)));
    EXPECT_EQ(childrenOf(window.handle()), (std::vector<HWND> { handleOf(memo), handleOf(object<TShape>("below")) }));
    // The number filter set before the switches must still drop this letter; if it had been lost,
    // the text would gain an "x".
    SendMessageW(handleOf(memo), WM_CHAR, L'x', 1);
    EXPECT_EQ(memo.text(), text);

    // An editor made with both bars loses them.
    load("[obj_3]\ntype=memo\nname=both\nw=200\nh=80\nauto_enter=0\nscroll_bars=0\nfile_name=wide.txt\n");
    richedit_create(context(), 3);
    auto& both = object<TRichEdit>("both");
    const auto settledBoth = [&both] {
        UpdateWindow(handleOf(both));
        deliverUntil([] { return false; }, 100);
        return shownBars(handleOf(both));
    };
    EXPECT_EQ(settledBoth(), (ShownBars { true, true }));
    ASSERT_TRUE(both.assign(".autoscroll", "false"));
    EXPECT_EQ(settledBoth(), (ShownBars { false, false }));
    // Nor do they come back when the editor lays its text out again.
    both.setText(text + text);
    both.setBounds({ 0, 0, 180, 70 });
    EXPECT_EQ(settledBoth(), (ShownBars { false, false }));
    windowPeer->setVisible(false);
}

// Keys pressed as the keyboard sends them, each press translated into its character by the
// message loop: Enter types its new paragraph on the press, and the filters see it there.
TEST_F(MemoTest, TheEnterKeyReachesTheFilterAsACarriageReturn)
{
    windowPeer->setVisible(true);
    auto& memo = build("w=200\nh=80\n");
    const HWND editor = handleOf(memo);
    SetFocus(editor);
    const auto press = [editor](WPARAM key) {
        // Bits 16 to 23 of a key message carry the scan code and the low word the repeat count,
        // here 1. The release also sets bits 30 and 31: the key was down before and is now going
        // up.
        const auto scan = static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC));
        // Posted, not sent: only a message taken from the queue passes through TranslateMessage,
        // which makes the WM_CHAR that the filter sees.
        PostMessageW(editor, WM_KEYDOWN, key, 1 | (scan << 16));
        PostMessageW(editor, WM_KEYUP, key, 1 | (scan << 16) | (1LL << 30) | (1LL << 31));
        deliverUntil([] { return false; }, 50);
    };
    struct Row {
        KeyPressFilter filter;
        const char* filterName;
        const char* typed;
    };
    // The keys are A, Enter, B. Without a filter Enter becomes CR LF; the one-line and letter
    // filters drop just the Enter, and the number filter drops all three.
    const Row rows[] = {
        { nullptr, "none", "a\r\nb" },
        { RichEdit1KeyPress, "one-line", "ab" },
        { memo_cifKeyPress, "number", "" },
        { memo_numbKeyPress, "letter", "ab" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.filterName);
        // One memo serves all rows, so the text is emptied and the filter replaced before the keys
        // of the next row arrive.
        memo.setText("");
        editorOf(memo).setKeyPressFilter(row.filter);
        for (const WPARAM key : { WPARAM { 'A' }, WPARAM { VK_RETURN }, WPARAM { 'B' } })
            press(key);
        EXPECT_EQ(memo.text(), row.typed);
    }
    windowPeer->setVisible(false);
}

}

#include "win32/toolkit/Win32RichEdit.h"

#include "core/Exception.h"
#include "core/Utf8Text.h"
#include "win32/toolkit/Win32Colors.h"
#include "win32/WideText.h"
#include "win32/toolkit/Win32Toolkit.h"
#include "win32/toolkit/Win32Window.h"

#include <richedit.h>

#include <cstring>
#include <cwchar>

namespace autorun::win32 {

namespace {

// RichEdit 4.1 where the system has it, 2.0 otherwise; both stay loaded for the program.
const wchar_t* richEditClass()
{
    static const wchar_t* name = [] {
        if (LoadLibraryW(L"Msftedit.dll"))
            return L"RICHEDIT50W";
        LoadLibraryW(L"Riched20.dll");
        return L"RichEdit20W";
    }();
    return name;
}

struct StreamSource {
    std::string_view bytes;
    size_t at { 0 };
};

DWORD CALLBACK readSource(DWORD_PTR cookie, LPBYTE into, LONG size, LONG* read)
{
    auto& source = *reinterpret_cast<StreamSource*>(cookie);
    const size_t count = std::min(static_cast<size_t>(size), source.bytes.size() - source.at);
    std::memcpy(into, source.bytes.data() + source.at, count);
    source.at += count;
    *read = static_cast<LONG>(count);
    return 0;
}

DWORD CALLBACK writeSink(DWORD_PTR cookie, LPBYTE from, LONG size, LONG* written)
{
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(from), static_cast<size_t>(size));
    *written = size;
    return 0;
}

// CR LF, a lone CR and a lone LF each end a paragraph, which RichEdit marks with a CR.
std::wstring paragraphsOf(std::wstring_view text)
{
    std::wstring result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
        result += text[i] == L'\n' ? L'\r' : text[i];
    }
    return result;
}

// A plain text file: a UTF-8 one shows every character it holds (the script still reads the
// text in Windows-1251); any other is Windows-1251.
std::wstring fileTextOf(std::string_view bytes)
{
    if (!isUtf8Text(bytes))
        return wideFromMenuText(bytes);
    const std::string_view utf8 = withoutByteOrderMark(bytes);
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

// Twips of a menu font size (points; negative: pixels at the screen's 96 per inch).
LONG twipsOf(int32_t size) { return size < 0 ? -size * 15 : size * 20; }

constexpr DWORD editorStyle = ES_MULTILINE | ES_AUTOVSCROLL | ES_SAVESEL | WS_BORDER;

bool allowsHorizontal(MemoPeer::ScrollBars bars)
{
    return bars == MemoPeer::ScrollBars::Horizontal || bars == MemoPeer::ScrollBars::Both;
}

bool allowsVertical(MemoPeer::ScrollBars bars)
{
    return bars == MemoPeer::ScrollBars::Vertical || bars == MemoPeer::ScrollBars::Both;
}

// The control keeps the bars of the style it was made with: made with a bar and then told to
// drop it, it shows it again, greyed while the text fits. So it is made with only the bars
// the memo allows.
DWORD barStyleOf(MemoPeer::ScrollBars bars)
{
    return (allowsHorizontal(bars) ? WS_HSCROLL | ES_AUTOHSCROLL : 0) | (allowsVertical(bars) ? WS_VSCROLL : 0);
}

void sendWordWrap(HWND editor, bool on)
{
    // A target width of 0 wraps at the window's edge; 1 pixel turns wrapping off.
    SendMessageW(editor, EM_SETTARGETDEVICE, 0, on ? 0 : 1);
}

void sendReadOnly(HWND editor, bool on) { SendMessageW(editor, EM_SETREADONLY, on, 0); }

void sendBackground(HWND editor, COLORREF color) { SendMessageW(editor, EM_SETBKGNDCOLOR, 0, color); }

void sendFormat(HWND editor, CHARFORMAT2W format, bool hideInactiveSelection)
{
    SendMessageW(editor, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    // The colour goes to all text, also text with fonts of its own.
    CHARFORMAT2W color {};
    color.cbSize = sizeof(color);
    color.dwMask = CFM_COLOR;
    color.crTextColor = format.crTextColor;
    SendMessageW(editor, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&color));
    SendMessageW(editor, EM_SETOPTIONS, hideInactiveSelection ? ECOOP_AND : ECOOP_OR,
        hideInactiveSelection ? ~static_cast<LPARAM>(ECO_NOHIDESEL) : ECO_NOHIDESEL);
}

}

std::string withCodePageCharset(std::string_view rtf)
{
    std::string result(rtf);
    if (result.find("\\ansicpg1251") == std::string::npos || result.find("\\fcharset") != std::string::npos)
        return result;
    const size_t table = result.find("{\\fonttbl");
    if (table == std::string::npos)
        return result;
    // Each font of the table opens its group with "\fN": the character set follows it.
    int depth = 0;
    for (size_t i = table; i < result.size(); ++i) {
        const char c = result[i];
        if (c == '\\' && i + 1 < result.size() && (result[i + 1] == '{' || result[i + 1] == '}' || result[i + 1] == '\\')) {
            ++i;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                break;
        } else if (c == '\\' && depth == 2 && result.compare(i, 2, "\\f") == 0 && i + 2 < result.size()
            && std::isdigit(static_cast<unsigned char>(result[i + 2]))) {
            size_t end = i + 2;
            while (end < result.size() && std::isdigit(static_cast<unsigned char>(result[end])))
                ++end;
            result.insert(end, "\\fcharset204");
            i = end;
        }
    }
    return result;
}

Win32RichEdit::Win32RichEdit(Win32Window& window) : Win32Control(window.handle(), MadeOnFirstNeed {}), m_window(window) { }

void Win32RichEdit::makeOnFirstNeed()
{
    makeControl();
    if (m_shown)
        Win32Control::setVisible(true);
}

void Win32RichEdit::makeControl()
{
    makeInPlace(richEditClass(), editorStyle | barStyleOf(m_settings.scrollBars), 0);
    HWND editor = handle();
    // The document keeps any length a file brings.
    SendMessageW(editor, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    if (m_settings.wordWrap)
        sendWordWrap(editor, *m_settings.wordWrap);
    if (m_settings.readOnly)
        sendReadOnly(editor, *m_settings.readOnly);
    if (m_settings.background)
        sendBackground(editor, *m_settings.background);
    if (m_settings.format)
        sendFormat(editor, *m_settings.format, m_settings.hideInactiveSelection);
}

// The control lays out the bars it was made with: told to drop one, it shows it again at its
// next layout. So other bars take another control, which gets the document, the selection,
// the scroll position and the focus.
void Win32RichEdit::remake()
{
    const std::string document = rtf();
    CHARRANGE selection {};
    SendMessageW(handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    POINT scrolled {};
    SendMessageW(handle(), EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolled));
    const bool focused = GetFocus() == handle();
    makeControl();
    streamIn(document, SF_RTF);
    SendMessageW(handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    SendMessageW(handle(), EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scrolled));
    if (m_shown)
        Win32Control::setVisible(true);
    if (focused)
        SetFocus(handle());
}

void Win32RichEdit::setVisible(bool visible)
{
    m_shown = visible;
    if (isMade())
        Win32Control::setVisible(visible);
    else if (visible && hasVisibleStyle(GetParent(place())))
        makeOnFirstNeed();
}

void Win32RichEdit::streamIn(std::string_view bytes, UINT format)
{
    StreamSource source { bytes };
    EDITSTREAM stream { reinterpret_cast<DWORD_PTR>(&source), 0, &readSource };
    SendMessageW(handle(), EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
    SendMessageW(handle(), EM_SETSEL, 0, 0);
}

// Plain text through the text stream, never taken for RTF whatever it begins with.
void Win32RichEdit::setWideText(std::wstring_view text)
{
    const std::wstring paragraphs = paragraphsOf(text);
    streamIn({ reinterpret_cast<const char*>(paragraphs.data()), paragraphs.size() * sizeof(wchar_t) }, SF_TEXT | SF_UNICODE);
}

void Win32RichEdit::loadDocument(std::string_view fileBytes)
{
    if (fileBytes.starts_with("{\\rtf"))
        streamIn(withCodePageCharset(fileBytes), SF_RTF);
    else
        setWideText(fileTextOf(fileBytes));
}

std::string Win32RichEdit::rtf() const
{
    std::string out;
    EDITSTREAM stream { reinterpret_cast<DWORD_PTR>(&out), 0, &writeSink };
    SendMessageW(handle(), EM_STREAMOUT, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    return out;
}

// Menu text is always Windows-1251, whatever it looks like.
void Win32RichEdit::setText(std::string_view text) { setWideText(wideFromMenuText(text)); }

std::string Win32RichEdit::text() const
{
    GETTEXTLENGTHEX lengthOf { GTL_USECRLF | GTL_NUMCHARS, 1200 };
    const auto length = static_cast<size_t>(SendMessageW(handle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthOf), 0));
    std::wstring wide(length + 1, L'\0');
    GETTEXTEX request { static_cast<DWORD>((length + 1) * sizeof(wchar_t)), GT_USECRLF, 1200, nullptr, nullptr };
    const auto copied = static_cast<size_t>(SendMessageW(handle(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request),
        reinterpret_cast<LPARAM>(wide.data())));
    wide.resize(copied);
    return menuTextFromWide(wide);
}

int Win32RichEdit::displayedLineCount() const
{
    if (GetWindowTextLengthW(handle()) == 0)
        return 0;
    auto lines = static_cast<int>(SendMessageW(handle(), EM_GETLINECOUNT, 0, 0));
    const auto lastStart = SendMessageW(handle(), EM_LINEINDEX, static_cast<WPARAM>(lines - 1), 0);
    // An empty last line after a paragraph mark is not shown text.
    if (lines > 1 && SendMessageW(handle(), EM_LINELENGTH, static_cast<WPARAM>(lastStart), 0) == 0)
        --lines;
    return lines;
}

void Win32RichEdit::keepFirstDisplayedLine()
{
    const auto end = static_cast<LONG>(SendMessageW(handle(), EM_LINELENGTH, 0, 0));
    const int caret = caretPosition();
    SendMessageW(handle(), EM_SETSEL, static_cast<WPARAM>(end), -1);
    SendMessageW(handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    const LONG at = std::min(static_cast<LONG>(caret), end);
    SendMessageW(handle(), EM_SETSEL, static_cast<WPARAM>(at), at);
}

int Win32RichEdit::caretPosition() const
{
    CHARRANGE selection {};
    SendMessageW(handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    return static_cast<int>(selection.cpMin);
}

void Win32RichEdit::setWordWrap(bool on)
{
    m_settings.wordWrap = on;
    if (isMade())
        sendWordWrap(handle(), on);
}

void Win32RichEdit::setReadOnly(bool on)
{
    m_settings.readOnly = on;
    if (isMade())
        sendReadOnly(handle(), on);
}

void Win32RichEdit::setScrollBars(ScrollBars bars)
{
    const DWORD before = barStyleOf(m_settings.scrollBars);
    m_settings.scrollBars = bars;
    if (isMade() && barStyleOf(bars) != before)
        remake();
}

void Win32RichEdit::setColor(int32_t menuColor)
{
    m_settings.background = colorRefFromMenu(menuColor);
    if (isMade())
        sendBackground(handle(), *m_settings.background);
}

// The window's font fills in what the menu font leaves open, as it is now.
void Win32RichEdit::setTextFont(const MenuFont& font, bool hideInactiveSelection)
{
    const MenuFont& base = m_window.font();
    CHARFORMAT2W format {};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR | CFM_CHARSET;
    format.dwEffects = (font.bold ? CFE_BOLD : 0) | (font.italic ? CFE_ITALIC : 0) | (font.underline ? CFE_UNDERLINE : 0)
        | (font.strikeOut ? CFE_STRIKEOUT : 0);
    format.yHeight = twipsOf(font.size != 0 ? font.size : base.size);
    format.crTextColor = colorRefFromMenu(font.color);
    format.bCharSet = RUSSIAN_CHARSET;
    const std::wstring name = wideFromMenuText(font.name.empty() ? base.name : font.name);
    wcsncpy(format.szFaceName, name.c_str(), LF_FACESIZE - 1);
    m_settings.format = format;
    m_settings.hideInactiveSelection = hideInactiveSelection;
    if (isMade())
        sendFormat(handle(), format, hideInactiveSelection);
}

void Win32RichEdit::clear()
{
    // An editor not made yet has no text to lose.
    if (isMade())
        setWideText(L"");
}

void Win32RichEdit::appendEmptyLine()
{
    CHARRANGE selection {};
    SendMessageW(handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    SendMessageW(handle(), EM_SETSEL, static_cast<WPARAM>(-1), -1);
    SendMessageW(handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"\r"));
    SendMessageW(handle(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
}

// The text, not the control's closing paragraph mark, which a copy would carry along.
void Win32RichEdit::selectAll()
{
    GETTEXTLENGTHEX lengthOf { GTL_NUMCHARS | GTL_PRECISE, 1200 };
    const LRESULT length = SendMessageW(handle(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthOf), 0);
    SendMessageW(handle(), EM_SETSEL, 0, length);
}
void Win32RichEdit::copy() { SendMessageW(handle(), WM_COPY, 0, 0); }
void Win32RichEdit::cut() { SendMessageW(handle(), WM_CUT, 0, 0); }
void Win32RichEdit::paste() { SendMessageW(handle(), WM_PASTE, 0, 0); }

// Characters typed reach the filter, Enter and Backspace too; the Ctrl combinations are the
// editor's commands (copy, paste, select all). The editor types a new paragraph on the Enter
// key's press, before its carriage return arrives as a character: the press goes through the
// filter as that character, and the character that follows it is not filtered again.
std::optional<LRESULT> Win32RichEdit::handleMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message == menuWindowShowing) {
        if (!isMade() && m_shown)
            makeOnFirstNeed();
        return 0;
    }
    // Tab leaves the memo and Escape is the window's; the model decides what they do.
    if (message == WM_KEYDOWN && (wParam == VK_TAB || wParam == VK_ESCAPE) && GetKeyState(VK_CONTROL) >= 0) {
        passKeyToWindow(message, wParam, 0);
        return 0;
    }
    if (message == WM_CHAR && (wParam == L'\t' || wParam == 0x1B) && GetKeyState(VK_CONTROL) >= 0)
        return 0;
    if ((message != WM_CHAR && message != WM_KEYDOWN) || !m_filter)
        return std::nullopt;
    const bool command = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    if (message == WM_KEYDOWN) {
        m_enter = EnterKey::None;
        if (wParam != VK_RETURN || command)
            return std::nullopt;
        char key = '\r';
        m_filter(*this, key);
        m_enter = key == 0 ? EnterKey::Discarded : EnterKey::Kept;
        return key == 0 ? std::optional<LRESULT>(0) : std::nullopt;
    }
    const wchar_t typed = static_cast<wchar_t>(wParam);
    if (typed == L'\r' && m_enter != EnterKey::None) {
        const bool discarded = m_enter == EnterKey::Discarded;
        m_enter = EnterKey::None;
        return discarded ? std::optional<LRESULT>(0) : std::nullopt;
    }
    if (typed == 0x7F || command)
        return std::nullopt;
    const std::string bytes = menuTextFromWide(std::wstring_view(&typed, 1));
    char key = bytes.size() == 1 ? bytes[0] : '?';
    m_filter(*this, key);
    if (key == 0)
        return 0;
    return std::nullopt;
}

std::unique_ptr<MemoPeer> Win32Toolkit::createMemo(WindowPeer& window, TRichEdit&)
{
    return std::make_unique<Win32RichEdit>(windowOf(window));
}

}

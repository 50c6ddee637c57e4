/*
 * Converts text between UTF-16 and two byte encodings, the menu's code page and UTF-8. The four
 * public functions differ only in the code page they pass to the two helpers, which measure first
 * and convert second. The menu's page is asked for on each call.
 */
#include "win32/WideText.h"

#include "core/CodePages.h"

#include <windows.h>

#include <climits>

namespace autorun::win32 {

namespace {

// The menu's code page: Windows-1251 unless the package names another (core/CodePages.h).
UINT menuPage() { return menuCodePage().number; }

std::wstring wideFrom(UINT codePage, std::string_view text)
{
    // The API counts in int, so a text over INT_MAX bytes gives an empty result, just as an empty
    // one does.
    if (text.empty() || text.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string narrowFrom(UINT codePage, std::wstring_view wideText)
{
    if (wideText.empty() || wideText.size() > INT_MAX)
        return {};
    const int size = static_cast<int>(wideText.size());
    // CP_UTF8 accepts only null for the last two arguments, so passing null lets this one helper
    // serve both encodings.
    const int length = WideCharToMultiByte(codePage, 0, wideText.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(codePage, 0, wideText.data(), size, text.data(), length, nullptr, nullptr);
    return text;
}

}

std::wstring wideFromMenuText(std::string_view menuText)
{
    return wideFrom(menuPage(), menuText);
}

std::string menuTextFromWide(std::wstring_view wideText)
{
    return narrowFrom(menuPage(), wideText);
}

std::wstring wideFromNative(std::string_view nativeText)
{
    return wideFrom(CP_UTF8, nativeText);
}

std::string nativeFromWide(std::wstring_view wideText)
{
    return narrowFrom(CP_UTF8, wideText);
}

}

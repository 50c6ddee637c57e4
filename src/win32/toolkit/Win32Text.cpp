/*
 * Converts between Windows-1251 bytes and UTF-16, calling the system converter twice: once for the
 * length, then to fill a string of exactly that size.
 */
#include "win32/toolkit/Win32Text.h"

#include <windows.h>

namespace autorun::win32 {

namespace {
constexpr UINT menuCodePage = 1251;
}

std::wstring wideFrom1251(std::string_view text)
{
    // The system converter treats a size of 0 as an error, so empty text is answered here.
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(menuCodePage, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(menuCodePage, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string cp1251FromWide(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(menuCodePage, 0, text.data(), size, nullptr, 0, "?", nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(menuCodePage, 0, text.data(), size, bytes.data(), length, "?", nullptr);
    return bytes;
}

}

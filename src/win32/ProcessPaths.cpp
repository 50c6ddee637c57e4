#include "win32/ProcessPaths.h"

#include "core/NativePath.h"
#include "win32/WideText.h"

#include <windows.h>

namespace autorun::win32 {

std::string moduleFilePath()
{
    // Paths longer than MAX_PATH are possible; the buffer grows until the name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size())
            return nativeFromWide(std::wstring_view(buffer.data(), length));
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string currentDirectoryPath()
{
    // Asked with no buffer, the call gives the length the name needs, its terminator included.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0)
        return {};
    std::wstring buffer(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, buffer.data());
    if (length == 0 || length >= needed)
        return {};
    return nativeFromWide(std::wstring_view(buffer.data(), length));
}

std::string applicationTitleOf(const std::string& executablePath)
{
    const size_t separator = executablePath.find_last_of("\\/:");
    const std::string name = separator == std::string::npos ? executablePath : executablePath.substr(separator + 1);
    return fromNativePath(name.substr(0, name.find('.')));
}

}

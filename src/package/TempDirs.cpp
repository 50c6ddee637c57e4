#include "package/TempDirs.h"

#include "core/NativePath.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace autorun {

namespace {

std::string utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}

std::string nativeTempDir()
{
#ifdef _WIN32
    // What the system reports, with its trailing separator.
    wchar_t buffer[MAX_PATH + 2] {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH + 1)
        return {};
    return utf8Of(std::filesystem::path(std::wstring(buffer, length)));
#else
    std::error_code error;
    std::filesystem::path directory = std::filesystem::temp_directory_path(error);
    if (error || !std::filesystem::is_directory(directory, error)) {
        // A variable naming something that is not a directory is the environment's mistake,
        // not a reason to lose the system's own temp folder.
        directory = "/tmp";
        if (!std::filesystem::is_directory(directory, error))
            return {};
    }
    std::string text = utf8Of(directory);
    if (text.empty())
        return {};
    if (text.back() != '/')
        text.push_back('/');
    return text;
#endif
}

std::string GetTempDir()
{
    return fromNativePath(nativeTempDir());
}

std::string GetWindowsDir()
{
#ifdef _WIN32
    wchar_t buffer[MAX_PATH + 1] {};
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length > MAX_PATH)
        return {};
    return fromNativePath(utf8Of(std::filesystem::path(std::wstring(buffer, length))));
#else
    return {};
#endif
}

}

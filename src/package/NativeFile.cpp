#include "package/NativeFile.h"

#include "core/Exception.h"
#include "core/NativePath.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace autorun {

std::filesystem::path filesystemPath(const std::string& nativePath)
{
    // On Windows a narrow path would be read in the ANSI code page; ours are UTF-8.
    return std::filesystem::path(std::u8string(nativePath.begin(), nativePath.end()));
}

std::string nativePathOf(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

void raiseFileError(const char* pattern, const std::string& nativePath, const std::string& reason)
{
    raise(pattern, { fromNativePath(nativePath), reason });
}

void raiseFileError(const char* pattern, const std::string& nativePath, int error)
{
    raiseFileError(pattern, nativePath, systemReason(error));
}

std::string readWholeFile(const std::string& nativePath)
{
    errno = 0;
    std::ifstream file(filesystemPath(nativePath), std::ios::binary);
    if (!file)
        raiseFileError(CannotOpenFile, nativePath, errno ? errno : ENOENT);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        raiseFileError(CannotOpenFile, nativePath, errno ? errno : EIO);
    return bytes;
}

}

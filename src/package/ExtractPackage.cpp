#include "package/ExtractPackage.h"

#include "package/NativeFile.h"

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <system_error>

namespace autorun {

bool ExtractPackage(const std::string& executablePath, std::string& destination)
{
    const auto path = filesystemPath(executablePath);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        return false;

    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        raiseFileError(CannotOpenFile, executablePath, errno ? errno : EACCES);
    file.seekg(0, std::ios::end);
    const std::streamoff fileSize = file.tellg();
    if (fileSize < 4)
        return false;

    unsigned char trailer[4] {};
    file.seekg(fileSize - 4);
    if (!file.read(reinterpret_cast<char*>(trailer), 4))
        raiseFileError(CannotOpenFile, executablePath, EIO);
    const auto packageSize = static_cast<int32_t>(
        uint32_t(trailer[0]) | uint32_t(trailer[1]) << 8 | uint32_t(trailer[2]) << 16 | uint32_t(trailer[3]) << 24);
    if (packageSize < 4 || packageSize > fileSize)
        return false;

    std::string package(static_cast<size_t>(packageSize - 4), '\0');
    file.seekg(fileSize - packageSize);
    if (!package.empty() && !file.read(package.data(), static_cast<std::streamsize>(package.size())))
        raiseFileError(CannotOpenFile, executablePath, EIO);
    destination = std::move(package);
    return true;
}

}

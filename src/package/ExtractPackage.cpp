/*
 * Finds a package from the end of a file: the last four bytes give its size, and the container is
 * read from that far before the end.
 */
#include "package/ExtractPackage.h"

#include "package/NativeFile.h"
#include "package/PackageFormat.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace autorun {

bool ExtractPackage(const std::string& executablePath, std::string& destination)
{
    const auto path = filesystemPath(executablePath);
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        return false;

    // The stream reports no reason of its own, so errno is cleared first; if it is still 0 after a
    // failed open, EACCES stands in.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        raiseFileError(CannotOpenFile, executablePath, errno ? errno : EACCES);
    file.seekg(0, std::ios::end);
    const std::streamoff fileSize = file.tellg();
    if (fileSize < static_cast<std::streamoff>(PackageTrailerSize))
        return false;

    std::string trailer(PackageTrailerSize, '\0');
    file.seekg(fileSize - static_cast<std::streamoff>(PackageTrailerSize));
    if (!file.read(trailer.data(), static_cast<std::streamsize>(trailer.size())))
        raiseFileError(CannotOpenFile, executablePath, EIO);
    const auto packageSize = packageSizeOfTrailer(trailer, static_cast<uint64_t>(fileSize));
    if (!packageSize)
        return false;

    // In a file of 1000 bytes with a trailer of 204, the 200 container bytes start at offset 796.
    std::string package(static_cast<size_t>(*packageSize) - PackageTrailerSize, '\0');
    file.seekg(fileSize - static_cast<std::streamoff>(*packageSize));
    if (!package.empty() && !file.read(package.data(), static_cast<std::streamsize>(package.size())))
        raiseFileError(CannotOpenFile, executablePath, EIO);
    // Assigned last, so that a failed read leaves the caller's string as it was.
    destination = std::move(package);
    return true;
}

}

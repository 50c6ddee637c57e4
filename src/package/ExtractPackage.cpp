/*
 * Opens an executable, measures it and hands locatePackage a callback that reads single byte
 * ranges, so the file is not loaded whole. The container found is passed on even when it is not
 * whole, which leaves a damaged package to the code that unpacks it.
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

    // Cleared so that an older error is not reported as the reason; EACCES stands in when the
    // stream sets none.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        raiseFileError(CannotOpenFile, executablePath, errno ? errno : EACCES);
    file.seekg(0, std::ios::end);
    const std::streamoff fileSize = file.tellg();
    if (fileSize < static_cast<std::streamoff>(PackageTrailerSize))
        return false;

    const auto read = [&](uint64_t offset, size_t size) {
        std::string bytes(size, '\0');
        file.seekg(static_cast<std::streamoff>(offset));
        // An empty range is valid, as for the container of a package whose trailer is 4.
        if (size > 0 && !file.read(bytes.data(), static_cast<std::streamsize>(size)))
            raiseFileError(CannotOpenFile, executablePath, EIO);
        return bytes;
    };
    auto located = locatePackage(read, static_cast<uint64_t>(fileSize));
    if (!located)
        return false;
    destination = std::move(located->container);
    return true;
}

}

#include "core/BoundedRead.h"

#include "core/Exception.h"
#include "core/NativePath.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <cstdio>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace autorun {

namespace {

constexpr const char* cannotOpen = "Cannot open file \"%s\". %s";
constexpr const char* notRegular = "The path is not a regular file";

// Reads up to one byte past the limit, so that a file that grows while read is seen to be
// too large rather than cut.
template <typename ReadChunk>
BoundedFile readUpTo(size_t limit, ReadChunk&& readChunk)
{
    BoundedFile file;
    std::array<char, 65536> chunk;
    while (file.bytes.size() <= limit) {
        const size_t wanted = std::min(chunk.size(), limit + 1 - file.bytes.size());
        const long count = readChunk(chunk.data(), wanted);
        if (count <= 0)
            break;
        file.bytes.append(chunk.data(), static_cast<size_t>(count));
    }
    if (file.bytes.size() > limit) {
        file.bytes.clear();
        file.bytes.shrink_to_fit();
        file.tooLarge = true;
    }
    return file;
}

}

#ifdef _WIN32

BoundedFile readFileBounded(std::string_view menuPath, size_t limit)
{
    const std::string native = toNativePath(menuPath);
    struct _stat64 status {};
    if (_stat64(native.c_str(), &status) == 0 && !(status.st_mode & _S_IFREG))
        raise(cannotOpen, { menuPath, notRegular });
    std::FILE* stream = std::fopen(native.c_str(), "rb");
    if (!stream)
        raise(cannotOpen, { menuPath, std::strerror(errno) });
    if (status.st_size > 0 && static_cast<unsigned long long>(status.st_size) > limit) {
        std::fclose(stream);
        return { {}, true };
    }
    BoundedFile file = readUpTo(limit, [&](char* into, size_t wanted) {
        return static_cast<long>(std::fread(into, 1, wanted, stream));
    });
    const bool failed = std::ferror(stream);
    const int error = errno;
    std::fclose(stream);
    if (failed)
        raise(cannotOpen, { menuPath, std::strerror(error) });
    return file;
}

#else

BoundedFile readFileBounded(std::string_view menuPath, size_t limit)
{
    const std::string native = toNativePath(menuPath);
    // Without O_NONBLOCK opening a FIFO waits for a writer that may never come.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        raise(cannotOpen, { menuPath, std::strerror(errno) });
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        raise(cannotOpen, { menuPath, std::strerror(error) });
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        raise(cannotOpen, { menuPath, notRegular });
    }
    if (static_cast<unsigned long long>(status.st_size) > limit) {
        ::close(fd);
        return { {}, true };
    }
    int error = 0;
    BoundedFile file = readUpTo(limit, [&](char* into, size_t wanted) {
        ssize_t count = 0;
        do
            count = ::read(fd, into, wanted);
        while (count < 0 && errno == EINTR);
        if (count < 0)
            error = errno;
        return static_cast<long>(count);
    });
    ::close(fd);
    if (error != 0)
        raise(cannotOpen, { menuPath, std::strerror(error) });
    return file;
}

#endif

}

/*
 * Reads one regular file into memory through a descriptor that closes itself on return or
 * exception. Type and size are checked on the open descriptor rather than on the path, so they
 * describe the very file that is then read.
 */
#include "InputFile.h"

#include "package/NativeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace autorun::pack {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

}

std::string readInputFile(const std::string& path)
{
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0)
        raiseFileError(CannotOpenFile, path, errno);
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        raiseFileError(CannotOpenFile, path, errno);
    // Opening a folder for reading succeeds, so it must be refused here.
    if (S_ISDIR(status.st_mode))
        raiseFileError(CannotOpenFile, path, EISDIR);
    if (!S_ISREG(status.st_mode))
        raiseFileError(CannotOpenFile, path, "It is not a regular file (a device, FIFO or socket)");
    // Exactly 2147483648 bytes still pass.
    if (static_cast<uint64_t>(status.st_size) > MostInputBytes)
        raiseFileError(CannotOpenFile, path, "It is larger than 2 GiB, more than a package or player may be");
    (void)::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);

    std::string bytes;
    bytes.resize(static_cast<size_t>(status.st_size));
    size_t filled = 0;
    // A file that grows while it is read is taken as it was when opened.
    while (filled < bytes.size()) {
        const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            raiseFileError(CannotOpenFile, path, errno);
        // The file became shorter after its size was taken: if 60 of 100 bytes arrive, the resize
        // below drops the 40 that were never filled.
        if (count == 0)
            break;
        filled += static_cast<size_t>(count);
    }
    bytes.resize(filled);
    return bytes;
}

}

/*
 * Puts files on the medium, from memory or from another file, and manages scratch folders. Both
 * writers fill a temporary file beside the target and share one last step that sets the mode and
 * commits. Reading goes through a small owner of a descriptor that hands out one block at a time.
 */
#include "MediaFiles.h"

#include "TemporaryBeside.h"

#include "core/Exception.h"
#include "package/NativeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace autorun::pack {

namespace {

[[noreturn]] void raiseCreateError(const std::string& path, int error)
{
    raise("Cannot create file \"%s\". %s", { path, systemReason(error) });
}

// The mode is set before the commit, so a program doesn't appear under its final name without its
// execute bits.
uint64_t commitMediaFile(TemporaryBeside& file, FileKind kind)
{
    (void)::fchmod(file.fd(), kind == FileKind::Program ? 0755 : 0644); // refused on FAT: see the header
    file.commit();
    return file.size();
}

class InputFile {
public:
    explicit InputFile(const std::string& path)
        : m_path(path)
        , m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        // When the constructor raises, the destructor doesn't run, so close never sees a negative
        // descriptor.
        if (m_fd < 0)
            raiseFileError("Cannot open file \"%s\". %s", path, errno);
    }
    ~InputFile() { ::close(m_fd); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The next bytes, empty at the end.
    std::string_view read()
    {
        while (true) {
            const ssize_t count = ::read(m_fd, m_buffer.data(), m_buffer.size());
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                raiseFileError("Cannot open file \"%s\". %s", m_path, errno);
            // The view points into m_buffer and is overwritten by the next read, so use it up
            // first.
            return std::string_view(m_buffer.data(), static_cast<size_t>(count));
        }
    }

private:
    std::string m_path;
    int m_fd;
    std::string m_buffer = std::string(1 << 20, '\0');
};

}

uint64_t writeMediaFile(const std::string& path, std::string_view bytes, FileKind kind)
{
    TemporaryBeside file(path);
    file.write(bytes);
    return commitMediaFile(file, kind);
}

uint64_t copyMediaFile(const std::string& source, const std::string& path, FileKind kind)
{
    // Opened first, so an unreadable source raises before a temporary file is made.
    InputFile input(source);
    TemporaryBeside file(path);
    for (std::string_view bytes = input.read(); !bytes.empty(); bytes = input.read())
        file.write(bytes);
    return commitMediaFile(file, kind);
}

ScratchFolder::ScratchFolder(const std::string& parent, std::string_view prefix)
{
    // mkdtemp replaces the six X in place, so m_path then holds the real name.
    m_path = (std::filesystem::path(parent) / (std::string(prefix) + "XXXXXX")).string();
    if (!::mkdtemp(m_path.data()))
        raiseCreateError(m_path, errno);
}

ScratchFolder::~ScratchFolder()
{
    if (m_kept)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string megabytes(uint64_t bytes)
{
    // Decimal megabytes: 1234567 becomes "1.2 MB".
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

}

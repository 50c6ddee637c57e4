#include "MediaFiles.h"

#include "core/Exception.h"
#include "package/NativeFile.h"

#include <cerrno>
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

mode_t modeOf(FileKind kind)
{
    return kind == FileKind::Program ? 0755 : 0644;
}

class TemporaryBeside {
public:
    explicit TemporaryBeside(const std::string& finalPath)
        : m_finalPath(finalPath)
    {
        const std::filesystem::path target(finalPath);
        const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
        m_path = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        m_fd = ::mkstemp(m_path.data());
        if (m_fd < 0)
            raiseCreateError(finalPath, errno);
    }
    ~TemporaryBeside()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_renamed)
            ::unlink(m_path.c_str());
    }
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    void write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                raiseCreateError(m_finalPath, written < 0 ? errno : EIO);
            bytes.remove_prefix(static_cast<size_t>(written));
            m_size += static_cast<uint64_t>(written);
        }
    }

    uint64_t commit(FileKind kind)
    {
        (void)::fchmod(m_fd, modeOf(kind)); // refused on FAT: see the header
        const int closed = ::close(m_fd);
        m_fd = -1;
        if (closed != 0)
            raiseCreateError(m_finalPath, errno);
        if (::rename(m_path.c_str(), m_finalPath.c_str()) != 0)
            raiseCreateError(m_finalPath, errno);
        m_renamed = true;
        return m_size;
    }

private:
    std::string m_finalPath;
    std::string m_path;
    int m_fd { -1 };
    bool m_renamed { false };
    uint64_t m_size { 0 };
};

class InputFile {
public:
    explicit InputFile(const std::string& path)
        : m_path(path)
        , m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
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
    return file.commit(kind);
}

uint64_t copyMediaFile(const std::string& source, const std::string& path, FileKind kind)
{
    InputFile input(source);
    TemporaryBeside file(path);
    for (std::string_view bytes = input.read(); !bytes.empty(); bytes = input.read())
        file.write(bytes);
    return file.commit(kind);
}

ScratchFolder::ScratchFolder(const std::string& parent, std::string_view prefix)
{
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

}

#include "OutputFile.h"

#include "core/Exception.h"
#include "package/NativeFile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace autorun::pack {

namespace {

[[noreturn]] void raiseWriteError(const std::string& path, int error)
{
    raise("Cannot create file \"%s\". %s", { path, systemReason(error) });
}

mode_t executableMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}

// Removes the temporary file unless it has been renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& finalPath)
    {
        const std::filesystem::path target(finalPath);
        const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
        m_path = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
        m_fd = ::mkstemp(m_path.data());
        if (m_fd < 0)
            raiseWriteError(finalPath, errno);
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_renamed)
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }
    void markRenamed() { m_renamed = true; }

private:
    std::string m_path;
    int m_fd { -1 };
    bool m_renamed { false };
};

}

void writeExecutableAtomically(const std::string& path, std::string_view bytes)
{
    TemporaryFile temporary(path);
    while (!bytes.empty()) {
        const ssize_t written = ::write(temporary.fd(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            raiseWriteError(path, written < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    if (::fchmod(temporary.fd(), executableMode()) != 0 || ::fsync(temporary.fd()) != 0)
        raiseWriteError(path, errno);
    if (temporary.close() != 0)
        raiseWriteError(path, errno);
    if (::rename(temporary.path().c_str(), path.c_str()) != 0)
        raiseWriteError(path, errno);
    temporary.markRenamed();
}

bool isSameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}

/*
 * Creates a hidden temporary file in the target's folder, fills it, and moves it over the target
 * on commit. The destructor uses m_fd and m_renamed to decide what is left to close or delete.
 */
#include "TemporaryBeside.h"

#include "core/Exception.h"
#include "package/NativeFile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace autorun::pack {

TemporaryBeside::TemporaryBeside(std::string finalPath)
    : m_finalPath(std::move(finalPath))
{
    const std::filesystem::path target(m_finalPath);
    // A bare file name has an empty parent, so "." stands in. Sharing the folder keeps the rename
    // within one file system.
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    m_path = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp fills in the X's in place: "out/player" starts as "out/.player.XXXXXX" and m_path
    // then holds the real name.
    m_fd = ::mkstemp(m_path.data());
    if (m_fd < 0)
        raiseCreateError(errno);
}

TemporaryBeside::~TemporaryBeside()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_renamed)
        ::unlink(m_path.c_str());
}

void TemporaryBeside::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is reported as EIO, as retrying it could loop forever.
        if (written <= 0)
            raiseCreateError(written < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<size_t>(written));
        m_size += static_cast<uint64_t>(written);
    }
}

void TemporaryBeside::commit()
{
    const int closed = ::close(m_fd);
    // Cleared before the result is checked, so the destructor cannot close the descriptor twice.
    m_fd = -1;
    if (closed != 0)
        raiseCreateError(errno);
    if (::rename(m_path.c_str(), m_finalPath.c_str()) != 0)
        raiseCreateError(errno);
    m_renamed = true;
}

void TemporaryBeside::raiseCreateError(int error) const
{
    // "No such file or directory" alone leaves the author guessing which part is missing.
    const std::filesystem::path folder = std::filesystem::path(m_finalPath).parent_path();
    std::error_code ignored;
    if (error == ENOENT && !folder.empty() && !std::filesystem::is_directory(folder, ignored)) {
        raise("Cannot create file \"%s\". %s: the folder \"%s\" does not exist (create it first)",
            { m_finalPath, systemReason(error), folder.string() });
    }
    raise("Cannot create file \"%s\". %s", { m_finalPath, systemReason(error) });
}

}

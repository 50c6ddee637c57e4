/*
 * Puts finished bytes in place as an executable by way of TemporaryBeside, and compares two paths
 * by the file they reach.
 */
#include "OutputFile.h"

#include "TemporaryBeside.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace autorun::pack {

namespace {

mode_t executableMode()
{
    // umask can only be read by setting it, so the old value goes straight back; 022 gives mode
    // 0755.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}

}

void writeExecutableAtomically(const std::string& path, std::string_view bytes)
{
    TemporaryBeside file(path);
    file.write(bytes);
    // mkstemp creates the file as 0600, so the mode must be widened before the rename.
    if (::fchmod(file.fd(), executableMode()) != 0 || ::fsync(file.fd()) != 0)
        file.raiseCreateError(errno);
    file.commit();
}

bool isSameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}

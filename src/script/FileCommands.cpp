#include "script/FileCommands.h"

#include "core/Exception.h"
#include "core/NativePath.h"
#include "script/PlantedLinks.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace autorun {

namespace fs = std::filesystem;

namespace {

fs::path nativePath(std::string_view menuPath)
{
    return fs::path(toNativePath(menuPath));
}

std::string reason(int error)
{
    return std::strerror(error);
}

[[noreturn]] void cannotOpen(std::string_view path, int error)
{
    raise("Cannot open file \"%s\". %s", { path, reason(error) });
}

[[noreturn]] void cannotCreate(std::string_view path, int error)
{
    raise("Cannot create file \"%s\". %s", { path, reason(error) });
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) { }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports the error a delayed write may only show here.
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// The temporary file of a copy: removed unless it was renamed over the destination.
class TemporaryFile {
public:
    explicit TemporaryFile(fs::path path) : m_path(std::move(path)) { }
    ~TemporaryFile()
    {
        if (!m_kept)
            ::unlink(m_path.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const fs::path& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    fs::path m_path;
    bool m_kept { false };
};

// A name of its own rather than the destination's with a suffix: a destination name may be
// as long as the file system allows, and a longer temporary name would fail the copy.
std::string temporaryName()
{
    static std::mt19937 generator { std::random_device {}() };
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name = ".~copy";
    std::uniform_int_distribution<int> pick(0, 35);
    for (int i = 0; i < 8; ++i)
        name += digits[pick(generator)];
    return name;
}

// Opens a new file beside the destination that no one else can have opened.
int createTemporaryBeside(const fs::path& destination, fs::path& created, mode_t mode)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path candidate = destination.parent_path() / temporaryName();
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST) {
            created = std::move(candidate);
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// A copy onto a symbolic link writes the file it points to, as writing through it would.
fs::path resolvedDestination(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error)))
        return path;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved;
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

}

// Every script line is tested as a file name, so this is one plain stat call.
bool FileExists(std::string_view path)
{
    if (path.empty())
        return false;
    struct stat status {};
    return ::stat(toNativePath(path).c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool DirectoryExists(std::string_view path)
{
    if (path.empty())
        return false;
    struct stat status {};
    return ::stat(toNativePath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string_view folderPart(std::string_view path)
{
    const size_t last = path.find_last_of("/\\:");
    return last == std::string_view::npos ? std::string_view {} : path.substr(0, last + 1);
}

std::string absoluteMenuPath(std::string_view path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(nativePath(path), error);
    if (error)
        return std::string(path);
    return fromNativePath(absolute.string());
}

void changeDirectory(std::string_view folder)
{
    if (!DirectoryExists(folder))
        return;
    std::error_code ignored;
    fs::current_path(nativePath(folder), ignored);
}

bool isSameFile(std::string_view a, std::string_view b)
{
    std::error_code error;
    return fs::equivalent(nativePath(a), nativePath(b), error) && !error;
}

void FileCopy(std::string_view source, std::string_view destination, const std::function<void()>& yield)
{
    const fs::path from = nativePath(source);
    if (crossesPlantedLink(from, LastComponent::Followed))
        cannotOpen(source, EACCES);
    if (crossesPlantedLink(nativePath(destination), LastComponent::Followed))
        cannotCreate(destination, EACCES);
    const fs::path to = resolvedDestination(nativePath(destination));

    const FileDescriptor input(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!input.valid())
        cannotOpen(source, errno);
    struct stat sourceStatus {};
    if (::fstat(input.get(), &sourceStatus) != 0)
        cannotOpen(source, errno);
    if (S_ISDIR(sourceStatus.st_mode))
        cannotOpen(source, EISDIR);
    // Reads block from here on; the non-blocking open only kept a pipe from hanging it.
    ::fcntl(input.get(), F_SETFL, ::fcntl(input.get(), F_GETFL) & ~O_NONBLOCK);

    // Emptying the destination first would empty the source too when both are one file.
    if (isSameFile(source, destination)) {
        yield();
        return;
    }

    struct stat destinationStatus {};
    mode_t mode = 0666;
    if (::stat(to.c_str(), &destinationStatus) == 0) {
        if (S_ISDIR(destinationStatus.st_mode))
            cannotCreate(destination, EISDIR);
        mode = destinationStatus.st_mode & 07777;
    }

    fs::path temporaryPath;
    FileDescriptor output(createTemporaryBeside(to, temporaryPath, mode));
    if (!output.valid())
        cannotCreate(destination, errno);
    TemporaryFile temporary(temporaryPath);
    if (mode != 0666)
        ::fchmod(output.get(), mode);

    yield();

    std::vector<char> buffer(size_t { 1 } << 16);
    for (;;) {
        const ssize_t got = ::read(input.get(), buffer.data(), buffer.size());
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            cannotOpen(source, errno);
        }
        if (!writeAll(output.get(), buffer.data(), static_cast<size_t>(got)))
            cannotCreate(destination, errno);
    }
    if (const int error = output.close())
        cannotCreate(destination, error);
    if (::rename(temporary.path().c_str(), to.c_str()) != 0)
        cannotCreate(destination, errno);
    temporary.keep();
}

void createDirectory(std::string_view path)
{
    if (path.empty())
        raise("Unable to create directory");
    const fs::path folder = nativePath(path);
    if (crossesPlantedLink(folder, LastComponent::Followed))
        return;
    std::error_code ignored;
    fs::create_directories(folder, ignored);
}

void removeDirectory(std::string_view path)
{
    if (path.empty())
        return;
    const fs::path folder = nativePath(path);
    if (!crossesPlantedLink(folder, LastComponent::NotFollowed))
        ::rmdir(folder.c_str());
}

void renameFile(std::string_view from, std::string_view to)
{
    const fs::path source = nativePath(from);
    const fs::path target = nativePath(to);
    if (crossesPlantedLink(source, LastComponent::NotFollowed) || crossesPlantedLink(target, LastComponent::NotFollowed))
        return;
    // A rename never replaces a file that is already there.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0 || errno != EINVAL)
        return;
    // File systems without the no-replace flag: test first.
    std::error_code error;
    if (!fs::exists(fs::symlink_status(target, error)))
        ::rename(source.c_str(), target.c_str());
}

void deleteFile(std::string_view path)
{
    const fs::path file = nativePath(path);
    if (!crossesPlantedLink(file, LastComponent::NotFollowed))
        ::unlink(file.c_str());
}

}

/*
 * Writes files meant for the current user alone, among them the scratch menu file, and on POSIX
 * systems reads such files back. openForWriting opens the path, examines what it got, and empties
 * it only once it is accepted; writeAndClose then takes over the descriptor, writes the bytes and
 * closes it. The checks run on the open file rather than on its path, so they hold for the very
 * file that is written even if the path is replaced meanwhile. Failures are raised with the path
 * in the message.
 */
#include "package/ScratchFile.h"

#include "package/NativeFile.h"
#include "package/TempDirs.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <system_error>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace autorun {

namespace {

constexpr std::string_view ScratchFileName = "tovik_menu.$$$";

#ifdef _WIN32

using Descriptor = int;

// The Windows form of the same rule: a reparse point (a symbolic link or junction) planted at
// the path is opened as itself, never followed, and refused; so is a file with other links.
Descriptor openForWriting(const std::string& nativePath)
{
    const std::wstring wide = filesystemPath(nativePath).wstring();
    // OPEN_ALWAYS creates a missing file but keeps the content of an existing one, so a file that
    // is then refused has lost nothing. Others may read the file while it is open, but not open it
    // for writing.
    const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        raiseFileError(CannotCreateFile, nativePath, std::system_category().message(static_cast<int>(GetLastError())));
    BY_HANDLE_FILE_INFORMATION information {};
    // The failed query is tested first, because the fields after it are only filled in when the
    // query succeeds.
    const char* refusal = !GetFileInformationByHandle(handle, &information) ? "The file cannot be examined"
        : (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)     ? "The path is a symbolic link"
        : (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)         ? "The path is not a regular file"
        : information.nNumberOfLinks > 1                                    ? "The file has more than one link"
                                                                            : nullptr;
    // A newly opened handle stands at position 0, so setting the end there empties the file. A
    // refusal skips this call.
    if (refusal || !SetEndOfFile(handle)) {
        CloseHandle(handle);
        raiseFileError(CannotCreateFile, nativePath, refusal ? refusal : "The file cannot be emptied");
    }
    // On success the descriptor owns the handle, and closing the descriptor closes both; on
    // failure the handle is still ours to close. Binary mode keeps line feeds from being written
    // as CR LF.
    const Descriptor fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        raiseFileError(CannotCreateFile, nativePath, errno);
    }
    return fd;
}

long writeSome(Descriptor fd, const char* data, size_t size)
{
    // _write takes a 32-bit count and returns an int, so one call is given at most 1 GiB;
    // writeAndClose loops over the rest.
    return _write(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}

int closeDescriptor(Descriptor fd)
{
    return _close(fd);
}

#else

using Descriptor = int;

// `name` inside the folder `folder` (AT_FDCWD: a path of its own); `nativePath` names it in
// the messages.
Descriptor openForWriting(int folder, const char* name, const std::string& nativePath)
{
    // O_NONBLOCK keeps a FIFO planted at the path from blocking the open; O_TRUNC waits until
    // the file is known to be a plain one.
    const Descriptor fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        // O_NOFOLLOW makes the open fail with ELOOP when the last part of the path is a symbolic
        // link.
        if (errno == ELOOP)
            raiseFileError(CannotCreateFile, nativePath, "The path is a symbolic link");
        raiseFileError(CannotCreateFile, nativePath, errno);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        raiseFileError(CannotCreateFile, nativePath, error);
    }
    // A file that someone else owns could be rewritten by them between our write and the
    // read-back that follows it, handing the player a menu of their making.
    const char* refusal = !S_ISREG(status.st_mode) ? "The path is not a regular file"
        : status.st_nlink > 1                      ? "The file has more than one link"
        : status.st_uid != ::geteuid()             ? "The file belongs to another user"
                                                   : nullptr;
    if (refusal) {
        ::close(fd);
        raiseFileError(CannotCreateFile, nativePath, refusal);
    }
    // The mode given to openat applies only to a file it creates, so an existing one may still be
    // open to others. The mask includes the set-ID and sticky bits, which must be clear too.
    const bool privateMode = (status.st_mode & 07777) == 0600;
    // Clearing the flags ends the non-blocking mode, needed only for the open. The permissions are
    // narrowed before the file is emptied, and so before any new content is in it.
    if (::fcntl(fd, F_SETFL, 0) != 0 || (!privateMode && ::fchmod(fd, 0600) != 0) || ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        raiseFileError(CannotCreateFile, nativePath, error);
    }
    return fd;
}

Descriptor openForWriting(const std::string& nativePath)
{
    return openForWriting(AT_FDCWD, nativePath.c_str(), nativePath);
}

long writeSome(Descriptor fd, const char* data, size_t size)
{
    return static_cast<long>(::write(fd, data, size));
}

int closeDescriptor(Descriptor fd)
{
    return ::close(fd);
}

#endif

}

// The name is appended as it is, so the folder must already end with a separator.
std::string scratchFilePathIn(std::string_view nativeTempDirectory)
{
    std::string path(nativeTempDirectory);
    path.append(ScratchFileName);
    return path;
}

std::string ScratchFilePath()
{
    return scratchFilePathIn(nativeTempDir());
}

namespace {

// Takes ownership of `fd` and closes it on each way out, including before raising. A failure
// part-way leaves the file in place with the bytes written so far.
void writeAndClose(Descriptor fd, const std::string& nativePath, std::string_view bytes)
{
    while (!bytes.empty()) {
        const long written = writeSome(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes written for a non-empty request is treated as an I/O error; carrying on would
        // risk an endless loop.
        if (written <= 0) {
            const int error = written < 0 ? errno : EIO;
            closeDescriptor(fd);
            raiseFileError(CannotCreateFile, nativePath, error);
        }
        // A write may take fewer bytes than asked, so the next round goes on from there.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    // Some file systems report a failed write only at close, so its result counts as part of the
    // writing.
    if (closeDescriptor(fd) != 0)
        raiseFileError(CannotCreateFile, nativePath, errno);
}

}

void writePrivateFile(const std::string& nativePath, std::string_view bytes)
{
    writeAndClose(openForWriting(nativePath), nativePath, bytes);
}

#ifndef _WIN32

void writePrivateFileAt(int folder, std::string_view name, const std::string& nativePath, std::string_view bytes)
{
    // The copy gives the name the terminating zero that openat needs, and it lives until the whole
    // call is done. `folder` stays open and belongs to the caller.
    writeAndClose(openForWriting(folder, std::string(name).c_str(), nativePath), nativePath, bytes);
}

std::string readPrivateFileAt(int folder, std::string_view name, const std::string& nativePath)
{
    // O_NONBLOCK lets the open of a FIFO return at once instead of waiting for a writer; the type
    // check below then refuses it.
    const int fd = ::openat(folder, std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        raiseFileError(CannotOpenFile, nativePath, errno);
    struct stat status {};
    const int error = ::fstat(fd, &status) != 0 ? errno : 0;
    if (error != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        if (error != 0)
            raiseFileError(CannotOpenFile, nativePath, error);
        raiseFileError(CannotOpenFile, nativePath, std::string(NotRegularFile));
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        // One read may return less than a full chunk before the end, so only a count of 0 ends the
        // loop.
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const int readError = errno;
            ::close(fd);
            raiseFileError(CannotOpenFile, nativePath, readError);
        }
        if (count == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(count));
    }
    ::close(fd);
    return bytes;
}

#endif

void WriteScratchFile(std::string_view bytes)
{
    // Content left from an earlier run is replaced, as the file is emptied before writing.
    writePrivateFile(ScratchFilePath(), bytes);
}

}

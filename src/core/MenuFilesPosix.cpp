/*
 * Does the file-system work behind menu files with POSIX calls: it classifies and compares paths,
 * reads and writes files, and replaces a destination through a temporary copy. Reading and direct
 * writing go through openRegular, which yields a descriptor only for a regular file. A
 * FileReplacement creates its copy in the destination's folder, takes the writes and renames the
 * copy into place on commit; destroyed without a successful commit, it deletes the copy. The lock
 * it takes on the copy is what sweepStaleCopies tests before deleting one. Failed reads and writes
 * are raised with the shown path; removals and moves return false.
 */
#ifndef _WIN32

#include "core/MenuFiles.h"

#include "core/Cp1251.h"
#include "core/MenuFileChecks.h"
#include "core/NativePath.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <ctime>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace autorun {

namespace fs = std::filesystem;

namespace {

// The status comes from stat, which follows links, so a link is classed by its target. FIFOs,
// sockets and devices end up as Other.
PathKind kindOf(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return PathKind::File;
    if (S_ISDIR(status.st_mode))
        return PathKind::Folder;
    return PathKind::Other;
}

// Opens without waiting on a FIFO planted in the meantime, makes sure a regular file was
// opened, then lets reads and writes block as usual.
int openRegular(const std::string& nativePath, int flags, mode_t mode, std::string_view shownPath,
    void (*raiseError)(std::string_view, std::string_view))
{
    const int fd = ::open(nativePath.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    // raiseError has to leave by throwing: nothing returns after it, and the steps below would go
    // on with a descriptor of -1.
    if (fd < 0)
        raiseError(shownPath, systemReason(errno));
    struct stat status {};
    std::string refusal;
    if (::fstat(fd, &status) != 0)
        refusal = systemReason(errno);
    else if (!S_ISREG(status.st_mode))
        refusal = NotRegularFile;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refusal = systemReason(errno);
    // The reason is already text here, so close cannot overwrite the errno it came from.
    if (!refusal.empty()) {
        ::close(fd);
        raiseError(shownPath, refusal);
    }
    return fd;
}

// 0, or the errno value of the failed write.
int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write may take only part of the bytes: if 6 of 10 are taken, the next round offers the
        // remaining 4.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

}

PathKind pathKind(const std::string& nativePath)
{
    struct stat status {};
    // Every stat failure counts as Nothing, so a dangling link or an unsearchable folder looks
    // like a missing path.
    if (nativePath.empty() || ::stat(nativePath.c_str(), &status) != 0)
        return PathKind::Nothing;
    return kindOf(status);
}

namespace {

// Two names, one differing from the other in letter case only, found in one folder of a file
// system that ignores case: the folder lists one of them, never both. The user-space drivers
// of FAT and exFAT sticks give each spelling a number of its own, so the numbers cannot tell.
bool spellOneEntry(const std::string& a, const std::string& b)
{
    const fs::path first = filesystemPath(a);
    const fs::path second = filesystemPath(b);
    const std::string firstName = nativePathOf(first.filename());
    const std::string secondName = nativePathOf(second.filename());
    // Identical names are left to the inode comparison in isSameFile; "Menu.txt" and "MENU.TXT" go
    // on to the folder check.
    if (firstName == secondName || upperAnsi(fromNativePath(firstName)) != upperAnsi(fromNativePath(secondName)))
        return false;
    const std::string firstFolder = first.has_parent_path() ? nativePathOf(first.parent_path()) : ".";
    const std::string secondFolder = second.has_parent_path() ? nativePathOf(second.parent_path()) : ".";
    struct stat folderOfFirst {};
    struct stat folderOfSecond {};
    // Folders are compared by device and inode, so "menus/a" and "./menus/A" still count as being
    // in one folder.
    if (::stat(firstFolder.c_str(), &folderOfFirst) != 0 || ::stat(secondFolder.c_str(), &folderOfSecond) != 0
        || folderOfFirst.st_dev != folderOfSecond.st_dev || folderOfFirst.st_ino != folderOfSecond.st_ino)
        return false;
    DIR* listing = ::opendir(firstFolder.c_str());
    if (!listing)
        return false;
    int listed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (firstName == entry->d_name || secondName == entry->d_name)
            ++listed;
    }
    ::closedir(listing);
    // The count is 2 where both spellings are separate files and 1 where one entry answers to
    // both. 0, when the entry is listed in a third spelling, also gives false.
    return listed == 1;
}

}

bool isSameFile(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0 || first.st_dev != second.st_dev)
        return false;
    // Hard links to one file share the inode number and count as the same file; the folder is
    // listed only when the numbers differ.
    return first.st_ino == second.st_ino || spellOneEntry(a, b);
}

FileReader::FileReader(const std::string& nativePath, std::string_view shownPath)
    : m_shownPath(shownPath)
{
    // Looked at before it is opened: opening a device may already act on it.
    if (const std::string refusal = refusalOf(nativePath, NotRegularFile); !refusal.empty())
        raiseCannotOpen(shownPath, refusal);
    // If this throws, the destructor does not run, but openRegular has already closed its
    // descriptor.
    m_descriptor = openRegular(nativePath, O_RDONLY, 0, shownPath, raiseCannotOpen);
    struct stat status {};
    ::fstat(m_descriptor, &status);
    // Taken from the open descriptor, so it belongs to the file being read even if the path is
    // renamed. It is not updated when the file grows or shrinks later.
    m_size = static_cast<uint64_t>(status.st_size);
}

FileReader::~FileReader()
{
    ::close(m_descriptor);
}

// May return fewer bytes than asked for, and 0 at the end of the file; only a call interrupted by
// a signal is repeated.
size_t FileReader::read(char* into, size_t size)
{
    for (;;) {
        const ssize_t count = ::read(m_descriptor, into, size);
        if (count >= 0)
            return static_cast<size_t>(count);
        if (errno != EINTR)
            raiseCannotOpen(m_shownPath, systemReason(errno));
    }
}

void writeWholeFile(const std::string& nativePath, std::string_view bytes, std::string_view shownPath)
{
    // Has to come before the open, because O_TRUNC empties an existing file at once.
    refuseAsDestination(nativePath, shownPath);
    const int fd = openRegular(nativePath, O_WRONLY | O_CREAT | O_TRUNC, 0666, shownPath, raiseCannotCreate);
    const int writeError = writeAll(fd, bytes);
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (writeError != 0 || closeError != 0)
        raiseCannotCreate(shownPath, systemReason(writeError != 0 ? writeError : closeError));
}

FileReplacement::FileReplacement(const std::string& nativeDestination, std::string_view shownPath)
    : m_shownPath(shownPath)
    , m_destination(resolvedDestination(nativeDestination))
{
    refuseAsDestination(m_destination, shownPath);
    struct stat status {};
    // The mask drops the file type and keeps the permission, set-id and sticky bits: 0100640 gives
    // 0640. A new file asks for 0666, which a umask of 022 narrows to 0644.
    const mode_t mode = ::stat(m_destination.c_str(), &status) == 0 ? status.st_mode & 07777 : 0666;
    // The copy goes beside the destination because rename cannot cross file systems.
    const fs::path folder = fs::path(m_destination).parent_path();
    sweepStaleCopies(folder.empty() ? std::string(".") : folder.string());
    // O_EXCL makes a taken name fail with EEXIST, and only that is worth another name; other
    // errors end the loop at once.
    for (int attempt = 0; attempt < 16 && m_descriptor < 0; ++attempt) {
        const std::string candidate = (folder / temporaryFileName()).string();
        m_descriptor = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (m_descriptor >= 0)
            m_temporary = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (m_descriptor < 0)
        raiseCannotCreate(shownPath, systemReason(errno));
    // Held while it is written: a later copy into the folder tells it from one a killed
    // player left.
    ::flock(m_descriptor, LOCK_EX | LOCK_NB);
    // The mode given to open is narrowed by the umask; the destination's own is kept whole.
    if (mode != 0666)
        ::fchmod(m_descriptor, mode);
}

FileReplacement::~FileReplacement()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    // Covers both an abandoned replacement and a commit that failed at the close or the rename.
    if (!m_committed && !m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

void FileReplacement::write(std::string_view bytes)
{
    if (const int error = writeAll(m_descriptor, bytes))
        raiseCannotCreate(m_shownPath, systemReason(error));
}

void FileReplacement::commit()
{
    // A delayed write may report its failure only here.
    const int closed = ::close(m_descriptor);
    // Cleared before the result is looked at, so the destructor cannot close the same number again
    // after a failure. The lock went with the descriptor; until the rename, only the copy's recent
    // modification time keeps a sweep away.
    m_descriptor = -1;
    if (closed != 0)
        raiseCannotCreate(m_shownPath, systemReason(errno));
    // The rename swaps the name in one step: others find either the old file or the complete new
    // one.
    if (::rename(m_temporary.c_str(), m_destination.c_str()) != 0)
        raiseCannotCreate(m_shownPath, systemReason(errno));
    m_committed = true;
}

void sweepStaleCopies(const std::string& nativeFolder)
{
    const int folder = ::open(nativeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    // closedir closes the descriptor it was given, so the listing gets a duplicate and folder
    // stays usable for the calls relative to it.
    DIR* listing = ::fdopendir(::dup(folder));
    const time_t now = ::time(nullptr);
    while (const dirent* entry = listing ? ::readdir(listing) : nullptr) {
        if (!isCopyName(entry->d_name))
            continue;
        struct stat seen {};
        // Only a regular file of this user, with no other hard link and untouched for at least
        // StaleCopySeconds, is considered.
        if (::fstatat(folder, entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(seen.st_mode)
            || seen.st_uid != ::geteuid() || seen.st_nlink != 1 || now - seen.st_mtime < StaleCopySeconds)
            continue;
        const int copy = ::openat(folder, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (copy < 0)
            continue;
        // opened proves that the descriptor is the file examined above; still proves, once the
        // lock is held, that the name has not passed to another file and that its age still
        // qualifies.
        struct stat opened {};
        struct stat still {};
        // Deleted while locked by us, and only while the name is still that file.
        if (::fstat(copy, &opened) == 0 && opened.st_ino == seen.st_ino && opened.st_dev == seen.st_dev
            && ::flock(copy, LOCK_EX | LOCK_NB) == 0 && ::fstatat(folder, entry->d_name, &still, AT_SYMLINK_NOFOLLOW) == 0
            && still.st_ino == seen.st_ino && now - still.st_mtime >= StaleCopySeconds)
            ::unlinkat(folder, entry->d_name, 0);
        ::close(copy);
    }
    if (listing)
        ::closedir(listing);
    ::close(folder);
}

// Removes a link itself, not its target.
bool removeFile(const std::string& nativePath)
{
    return ::unlink(nativePath.c_str()) == 0;
}

bool removeEmptyFolder(const std::string& nativePath)
{
    return ::rmdir(nativePath.c_str()) == 0;
}

bool moveWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Other errors are final, among them EEXIST for a name already taken.
    if (errno != EINVAL)
        return false;
    // File systems without the no-replace flag: look first.
    struct stat status {};
    // lstat does not follow links, so even a dangling link at the new name counts as taken.
    return ::lstat(to.c_str(), &status) != 0 && ::rename(from.c_str(), to.c_str()) == 0;
}

}

#endif

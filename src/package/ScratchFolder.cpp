#include "package/ScratchFolder.h"

#include "core/NativePath.h"
#include "package/NativeFile.h"
#include "package/ScratchFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <random>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace autorun {

namespace {

constexpr std::string_view FolderPrefix = "autorun-player.";
constexpr const char* ScratchName = "tovik_menu.$$$";
constexpr const char* LockName = "player.lock";
// A folder without a lock is taken for stale only after this long without a change.
constexpr std::time_t UnlockedFolderAge = 24 * 60 * 60;

bool isFolderName(std::string_view name)
{
    return name.size() > FolderPrefix.size() && name.starts_with(FolderPrefix);
}

// The temp directory as an absolute path: the current directory moves while the menu runs.
std::string absoluteBase(std::string_view nativeTempDirectory)
{
    std::string base(nativeTempDirectory);
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(filesystemPath(base.empty() ? "." : base), error);
    if (error)
        return base;
    const std::u8string text = (absolute / "").lexically_normal().u8string();
    return std::string(text.begin(), text.end());
}

#ifndef _WIN32

// The folder to remove at exit and on an ending signal, kept where a signal handler can
// read it: descriptors and the folder's own name, armed last. The process that armed it is
// kept too: a child forked from the player (a picture's decoder) must never remove it.
struct ArmedFolder {
    int folder;
    int parent;
    dev_t device;
    ino_t inode;
    pid_t owner;
    char leaf[256];
};
ArmedFolder armedFolder;
volatile std::sig_atomic_t armed = 0;
const ScratchFolder* armedOwner = nullptr;

// Async-signal-safe: unlinkat and fstatat only. The folder leaves its parent only while the
// name there is still this folder.
void removeThrough(int folder, int parent, const char* leaf, dev_t device, ino_t inode)
{
    ::unlinkat(folder, ScratchName, 0);
    ::unlinkat(folder, LockName, 0);
    struct stat there {};
    if (::fstatat(parent, leaf, &there, AT_SYMLINK_NOFOLLOW) == 0 && there.st_dev == device && there.st_ino == inode)
        ::unlinkat(parent, leaf, AT_REMOVEDIR);
}

void removeArmedFolder()
{
    if (!armed || armedFolder.owner != ::getpid())
        return;
    armed = 0;
    removeThrough(armedFolder.folder, armedFolder.parent, armedFolder.leaf, armedFolder.device, armedFolder.inode);
}

extern "C" void removeAtExit() { removeArmedFolder(); }

// Every signal whose default action ends the process. SIGKILL and SIGSTOP cannot be caught;
// what they leave behind, the next player's sweep removes.
const int EndingSignals[] = {
    SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE, SIGALRM,
    SIGTERM,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
    SIGSYS,
};

template<typename Each>
void forEachEndingSignal(Each each)
{
    for (const int signalNumber : EndingSignals)
        each(signalNumber);
#ifdef SIGRTMIN
    // The real-time signals end the process too; the C library keeps the few below SIGRTMIN.
    for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber)
        each(signalNumber);
#endif
}

// Removes the folder, then lets the signal end the process as it would have (a crash still
// dumps its core: the fault comes again under the default action).
extern "C" void onEndingSignal(int signalNumber)
{
    const int savedErrno = errno;
    removeArmedFolder();
    errno = savedErrno;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signalNumber, &standard, nullptr);
    ::raise(signalNumber);
}

// Only where the signal would simply end the process: an ignored signal (nohup) stays
// ignored, and a handler of someone else's (or ours, from an earlier folder) stays.
void installSignalHandlers()
{
    sigset_t all;
    sigemptyset(&all);
    forEachEndingSignal([&](int signalNumber) { sigaddset(&all, signalNumber); });
    forEachEndingSignal([&](int signalNumber) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL
            || (current.sa_flags & SA_SIGINFO))
            return;
        struct sigaction handler {};
        handler.sa_handler = onEndingSignal;
        handler.sa_mask = all;
        // A signal already being handled that comes again (a fault inside the handler) takes
        // its default action at once.
        handler.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &handler, nullptr);
    });
}

// The ending signals that a program sends stay blocked while the folder is made and armed,
// so that no signal comes between the two and leaves the folder behind.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int signalNumber : { SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU })
            sigaddset(&set, signalNumber);
        ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
    }
    ~EndingSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

private:
    sigset_t m_previous;
};

std::string leafOf(const std::string& folder)
{
    return folder.substr(folder.find_last_of('/') + 1);
}

void arm(const ScratchFolder& owner, int folder, int parent)
{
    // A program that leaves by quick_exit() (skipping the libraries' exit work) still
    // removes it.
    static const bool exitHookInstalled = std::atexit(removeAtExit) == 0 && std::at_quick_exit(removeAtExit) == 0;
    (void)exitHookInstalled;
    installSignalHandlers();
    const std::string leaf = leafOf(owner.folderPath());
    struct stat status {};
    if (leaf.size() >= sizeof(ArmedFolder::leaf) || ::fstat(folder, &status) != 0)
        return;
    armed = 0;
    armedFolder.folder = folder;
    armedFolder.parent = parent;
    armedFolder.device = status.st_dev;
    armedFolder.inode = status.st_ino;
    armedFolder.owner = ::getpid();
    std::memcpy(armedFolder.leaf, leaf.c_str(), leaf.size() + 1);
    armedOwner = &owner;
    armed = 1;
}

void disarm(const ScratchFolder& owner)
{
    if (armedOwner != &owner)
        return;
    armed = 0;
    armedOwner = nullptr;
}

// A name nobody can guess beforehand.
std::string randomLeaf()
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::string leaf(FolderPrefix);
    for (int i = 0; i < 10; ++i)
        leaf += letters[seed() % (sizeof letters - 1)];
    return leaf;
}

// A folder readable, writable and searchable by its owner only, made in the temp directory
// open as `parent`; an existing entry of that name is never taken over. The folder is opened
// at once and checked: in a temp directory whose sticky bit is missing another user may have
// renamed it away and put his own there, which is then refused. `folder` is left open and
// locked, and the folder marked as locked.
std::string makeFolder(const std::string& base, int parent, int& folder, int& error)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string leaf = randomLeaf();
        if (::mkdirat(parent, leaf.c_str(), 0700) != 0) {
            error = errno;
            if (error == EEXIST)
                continue;
            return {};
        }
        folder = ::openat(parent, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat status {};
        error = folder < 0 ? errno : ::fstat(folder, &status) != 0 ? errno : status.st_uid != ::geteuid() ? EACCES : 0;
        // The umask may have narrowed the owner's own rights; no one else gets any.
        if (error == 0 && (status.st_mode & 07777) != 0700 && ::fchmod(folder, 0700) != 0)
            error = errno;
        // A sweeping player may hold the lock for a moment while it looks at the new folder.
        if (error == 0 && ::flock(folder, LOCK_EX) != 0)
            error = errno;
        if (error == 0) {
            // The lock's mark: a folder that has it and whose lock is free was left behind.
            const int mark = ::openat(folder, LockName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (mark >= 0) {
                const std::string pid = std::to_string(::getpid()) + "\n";
                [[maybe_unused]] const ssize_t written = ::write(mark, pid.data(), pid.size());
                ::close(mark);
                return base + leaf;
            }
            error = errno;
            ::unlinkat(parent, leaf.c_str(), AT_REMOVEDIR);
        }
        // What sits at the name now, when not ours, is left to its owner.
        if (folder >= 0)
            ::close(folder);
        folder = -1;
    }
    return {};
}

bool isUnlockedStale(int folder, const struct stat& status)
{
    if (::flock(folder, LOCK_EX | LOCK_NB) != 0)
        return false;
    struct stat mark {};
    if (::fstatat(folder, LockName, &mark, AT_SYMLINK_NOFOLLOW) == 0)
        return S_ISREG(mark.st_mode);
    return std::time(nullptr) - status.st_mtime > UnlockedFolderAge;
}

#else

constexpr std::time_t UnlockedFolderAgeSeconds = UnlockedFolderAge;

std::wstring wide(const std::string& nativePath)
{
    return filesystemPath(nativePath).wstring();
}

void arm(const ScratchFolder&, int, int) {}
void disarm(const ScratchFolder&) {}

// The lock file, held open with no share of deletion: no one can delete it while the player
// lives, and it can be deleted once the player is gone, however it ended.
HANDLE takeLock(const std::string& folder)
{
    const HANDLE lock = CreateFileW(wide(folder + "\\" + LockName).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (lock == INVALID_HANDLE_VALUE)
        return nullptr;
    const std::string pid = std::to_string(GetCurrentProcessId()) + "\r\n";
    DWORD written = 0;
    WriteFile(lock, pid.data(), static_cast<DWORD>(pid.size()), &written, nullptr);
    return lock;
}

// The temp folder a Windows user is given is the user's own; a fresh name per player keeps
// two players of that user apart.
std::string makeFolder(const std::string& base, void*& lock, int& error)
{
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = base + std::string(FolderPrefix) + std::to_string(seed() % 1000000000u);
        std::error_code failure;
        if (std::filesystem::create_directory(filesystemPath(name), failure)) {
            lock = takeLock(name);
            if (lock)
                return name;
            error = static_cast<int>(GetLastError()) == ERROR_ACCESS_DENIED ? EACCES : EIO;
            RemoveDirectoryW(wide(name).c_str());
            return {};
        }
        if (failure) {
            error = failure.value();
            return {};
        }
    }
    error = EEXIST;
    return {};
}

std::time_t secondsSince(const FILETIME& time)
{
    FILETIME now {};
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    const unsigned long long later = ticks(now);
    const unsigned long long earlier = ticks(time);
    return later > earlier ? static_cast<std::time_t>((later - earlier) / 10000000ull) : 0;
}

#endif

}

ScratchFolder::ScratchFolder(std::string_view nativeTempDirectory)
{
    const std::string base = absoluteBase(nativeTempDirectory);
    sweepStaleScratchFolders(base);
    int error = 0;
    {
#ifndef _WIN32
        const EndingSignalsBlocked blocked;
        m_parentDescriptor = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_parentDescriptor < 0)
            error = errno;
        else
            m_folder = makeFolder(base, m_parentDescriptor, m_folderDescriptor, error);
#else
        m_folder = makeFolder(base, m_lock, error);
#endif
        if (!m_folder.empty()) {
            m_file = scratchFilePathIn(m_folder + nativeSeparator());
            arm(*this, m_folderDescriptor, m_parentDescriptor);
        }
    }
    if (m_folder.empty()) {
#ifndef _WIN32
        if (m_parentDescriptor >= 0)
            ::close(m_parentDescriptor);
        m_parentDescriptor = -1;
#endif
        m_file = scratchFilePathIn(nativeTempDirectory);
        m_failure = systemReason(error);
    }
}

ScratchFolder::~ScratchFolder() { remove(); }

void ScratchFolder::raiseIfNotMade() const
{
    if (!isMade())
        raiseFileError(CannotCreateFile, m_file, m_failure);
}

void ScratchFolder::writeFile(std::string_view bytes) const
{
    raiseIfNotMade();
#ifndef _WIN32
    writePrivateFileAt(m_folderDescriptor, ScratchName, m_file, bytes);
#else
    writePrivateFile(m_file, bytes);
#endif
}

bool ScratchFolder::holdsFile() const
{
    if (!isMade())
        return false;
#ifndef _WIN32
    struct stat status {};
    return ::fstatat(m_folderDescriptor, ScratchName, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(status.st_mode);
#else
    return isExistingFile(m_file);
#endif
}

std::string ScratchFolder::readFile() const
{
    if (!isMade())
        raiseFileError(CannotOpenFile, m_file, m_failure);
#ifndef _WIN32
    return readPrivateFileAt(m_folderDescriptor, ScratchName, m_file);
#else
    return readNativeFile(m_file);
#endif
}

void ScratchFolder::remove()
{
    if (!isMade())
        return;
    disarm(*this);
#ifndef _WIN32
    struct stat status {};
    if (::fstat(m_folderDescriptor, &status) == 0)
        removeThrough(m_folderDescriptor, m_parentDescriptor, leafOf(m_folder).c_str(), status.st_dev, status.st_ino);
    ::close(m_folderDescriptor);
    ::close(m_parentDescriptor);
    m_folderDescriptor = -1;
    m_parentDescriptor = -1;
#else
    CloseHandle(static_cast<HANDLE>(m_lock));
    m_lock = nullptr;
    DeleteFileW(wide(m_file).c_str());
    DeleteFileW(wide(m_folder + "\\" + LockName).c_str());
    RemoveDirectoryW(wide(m_folder).c_str());
#endif
    m_folder.clear();
}

#ifndef _WIN32

void sweepStaleScratchFolders(std::string_view nativeTempDirectory)
{
    const std::string base = absoluteBase(nativeTempDirectory);
    const int parent = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return;
    DIR* listing = ::fdopendir(::dup(parent));
    if (!listing) {
        ::close(parent);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!isFolderName(name))
            continue;
        const std::string leaf(name);
        struct stat seen {};
        if (::fstatat(parent, leaf.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(seen.st_mode)
            || seen.st_uid != ::geteuid())
            continue;
        const int folder = ::openat(parent, leaf.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0)
            continue;
        struct stat opened {};
        if (::fstat(folder, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino
            && opened.st_uid == ::geteuid() && isUnlockedStale(folder, opened))
            removeThrough(folder, parent, leaf.c_str(), opened.st_dev, opened.st_ino);
        // Closing lets the lock go; the folder, if still there, holds something else.
        ::close(folder);
    }
    ::closedir(listing);
    ::close(parent);
}

#else

void sweepStaleScratchFolders(std::string_view nativeTempDirectory)
{
    const std::string base = absoluteBase(nativeTempDirectory);
    WIN32_FIND_DATAW found {};
    const HANDLE search = FindFirstFileW(wide(base + std::string(FolderPrefix) + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const std::string folder = nativePathOf(filesystemPath(base) / std::filesystem::path(found.cFileName));
        if (!isFolderName(nativePathOf(std::filesystem::path(found.cFileName))))
            continue;
        const std::wstring lock = wide(folder + "\\" + LockName);
        const bool locked = GetFileAttributesW(lock.c_str()) != INVALID_FILE_ATTRIBUTES;
        // A lock file that can be deleted is held by no player.
        const bool stale = locked ? DeleteFileW(lock.c_str()) : secondsSince(found.ftLastWriteTime) > UnlockedFolderAgeSeconds;
        if (!stale)
            continue;
        DeleteFileW(wide(folder + "\\" + ScratchName).c_str());
        RemoveDirectoryW(wide(folder).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

#endif

}

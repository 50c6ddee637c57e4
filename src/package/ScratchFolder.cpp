#include "package/ScratchFolder.h"

#include "core/NativePath.h"
#include "package/NativeFile.h"
#include "package/ScratchFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <random>
#else
#include <unistd.h>
#endif

namespace autorun {

namespace {

constexpr std::string_view FolderPrefix = "autorun-player.";

#ifndef _WIN32

// The folder to remove at exit and on an ending signal, kept where a signal handler can
// read it: fixed buffers, armed last. A path too long for them is not looked after.
struct ArmedFolder {
    char file[4096];
    char folder[4096];
};
ArmedFolder armedPaths;
volatile std::sig_atomic_t armed = 0;
const ScratchFolder* armedOwner = nullptr;

// Async-signal-safe: unlink and rmdir only.
void removeArmedFolder()
{
    if (!armed)
        return;
    armed = 0;
    ::unlink(armedPaths.file);
    ::rmdir(armedPaths.folder);
}

extern "C" void removeAtExit() { removeArmedFolder(); }

constexpr int EndingSignals[] = { SIGTERM, SIGINT, SIGHUP };

// Removes the folder, then lets the signal end the process as it would have.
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
    for (const int signalNumber : EndingSignals) {
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL
            || (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction handler {};
        handler.sa_handler = onEndingSignal;
        sigemptyset(&handler.sa_mask);
        for (const int other : EndingSignals)
            sigaddset(&handler.sa_mask, other);
        ::sigaction(signalNumber, &handler, nullptr);
    }
}

// The ending signals stay blocked while the folder is made and armed, so that no signal
// comes between the two and leaves the folder behind.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked()
    {
        sigset_t set;
        sigemptyset(&set);
        for (const int signalNumber : EndingSignals)
            sigaddset(&set, signalNumber);
        ::pthread_sigmask(SIG_BLOCK, &set, &m_previous);
    }
    ~EndingSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
    EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;

private:
    sigset_t m_previous;
};

bool fitsBuffer(const std::string& path) { return path.size() < sizeof(ArmedFolder::file); }

void arm(const ScratchFolder& owner)
{
    // A program that leaves by quick_exit() (skipping the libraries' exit work) still
    // removes it.
    static const bool exitHookInstalled = std::atexit(removeAtExit) == 0 && std::at_quick_exit(removeAtExit) == 0;
    (void)exitHookInstalled;
    installSignalHandlers();
    if (!fitsBuffer(owner.filePath()) || !fitsBuffer(owner.folderPath()))
        return;
    armed = 0;
    std::memcpy(armedPaths.file, owner.filePath().c_str(), owner.filePath().size() + 1);
    std::memcpy(armedPaths.folder, owner.folderPath().c_str(), owner.folderPath().size() + 1);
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

// mkdtemp makes the folder with a name nobody can guess beforehand, readable, writable and
// searchable by its owner only; an existing entry of that name is never taken over.
std::string makeFolder(const std::string& base, int& error)
{
    std::string pattern = base;
    pattern.append(FolderPrefix).append("XXXXXX");
    if (!::mkdtemp(pattern.data())) {
        error = errno;
        return {};
    }
    return pattern;
}

#else

// Windows ends a windowed program through its event loop, which returns from main: the
// destructor is all the cleaning there is to do.
void arm(const ScratchFolder&) {}
void disarm(const ScratchFolder&) {}

// The temp folder a Windows user is given is the user's own; a fresh name per player keeps
// two players of that user apart.
std::string makeFolder(const std::string& base, int& error)
{
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = base + std::string(FolderPrefix) + std::to_string(seed() % 1000000000u);
        std::error_code failure;
        if (std::filesystem::create_directory(filesystemPath(name), failure))
            return name;
        if (failure) {
            error = failure.value();
            return {};
        }
    }
    error = EEXIST;
    return {};
}

#endif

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

}

ScratchFolder::ScratchFolder(std::string_view nativeTempDirectory)
{
    const std::string base = absoluteBase(nativeTempDirectory);
    int error = 0;
    {
#ifndef _WIN32
        const EndingSignalsBlocked blocked;
#endif
        m_folder = makeFolder(base, error);
        if (!m_folder.empty()) {
            m_file = scratchFilePathIn(m_folder + nativeSeparator());
            arm(*this);
        }
    }
    if (m_folder.empty()) {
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

void ScratchFolder::remove()
{
    if (!isMade())
        return;
    disarm(*this);
    std::error_code ignored;
    std::filesystem::remove(filesystemPath(m_file), ignored);
    std::filesystem::remove(filesystemPath(m_folder), ignored);
    m_folder.clear();
}

}

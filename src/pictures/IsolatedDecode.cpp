/*
 * Runs a drawing function in a forked child and brings its image back through a pipe; on Windows
 * the function is simply called. The child limits itself, draws, sends a small header and the raw
 * pixels, and exits. The parent reads both against a single deadline, kills the child if no image
 * came, and waits for it to end. An image counts only if the child also exited with status 0.
 */
#include "pictures/IsolatedDecode.h"

#include "pictures/formats/DecodeBudget.h"

#ifndef _WIN32
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fstream>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace autorun {

#ifdef _WIN32

// The time limit is not applied here; draw runs to its end in this process.
QImage drawIsolated(const std::function<QImage()>& draw, std::chrono::milliseconds)
{
    return draw();
}

#else

namespace {

// What the child sends ahead of the pixels.
struct ImageHeader {
    // Both sides are zero for a null image, which receive turns away before reading pixels.
    int32_t width;
    int32_t height;
};

// Both ends use this format, so width and height alone settle how many bytes follow.
constexpr QImage::Format sentFormat = QImage::Format_ARGB32_Premultiplied;

// The first number in statm is the total size in pages. If it cannot be read the result is 0, and
// runChild then sets no memory limit.
uint64_t ownAddressSpace()
{
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

void limit(int resource, rlim_t soft, rlim_t hard)
{
    const rlimit value { soft, hard };
    ::setrlimit(resource, &value);
}

// A pipe may take fewer bytes than offered, so the rest is offered again.
bool writeAll(int fd, const void* data, size_t size)
{
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, at, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

[[noreturn]] void runChild(int fd, uint64_t addressSpace, const std::function<QImage()>& draw)
{
    // No core dump of a child that a limit stopped or that crashed; a crash ends the child
    // alone, and no handler of the player's acts in it.
    limit(RLIMIT_CORE, 0, 0);
    // The limit covers the whole address space, and the child starts with a copy of the parent's,
    // so the allowance is added to that size.
    if (addressSpace > 0)
        limit(RLIMIT_AS, addressSpace + decodeBudget::helperMemoryBytes, addressSpace + decodeBudget::helperMemoryBytes);
    // The soft limit sends SIGXCPU, which ends the child by its default action; the hard limit
    // kills it a second later.
    limit(RLIMIT_CPU, decodeBudget::helperCpuSeconds, decodeBudget::helperCpuSeconds + 1);
    for (int signal : { SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGXCPU, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT })
        ::signal(signal, SIG_DFL);
    bool sent = false;
    // An exception must not leave here, or the child would unwind into the parent's callers; it
    // exits with status 1 instead.
    try {
        const QImage image = draw().convertToFormat(sentFormat);
        const ImageHeader header { image.width(), image.height() };
        sent = writeAll(fd, &header, sizeof header)
            && (image.isNull() || writeAll(fd, image.constBits(), static_cast<size_t>(image.sizeInBytes())));
    } catch (...) {
    }
    ::_exit(sent ? 0 : 1);
}

// Reads exactly `size` bytes before the deadline.
bool readAll(int fd, void* into, size_t size, std::chrono::steady_clock::time_point deadline)
{
    char* at = static_cast<char*>(into);
    while (size > 0) {
        // Taken anew each round, so data that trickles in cannot stretch the deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waiting { fd, POLLIN, 0 };
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t count = ::read(fd, at, size);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero means the child closed its end before sending everything.
        if (count <= 0)
            return false;
        at += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

QImage receive(int fd, std::chrono::steady_clock::time_point deadline)
{
    ImageHeader header {};
    if (!readAll(fd, &header, sizeof header, deadline))
        return {};
    // Checked before any memory is taken for the pixels.
    if (header.width <= 0 || header.height <= 0
        || !decodeBudget::fits(static_cast<uint64_t>(header.width), static_cast<uint64_t>(header.height)))
        return {};
    QImage image(header.width, header.height, sentFormat);
    if (image.isNull() || !readAll(fd, image.bits(), static_cast<size_t>(image.sizeInBytes()), deadline))
        return {};
    return image;
}

bool endedWell(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A process started with SIGCHLD ignored (some launchers and desktop sessions start
// programs so) has its children reaped by the system the moment they end, and waitpid then
// finds no status: every decode would count as failed. The default disposition keeps the
// status; a handler of someone else's stays, only its no-wait flag goes.
void keepChildStatus()
{
    struct sigaction current {};
    if (::sigaction(SIGCHLD, nullptr, &current) != 0)
        return;
    // sa_handler is meaningful only without SA_SIGINFO, so the flag is tested first.
    const bool ignored = !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN;
    if (!ignored && !(current.sa_flags & SA_NOCLDWAIT))
        return;
    if (ignored) {
        current.sa_handler = SIG_DFL;
        sigemptyset(&current.sa_mask);
    }
    current.sa_flags &= ~SA_NOCLDWAIT;
    ::sigaction(SIGCHLD, &current, nullptr);
}

}

QImage drawIsolated(const std::function<QImage()>& draw, std::chrono::milliseconds wallClock)
{
    keepChildStatus();
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {};
    const uint64_t addressSpace = ownAddressSpace();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        runChild(pipe[1], addressSpace, draw);
    }
    ::close(pipe[1]);
    if (child < 0) {
        ::close(pipe[0]);
        return {};
    }
    // The parent's write end is closed by now, so a child that dies early shows as end of file
    // instead of a wait until the deadline.
    QImage image = receive(pipe[0], std::chrono::steady_clock::now() + wallClock);
    ::close(pipe[0]);
    // endedWell waits without a time limit, so a child still drawing has to be killed first.
    if (image.isNull())
        ::kill(child, SIGKILL);
    const bool ended = endedWell(child);
    return ended ? image : QImage();
}

#endif

}

/*
 * Keeps two atomic flags, whether the event loop has ended and whether sound has been in play,
 * which go from false to true and never back. The application's aboutToQuit signal sets the first.
 * The second decides in endOfProcess() whether main gets its code back or the process leaves at
 * once.
 */
#include "platform/ProgramEnd.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define AUTORUN_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AUTORUN_LEAK_CHECK 1
#endif
#endif

#ifdef AUTORUN_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace autorun::platform {

namespace {

std::atomic<bool> ending { false };
std::atomic<bool> soundInPlay { false };

}

bool isProgramEnding()
{
    return ending.load(std::memory_order_acquire);
}

void watchForProgramEnd()
{
    static bool watching = false;
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application `watching` stays false, so a later call can still connect.
    if (watching || !application)
        return;
    watching = true;
    QObject::connect(application, &QCoreApplication::aboutToQuit, [] { ending.store(true, std::memory_order_release); });
}

void leaveToProcessEnd(const void* object)
{
    // Never destroyed, so calls during static destruction still work.
    static std::mutex& mutex = *new std::mutex;
    static std::vector<const void*>& left = *new std::vector<const void*>;
    const std::lock_guard lock(mutex);
    left.push_back(object);
}

void noteSoundInPlay()
{
    soundInPlay.store(true, std::memory_order_release);
}

int endOfProcess(int exitCode)
{
    if (!soundInPlay.load(std::memory_order_acquire))
        return exitCode;
    // quick_exit() destroys no static objects; C++ streams go first, as they may write into C's
    // buffers.
    std::cout.flush();
    std::cerr.flush();
    std::clog.flush();
    std::fflush(nullptr);
#ifdef AUTORUN_LEAK_CHECK
    // What the sound libraries still hold is reachable from their own globals and threads,
    // as it would be at exit.
    __lsan_do_leak_check();
#endif
    std::quick_exit(exitCode);
}

}

#pragma once

#include <windows.h>

namespace autorun::win32 {

// Loads, on a thread of its own, the system libraries that a menu's start needs after its
// package is read: the picture codecs with their PNG decoder (a COM apartment of the
// thread's own makes and drops one) and winmm's drivers (their first device count loads
// the audio stack), while the main thread makes the window and reads the package. Nothing of
// the model is touched there; the libraries' own first use on the main thread then finds
// them loaded, or waits inside the library for the load under way. Joined when it goes.
class SystemWarmUp {
public:
    SystemWarmUp();
    ~SystemWarmUp();
    SystemWarmUp(const SystemWarmUp&) = delete;
    SystemWarmUp& operator=(const SystemWarmUp&) = delete;

private:
    HANDLE m_thread;
};

}

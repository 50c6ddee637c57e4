#include "win32/SystemWarmUp.h"

#include <mmsystem.h>

namespace autorun::win32 {

namespace {

DWORD WINAPI warmUp(void*)
{
    // Kept loaded for the process's life: the main thread's WIC factory comes from it.
    LoadLibraryW(L"windowscodecs.dll");
    midiOutGetNumDevs();
    waveOutGetNumDevs();
    return 0;
}

}

SystemWarmUp::SystemWarmUp()
    : m_thread(CreateThread(nullptr, 0, warmUp, nullptr, 0, nullptr))
{
}

SystemWarmUp::~SystemWarmUp()
{
    // A start that failed early waits the few milliseconds the loads have left.
    if (m_thread) {
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
}

}

/*
 * Runs the calling thread's message loop until a condition holds or time runs out.
 */
#include "Win32Events.h"

namespace autorun::test {

bool deliverUntil(const std::function<bool()>& done, DWORD boundMilliseconds)
{
    const ULONGLONG end = GetTickCount64() + boundMilliseconds;
    while (!done()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return false;
        // Sleeps until input arrives or the remaining time ends; the condition is tested again
        // after the queue is emptied.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return true;
}

}

#pragma once

#include "toolkit/TimerPeer.h"

#include <windows.h>

#include <cstdint>
#include <functional>

namespace autorun::win32 {

// A countdown on the system's timer of the toolkit's message window; the timer's id is the
// object's address, so the window finds the countdown that fired.
class Win32Timer final : public TimerPeer {
public:
    Win32Timer(HWND messages, std::function<void()> onTimeout);
    ~Win32Timer() override;
    Win32Timer(const Win32Timer&) = delete;
    Win32Timer& operator=(const Win32Timer&) = delete;

    void start(int milliseconds, Repeat repeat) override;
    void stop() override;
    bool isActive() const override { return m_active; }
    int remainingTime() const override;

    // WM_TIMER of the message window.
    static void fired(UINT_PTR id);

private:
    UINT_PTR id() const { return reinterpret_cast<UINT_PTR>(this); }
    void timeout();

    HWND m_messages;
    std::function<void()> m_onTimeout;
    bool m_active { false };
    Repeat m_repeat { Repeat::Once };
    int m_interval { 0 };
    uint64_t m_due { 0 };
};

}

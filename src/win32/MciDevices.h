#pragma once

#include "core/SoundSignature.h"

#include <windows.h>

#include <string>

namespace autorun::win32 {

// What the sound players ask of winmm's media control interface. The system's is
// systemMci(); the tests stand in for it where no audio device would take the commands.
class MciDevices {
public:
    virtual ~MciDevices() = default;
    // Whether a device can play this kind of sound at all.
    virtual bool hasDeviceFor(SoundContent content) const = 0;
    // Sends a command string; a command with "notify" has MM_MCINOTIFY sent to `notify`
    // when it ends. The MCI error, 0 on success; `result` takes the command's answer.
    virtual unsigned long send(const std::wstring& command, std::wstring* result, HWND notify) = 0;
    // The device that an alias names, for telling its notifications from others'.
    virtual unsigned deviceOf(const std::wstring& alias) const = 0;
    virtual std::wstring errorText(unsigned long error) const = 0;
};

MciDevices& systemMci();

}

/*
 * Passes the sound players' requests straight to winmm, through one stateless object that the
 * whole process shares.
 */
#include "win32/MciDevices.h"

#include <mmsystem.h>

#include <iterator>

namespace autorun::win32 {

namespace {

class SystemMci final : public MciDevices {
public:
    bool hasDeviceFor(SoundContent content) const override
    {
        // Every content but MIDI, an unknown one included, needs a wave output device.
        return content == SoundContent::Midi ? midiOutGetNumDevs() > 0 : waveOutGetNumDevs() > 0;
    }

    unsigned long send(const std::wstring& command, std::wstring* result, HWND notify) override
    {
        wchar_t buffer[128] {};
        const MCIERROR error = mciSendStringW(command.c_str(), buffer, static_cast<UINT>(std::size(buffer)), notify);
        // The buffer starts zeroed, so a command without an answer leaves an empty string, not the
        // caller's old text.
        if (result)
            *result = buffer;
        return error;
    }

    unsigned deviceOf(const std::wstring& alias) const override { return mciGetDeviceIDW(alias.c_str()); }

    std::wstring errorText(unsigned long error) const override
    {
        wchar_t reason[256] {};
        mciGetErrorStringW(error, reason, static_cast<UINT>(std::size(reason)));
        return reason;
    }
};

}

MciDevices& systemMci()
{
    // Made on the first call and kept until the program exits, so players may hold the reference.
    static SystemMci mci;
    return mci;
}

}

#pragma once

#include "toolkit/SoundPlayer.h"
#include "win32/MciDevices.h"

#include <windows.h>

#include <string>

namespace autorun::win32 {

// Which of the menus' two players this is.
enum class SoundRole {
    Clicks, // click sounds and the script's beep: a WAV plays through PlaySound, at once
    Music,  // the background music: MIDI, WAV and MP3 through MCI
};

// A player on winmm. A click sound that is no WAV goes through MCI too. Without an audio
// device every sound file that can be read opens and plays silently: a menu on a machine
// without sound still works. Looping music is played with a notification at its end and started
// again from the beginning when it ended by itself (neither the WAV nor the MIDI device
// knows MCI's "repeat").
class WinmmSoundPlayer final : public SoundPlayer {
public:
    explicit WinmmSoundPlayer(SoundRole role, MciDevices& mci = systemMci());
    ~WinmmSoundPlayer() override;
    WinmmSoundPlayer(const WinmmSoundPlayer&) = delete;
    WinmmSoundPlayer& operator=(const WinmmSoundPlayer&) = delete;

    void setFileName(std::string_view fileName) override { m_fileName = fileName; }
    const std::string& fileName() const override { return m_fileName; }
    void setAutoRewind(bool autoRewind) override { m_autoRewind = autoRewind; }
    void setLooping(bool looping) override { m_looping = looping; }
    // Raises "Cannot open file \"%s\". %s" when the file cannot be read, when its bytes are
    // no sound format (its name saying MIDI or not), and when MCI refuses it while a device
    // is there.
    void open() override;
    void play() override;
    void stop() override;

    // How the opened file plays: for the tests, which cannot hear it.
    enum class Route {
        Closed,
        Silent,    // no device for it
        Wave,      // a WAV click sound, from memory through PlaySound
        Mci,
    };
    Route route() const { return m_route; }
    // The window that MCI tells the end of a looping play; nullptr before the first.
    HWND notificationWindow() const { return m_notify; }

private:
    void close();
    // Sends an MCI command for this player's device; the MCI error, 0 on success.
    unsigned long command(const std::wstring& text, std::wstring* result = nullptr, HWND notify = nullptr) const;
    void playLooping(bool fromStart);
    static LRESULT CALLBACK notificationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void ended(WPARAM how, LPARAM device);

    SoundRole m_role;
    MciDevices& m_mci;
    HWND m_notify { nullptr };
    unsigned m_device { 0 };
    bool m_looping { false };
    // A looping play is under way: its end, when it ends by itself, starts it again.
    bool m_loopPlaying { false };
    std::wstring m_alias;
    std::string m_fileName;
    bool m_autoRewind { false };
    Route m_route { Route::Closed };
    std::string m_wave; // the WAV that PlaySound reads while it plays
};

}

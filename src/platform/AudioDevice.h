#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace autorun::platform {

struct MixerLibrary;

// The process's one SDL audio device with SDL_mixer on it, opened when a player first needs
// it and closed when the last player is gone. Players hold it by shared pointer, so it is
// never torn down under a player, whatever order static objects die in.
//
// Opening maps SDL2 and SDL2_mixer with the synthesizer, starts SDL's audio and the sound
// server's client: tens of milliseconds, more with a real sound server. Background music
// opens it on its loader's thread, so the window need not wait; a click player opens it on
// the GUI thread. Whichever comes first opens it, the other waits for that and finds it open:
// SDL must not start its audio from two threads at once.
//
// When no device can be opened (no sound card, no server, an unknown SDL_AUDIODRIVER) the
// device stays closed and players are silent. So it does when SDL2 or SDL2_mixer is not
// installed: they are loaded here, on first opening, and not before.
class AudioDevice {
public:
    // From the GUI thread only.
    static std::shared_ptr<AudioDevice> acquire();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // Opens the device unless an earlier call did, waiting for another thread's opening
    // in flight; from any thread. Whether it is open.
    bool open();
    // Whether the device has been opened, without opening or waiting; from any thread.
    bool isOpen() const { return m_settled.load(std::memory_order_acquire) && m_open; }
    // Whether opening was tried and failed: the players are silent for good.
    bool isSilent() const { return m_settled.load(std::memory_order_acquire) && !m_open; }

    // While the returned lock is held no thread opens or closes a device: whoever tries
    // waits. For tests that need a device that is still opening.
    static std::unique_lock<std::mutex> holdOpening();

    // SDL2 and SDL2_mixer; only an open device's players call them.
    const MixerLibrary& mixer() const { return *m_mixer; }

    // A mixing channel of its own for one player; only the holder plays on it. Opens the
    // device; -1 without one. From the GUI thread only, as is the music owner.
    int reserveChannel();
    void releaseChannel(int channel);

    // SDL_mixer has one music stream; the player that last started it owns it.
    const void* musicOwner() const { return m_musicOwner; }
    void setMusicOwner(const void* owner) { m_musicOwner = owner; }

private:
    AudioDevice() = default;
    void openNow();

    // Written once under the opening lock, before m_settled; read only after it.
    const MixerLibrary* m_mixer { nullptr };
    bool m_subsystem { false };
    bool m_decoders { false };
    bool m_open { false };
    std::atomic<bool> m_settled { false };
    std::vector<bool> m_channelsInUse;
    const void* m_musicOwner { nullptr };
};

}

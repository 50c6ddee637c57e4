#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QPointer>
#include <QTimer>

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
//
// An open device's audio thread mixes a buffer every 46 ms for as long as the device is
// open, silence included: SDL2 pauses a device by mixing silence in place of the sound, so
// pausing saves nothing. Once nothing has been heard for a moment (no channel playing, no
// music playing, paused music included, and no music loading) the GUI thread holds the
// device's own lock, and the audio thread waits on it instead of mixing: it costs nothing
// until the next sound lets it go. Every sound starts from the GUI thread, which lets it go
// first; the mixer's calls on that thread take the lock again as they always do (it is
// recursive), so they neither wait nor need the audio thread.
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

    // For a menu whose objects have click sounds: once the event loop runs, the device opens
    // on a thread of its own, so the first click neither maps SDL, SDL_mixer and the
    // synthesizer nor opens the device on the GUI thread; opened, it rests until a sound
    // wakes it. The device stays open while the returned handle is held. From the GUI
    // thread; without an application object nothing opens in the background.
    static std::shared_ptr<AudioDevice> prepareInBackground();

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

    // Lets the audio thread go on mixing, and watches for the next quiet moment to hold it
    // again; before any sound starts. From the GUI thread only; does nothing until the
    // device is open.
    void wake();
    // Whether the audio thread is held still now; from the GUI thread.
    bool isHeld() const { return m_held; }
    // Work on another thread that may call into the mixer (a music load, and the freeing
    // of what it loaded, which takes the device's lock): while any is in flight the device
    // is not held, or that thread would wait for the next sound. Begin from the GUI thread
    // (it wakes the device); end from any thread.
    void beginBackgroundWork();
    void endBackgroundWork() { m_backgroundWork.fetch_sub(1, std::memory_order_acq_rel); }

private:
    AudioDevice() = default;
    void openNow();
    bool isQuiet() const;
    void holdIfQuiet();
    bool isOnGuiThread() const;

    // Written once under the opening lock, before m_settled; read only after it.
    const MixerLibrary* m_mixer { nullptr };
    bool m_subsystem { false };
    bool m_decoders { false };
    bool m_open { false };
    std::atomic<bool> m_settled { false };
    // The SDL id of the device SDL_mixer opened; 0 when it could not be told, and the device
    // is then never held.
    std::uint32_t m_deviceId { 0 };
    // The thread that made the device, the GUI thread; from here on, its own.
    std::thread::id m_guiThread { std::this_thread::get_id() };
    bool m_held { false };
    // A child of the application, looking for a quiet moment while the device runs; none
    // without an application object, and the device then always runs.
    QPointer<QTimer> m_quietWatch;
    std::atomic<int> m_backgroundWork { 0 };
    std::vector<bool> m_channelsInUse;
    const void* m_musicOwner { nullptr };
};

}

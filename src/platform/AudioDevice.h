#pragma once

#include <memory>
#include <vector>

namespace autorun::platform {

struct MixerLibrary;

// The process's one SDL audio device with SDL_mixer on it, opened when the first player
// needs it and closed when the last player is gone. Players hold it by shared pointer, so it
// is never torn down under a player, whatever order static objects die in.
//
// When no device can be opened (no sound card, no server, an unknown SDL_AUDIODRIVER) the
// device stays closed and players are silent. So it does when SDL2 or SDL2_mixer is not
// installed: they are loaded here, by the first player, and not before.
class AudioDevice {
public:
    static std::shared_ptr<AudioDevice> acquire();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    bool isOpen() const { return m_open; }
    // SDL2 and SDL2_mixer; only an open device's players call them.
    const MixerLibrary& mixer() const { return *m_mixer; }

    // A mixing channel of its own for one player; only the holder plays on it.
    int reserveChannel();
    void releaseChannel(int channel);

    // SDL_mixer has one music stream; the player that last started it owns it.
    const void* musicOwner() const { return m_musicOwner; }
    void setMusicOwner(const void* owner) { m_musicOwner = owner; }

private:
    AudioDevice();

    const MixerLibrary* m_mixer { nullptr };
    bool m_subsystem { false };
    bool m_decoders { false };
    bool m_open { false };
    std::vector<bool> m_channelsInUse;
    const void* m_musicOwner { nullptr };
};

}

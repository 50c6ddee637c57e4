#pragma once

#include "platform/AudioDevice.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct _Mix_Music;

namespace autorun::platform {

struct MusicDeleter {
    void operator()(_Mix_Music* music) const;
};
using MusicPointer = std::unique_ptr<_Mix_Music, MusicDeleter>;

// Loads music files on a thread of its own, opening the audio device there first if no
// player has. A MIDI file makes FluidSynth read a whole General MIDI soundfont, which takes
// from a tenth of a second to seconds; the GUI thread must not wait for that, nor for the
// device. Only the newest request counts: music loaded for an older one is freed unheard.
// The loader only loads; whoever takes the music plays it.
class MusicLoader {
public:
    explicit MusicLoader(std::shared_ptr<AudioDevice> device);
    MusicLoader(const MusicLoader&) = delete;
    MusicLoader& operator=(const MusicLoader&) = delete;
    // Waits for a load in flight (it cannot be interrupted) and frees what nobody took.
    ~MusicLoader();

    // Starts loading the file; the earlier request is dropped.
    void request(std::string nativePath);
    // Drops the current request.
    void cancel();
    // Once the current request has finished: its music, null when the decoder refused the
    // file. Before that, and after it was taken or dropped: nothing.
    std::optional<MusicPointer> take();

private:
    struct Result {
        std::uint64_t request;
        MusicPointer music;
    };

    void run();
    // Whether it called into SDL.
    bool loadUntilQuit();

    // Declared first so the device outlives the worker and whatever it loaded.
    std::shared_ptr<AudioDevice> m_device;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::uint64_t m_current { 0 }; // 0: nothing wanted
    std::uint64_t m_lastRequest { 0 };
    std::optional<std::string> m_pending;
    std::optional<Result> m_result;
    bool m_quit { false };
    std::thread m_worker;
};

}

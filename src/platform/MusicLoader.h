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
    // Frees what nobody took. Waits for the worker to end, and so for a load in flight (it
    // cannot be interrupted), except once the application's event loop has ended: the
    // program is ending, and its end must not wait for the device, the soundfont or the
    // worker's own end. The worker is then left alone: it holds the device and whatever it
    // shares with the loader; a busy one frees the music it loads and ends, an idle one
    // sleeps on; the process's end takes either. Nothing it uses is torn down at exit:
    // the libraries stay mapped and run no exit handlers of their own, and the library
    // table is never destroyed.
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

    // What the worker shares with the loader; the worker keeps it alive when abandoned.
    struct Shared {
        // Declared first so the device outlives whatever was loaded.
        std::shared_ptr<AudioDevice> device;
        std::mutex mutex;
        std::condition_variable wake;
        std::uint64_t current { 0 }; // 0: nothing wanted
        std::uint64_t lastRequest { 0 };
        std::optional<std::string> pending;
        std::optional<Result> result;
        bool quit { false };
        bool busy { false }; // opening the device or decoding, where nothing can interrupt it
    };

    // Under the lock.
    void dropPending();
    static void run(const std::shared_ptr<Shared>& shared);
    // Whether it called into SDL.
    static bool loadUntilQuit(Shared& shared);

    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};

}

#include "platform/MusicLoader.h"

#include "platform/MixerLibrary.h"
#include "platform/ProgramEnd.h"

namespace autorun::platform {

void MusicDeleter::operator()(_Mix_Music* music) const
{
    // Freeing MIDI music takes down its synthesizer and unlocks and frees its soundfont,
    // some milliseconds; at the program's end (the music halted) the process's end does that.
    if (isProgramEnding()) {
        leaveToProcessEnd(music);
        return;
    }
    // Music exists only where the libraries loaded.
    mixerLibrary()->FreeMusic(music);
}

MusicLoader::MusicLoader(std::shared_ptr<AudioDevice> device)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->device = std::move(device);
    m_worker = std::thread([shared = m_shared] { run(shared); });
}

MusicLoader::~MusicLoader()
{
    std::optional<Result> dropped;
    bool abandon = false;
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->quit = true;
        dropPending();
        dropped = std::move(m_shared->result);
        m_shared->result.reset();
        abandon = isProgramEnding();
    }
    // At the program's end an idle worker is not even woken: the end of its thread would
    // take down the synthesizer's thread team too (a dozen threads with their stacks) while
    // the process ends, which does all that at once. A busy one sees `quit` when its load
    // is done.
    if (abandon) {
        m_worker.detach();
        return;
    }
    m_shared->wake.notify_one();
    m_worker.join();
}

void MusicLoader::request(std::string nativePath)
{
    std::optional<Result> dropped;
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->current = ++m_shared->lastRequest;
        // A request replacing one not yet begun is the same work still.
        if (!m_shared->pending)
            m_shared->device->beginBackgroundWork();
        m_shared->pending = std::move(nativePath);
        dropped = std::move(m_shared->result);
        m_shared->result.reset();
    }
    m_shared->wake.notify_one();
}

void MusicLoader::cancel()
{
    std::optional<Result> dropped;
    const std::lock_guard lock(m_shared->mutex);
    m_shared->current = 0;
    dropPending();
    dropped = std::move(m_shared->result);
    m_shared->result.reset();
}

void MusicLoader::dropPending()
{
    if (m_shared->pending)
        m_shared->device->endBackgroundWork();
    m_shared->pending.reset();
}

std::optional<MusicPointer> MusicLoader::take()
{
    const std::lock_guard lock(m_shared->mutex);
    if (!m_shared->result || m_shared->result->request != m_shared->current)
        return std::nullopt;
    MusicPointer music = std::move(m_shared->result->music);
    m_shared->result.reset();
    m_shared->current = 0;
    return music;
}

void MusicLoader::run(const std::shared_ptr<Shared>& shared)
{
    // SDL keeps its error text per thread and frees it by itself only for threads it made.
    // A loader whose every request was dropped before it began never loaded SDL: it is not
    // loaded for this at exit.
    if (loadUntilQuit(*shared))
        if (const MixerLibrary* sdl = mixerLibrary())
            sdl->TLSCleanup();
}

bool MusicLoader::loadUntilQuit(Shared& shared)
{
    bool usedSdl = false;
    std::unique_lock lock(shared.mutex);
    for (;;) {
        shared.wake.wait(lock, [&] { return shared.quit || shared.pending; });
        if (shared.quit)
            return usedSdl;
        const std::string path = std::move(*shared.pending);
        shared.pending.reset();
        const std::uint64_t request = shared.current;
        shared.busy = true;
        lock.unlock();

        // The first load opens the device here too, off the GUI thread. SDL_mixer's decoders
        // keep their state in the music object, and the soundfont list is set while the
        // device opens, so a load may run beside the audio thread and the GUI thread's own
        // calls. Without a device the music stays silent, as the request's player would.
        usedSdl = true;
        MusicPointer music;
        if (shared.device->open()) {
            lock.lock();
            const bool wanted = !shared.quit;
            lock.unlock();
            if (wanted)
                music.reset(shared.device->mixer().LoadMUS(path.c_str()));
        }

        lock.lock();
        shared.busy = false;
        if (request == shared.current && !shared.quit)
            shared.result = Result { request, std::move(music) };
        else {
            // Superseded while loading, or nobody is left: free it here, without the lock held.
            lock.unlock();
            music.reset();
            lock.lock();
        }
        shared.device->endBackgroundWork();
    }
}

}

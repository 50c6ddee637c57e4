#include "platform/MusicLoader.h"

#include "platform/MixerLibrary.h"

namespace autorun::platform {

void MusicDeleter::operator()(_Mix_Music* music) const
{
    // Music exists only where the libraries loaded.
    mixerLibrary()->FreeMusic(music);
}

MusicLoader::MusicLoader(std::shared_ptr<AudioDevice> device)
    : m_device(std::move(device))
    , m_worker([this] { run(); })
{
}

MusicLoader::~MusicLoader()
{
    {
        const std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

void MusicLoader::request(std::string nativePath)
{
    std::optional<Result> dropped;
    {
        const std::lock_guard lock(m_mutex);
        m_current = ++m_lastRequest;
        m_pending = std::move(nativePath);
        dropped = std::move(m_result);
        m_result.reset();
    }
    m_wake.notify_one();
}

void MusicLoader::cancel()
{
    std::optional<Result> dropped;
    const std::lock_guard lock(m_mutex);
    m_current = 0;
    m_pending.reset();
    dropped = std::move(m_result);
    m_result.reset();
}

std::optional<MusicPointer> MusicLoader::take()
{
    const std::lock_guard lock(m_mutex);
    if (!m_result || m_result->request != m_current)
        return std::nullopt;
    MusicPointer music = std::move(m_result->music);
    m_result.reset();
    m_current = 0;
    return music;
}

void MusicLoader::run()
{
    // SDL keeps its error text per thread and frees it by itself only for threads it made.
    // A loader whose every request was dropped before it began never loaded SDL: it is not
    // loaded for this at exit.
    if (loadUntilQuit())
        if (const MixerLibrary* sdl = mixerLibrary())
            sdl->TLSCleanup();
}

bool MusicLoader::loadUntilQuit()
{
    bool usedSdl = false;
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_pending; });
        if (m_quit)
            return usedSdl;
        const std::string path = std::move(*m_pending);
        m_pending.reset();
        const std::uint64_t request = m_current;
        lock.unlock();

        // The first load opens the device here too, off the GUI thread. SDL_mixer's decoders
        // keep their state in the music object, and the soundfont list is set while the
        // device opens, so a load may run beside the audio thread and the GUI thread's own
        // calls. Without a device the music stays silent, as the request's player would.
        usedSdl = true;
        MusicPointer music;
        if (m_device->open())
            music.reset(m_device->mixer().LoadMUS(path.c_str()));

        lock.lock();
        if (request == m_current)
            m_result = Result { request, std::move(music) };
        else {
            // Superseded while loading: free it here, without the lock held.
            lock.unlock();
            music.reset();
            lock.lock();
        }
    }
}

}

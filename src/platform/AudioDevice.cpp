#include "platform/AudioDevice.h"

#include "platform/MixerLibrary.h"
#include "platform/ProgramEnd.h"

#include <QCoreApplication>
#include <array>
#include <cstdlib>
#include <filesystem>

namespace autorun::platform {

namespace {

constexpr int sampleRate = 44100;
constexpr int channelsAtStart = 8;

// Old menus play MIDI. FluidSynth needs a General MIDI soundfont and reads the whole of it
// for every piece it opens: the 6 MB TimGM6mb loads about five times faster than the 140 MB
// FluidR3, so music starts that much sooner after a menu asks for it.
constexpr std::array soundFonts {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

void chooseSoundFont(const MixerLibrary& mixer)
{
    if (std::getenv("SDL_SOUNDFONTS"))
        return;
    std::error_code error;
    for (const char* path : soundFonts) {
        if (std::filesystem::is_regular_file(path, error)) {
            mixer.SetSoundFonts(path);
            return;
        }
    }
}

// How long the device runs on after the last sound was heard: the audio thread has mixed
// what SDL_mixer still held by then, and a menu clicked again at once finds it running.
constexpr int quietWatchMilliseconds = 500;
// How often the GUI thread looks whether a device opening in the background is done: only
// the quiet watch waits for it.
constexpr int preparedPollMilliseconds = 50;

// SDL_mixer does not give out the id of the device it opened. This program opens no other,
// so it is the process's one device that is not stopped; 0 unless exactly one is. SDL2 has
// at most 16 open devices and says "stopped" of an id that names none.
std::uint32_t onlyOpenDevice(const MixerLibrary& mixer)
{
    constexpr std::uint32_t idsToLookAt = 32;
    std::uint32_t found = 0;
    for (std::uint32_t id = 1; id <= idsToLookAt; ++id) {
        if (mixer.GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED)
            continue;
        if (found)
            return 0;
        found = id;
    }
    return found;
}

// One for the process: a device closing must not overlap the next one opening either.
std::mutex& openingMutex()
{
    static std::mutex mutex;
    return mutex;
}

}

std::shared_ptr<AudioDevice> AudioDevice::acquire()
{
    // Made before any device, so that it outlives a player among the static objects too.
    openingMutex();
    watchForProgramEnd();
    noteSoundInPlay();
    static std::weak_ptr<AudioDevice> current;
    if (auto device = current.lock())
        return device;
    std::shared_ptr<AudioDevice> device(new AudioDevice);
    current = device;
    if (QCoreApplication* application = QCoreApplication::instance()) {
        device->m_quietWatch = new QTimer(application);
        device->m_quietWatch->setInterval(quietWatchMilliseconds);
        QObject::connect(device->m_quietWatch, &QTimer::timeout, device->m_quietWatch,
            [watched = std::weak_ptr(device)] {
                if (const auto device = watched.lock())
                    device->holdIfQuiet();
            });
    }
    return device;
}

std::shared_ptr<AudioDevice> AudioDevice::prepareInBackground()
{
    std::shared_ptr<AudioDevice> device = acquire();
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || device->m_settled.load(std::memory_order_acquire))
        return device;
    // Started from the event loop's first round: until then the window is being made and
    // shown, and the libraries' mapping would hold the dynamic loader against the toolkit's
    // own. Then the GUI thread looks for the end of the opening, to watch the device for
    // quiet from there on, as after any sound.
    auto* poll = new QTimer(application);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, watched = std::weak_ptr(device), started = false]() mutable {
        const auto device = watched.lock();
        if (device && !started) {
            started = true;
            if (!device->m_settled.load(std::memory_order_acquire)) {
                device->beginBackgroundWork();
                std::thread([device] {
                    device->open();
                    device->endBackgroundWork();
                    // SDL keeps its error text per thread and frees it only for its own threads.
                    if (const MixerLibrary* sdl = mixerLibrary())
                        sdl->TLSCleanup();
                }).detach();
            }
            poll->setInterval(preparedPollMilliseconds);
            return;
        }
        if (device && !device->m_settled.load(std::memory_order_acquire))
            return;
        poll->stop();
        poll->deleteLater();
        if (device)
            device->wake();
    });
    poll->start(0);
    return device;
}

std::unique_lock<std::mutex> AudioDevice::holdOpening()
{
    return std::unique_lock(openingMutex());
}

bool AudioDevice::open()
{
    if (m_settled.load(std::memory_order_acquire))
        return m_open;
    const std::lock_guard lock(openingMutex());
    if (!m_settled.load(std::memory_order_relaxed)) {
        openNow();
        m_settled.store(true, std::memory_order_release);
    }
    return m_open;
}

void AudioDevice::openNow()
{
    m_mixer = mixerLibrary();
    // Without SDL2 or SDL2_mixer on the machine the players are as silent as without a
    // sound card.
    if (!m_mixer)
        return;
    const MixerLibrary& mixer = *m_mixer;
    // Audio brings up SDL's event subsystem, which by default turns SIGINT and SIGTERM into
    // an SDL_QUIT event that nobody here reads: the player would then ignore being told to
    // end. Qt's event loop owns the process; SDL keeps its hands off the signals.
    mixer.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (mixer.InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    m_subsystem = true;
    chooseSoundFont(mixer);
    mixer.Init(MIX_INIT_FLAC | MIX_INIT_MP3 | MIX_INIT_OGG | MIX_INIT_MID);
    m_decoders = true;
    if (mixer.OpenAudio(sampleRate, MIX_DEFAULT_FORMAT, 2, 2048) != 0)
        return;
    m_open = true;
    m_deviceId = onlyOpenDevice(mixer);
    mixer.AllocateChannels(channelsAtStart);
    m_channelsInUse.assign(channelsAtStart, false);
    // Every channel belongs to one player; none is left for Mix_PlayChannel(-1, ...).
    mixer.ReserveChannels(channelsAtStart);
}

AudioDevice::~AudioDevice()
{
    // Nobody else holds the device now; the lock keeps the teardown apart from another
    // device's opening all the same.
    const std::lock_guard lock(openingMutex());
    if (isOnGuiThread()) {
        if (m_held)
            m_mixer->UnlockAudioDevice(m_deviceId);
        // Gone already when the device outlives the application.
        if (m_quietWatch) {
            m_quietWatch->stop();
            m_quietWatch->deleteLater();
        }
    } else if (m_held) {
        // The last holder was a music loader abandoned at the program's end: the device is
        // quiet and stays held, and the halting below would wait for a lock held by
        // another thread. The process's end takes it.
        return;
    }
    // Closing the device waits for SDL's audio thread, a good part of a buffer's time, and
    // at the program's end the window is gone by then: the sound stops at once, and the
    // process's end closes the device. Nothing of this program is left for the audio
    // thread to call: it only mixes SDL_mixer's own silence until then.
    if (m_open && isProgramEnding()) {
        m_mixer->HaltChannel(-1);
        m_mixer->HaltMusic();
        return;
    }
    if (m_open) {
        m_mixer->HaltChannel(-1);
        m_mixer->HaltMusic();
        m_mixer->CloseAudio();
    }
    if (m_decoders)
        m_mixer->Quit();
    if (m_subsystem)
        m_mixer->QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::isOnGuiThread() const
{
    return std::this_thread::get_id() == m_guiThread;
}

void AudioDevice::wake()
{
    if (!isOpen() || !m_deviceId || !m_quietWatch)
        return;
    if (m_held) {
        m_mixer->UnlockAudioDevice(m_deviceId);
        m_held = false;
    }
    m_quietWatch->start();
}

void AudioDevice::beginBackgroundWork()
{
    m_backgroundWork.fetch_add(1, std::memory_order_acq_rel);
    wake();
}

bool AudioDevice::isQuiet() const
{
    if (m_backgroundWork.load(std::memory_order_acquire) != 0)
        return false;
    // Paused music is not heard (SDL_mixer counts it as playing); looping music always is.
    if (m_mixer->PlayingMusic() && !m_mixer->PausedMusic())
        return false;
    for (size_t channel = 0; channel < m_channelsInUse.size(); ++channel) {
        const int which = static_cast<int>(channel);
        if (m_mixer->Playing(which) && !m_mixer->Paused(which))
            return false;
    }
    return true;
}

void AudioDevice::holdIfQuiet()
{
    if (m_held || !isQuiet())
        return;
    // The audio thread finishes the buffer it is mixing, if any, and then waits here.
    m_mixer->LockAudioDevice(m_deviceId);
    m_held = true;
    m_quietWatch->stop();
}

int AudioDevice::reserveChannel()
{
    if (!open())
        return -1;
    wake();
    for (size_t channel = 0; channel < m_channelsInUse.size(); ++channel) {
        if (!m_channelsInUse[channel]) {
            m_channelsInUse[channel] = true;
            return static_cast<int>(channel);
        }
    }
    const int channel = static_cast<int>(m_channelsInUse.size());
    m_channelsInUse.resize(m_channelsInUse.size() * 2, false);
    m_mixer->AllocateChannels(static_cast<int>(m_channelsInUse.size()));
    m_mixer->ReserveChannels(static_cast<int>(m_channelsInUse.size()));
    m_channelsInUse[channel] = true;
    return channel;
}

void AudioDevice::releaseChannel(int channel)
{
    if (channel < 0 || static_cast<size_t>(channel) >= m_channelsInUse.size())
        return;
    m_mixer->HaltChannel(channel);
    m_channelsInUse[channel] = false;
}

}

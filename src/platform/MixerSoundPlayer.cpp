#include "platform/MixerSoundPlayer.h"

#include "core/Exception.h"
#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "platform/MixerLibrary.h"
#include "core/SoundSignature.h"

#include <QCoreApplication>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

namespace autorun::platform {

namespace {

// The system's reason why a file cannot be read, or nothing when it can. A FIFO or a device
// is refused before it is opened: opening a FIFO waits for a writer, and holds the window.
const char* unreadableReason(const std::string& nativePath)
{
    const PathKind kind = pathKind(nativePath);
    if (kind == PathKind::Folder)
        return std::strerror(EISDIR);
    if (kind == PathKind::Other)
        return NotRegularFile.data();
    std::FILE* file = std::fopen(nativePath.c_str(), "rb");
    if (!file)
        return std::strerror(errno);
    std::fclose(file);
    return nullptr;
}

// How often the GUI thread looks whether background music has loaded: well below what a
// listener notices at the start of a piece.
constexpr int loadPollMilliseconds = 5;

// A chunk or music exists only where the device opened, and so the libraries loaded.
const MixerLibrary& mixer() { return *mixerLibrary(); }

}

void MixerSoundPlayer::ChunkDeleter::operator()(Mix_Chunk* chunk) const
{
    mixer().FreeChunk(chunk);
}

MixerSoundPlayer::MixerSoundPlayer(SoundStream stream)
    : m_device(AudioDevice::acquire())
    , m_stream(stream)
{
    if (m_stream == SoundStream::Channel)
        m_channel = m_device->reserveChannel();
}

MixerSoundPlayer::~MixerSoundPlayer()
{
    close();
    m_device->releaseChannel(m_channel);
}

void MixerSoundPlayer::setFileName(std::string_view fileName)
{
    m_fileName = fileName;
}

void MixerSoundPlayer::close()
{
    if (m_position == Position::Loading) {
        m_loader->cancel();
        m_loadPoll->stop();
        m_requestToSend.reset();
    }
    m_playWanted = false;
    if (isStreamOurs()) {
        m_device->mixer().HaltMusic();
        m_device->setMusicOwner(nullptr);
    }
    if (m_channel >= 0)
        m_device->mixer().HaltChannel(m_channel);
    m_music.reset();
    m_chunk.reset();
    m_position = Position::Closed;
}

void MixerSoundPlayer::open()
{
    close();
    const std::string native = toNativePath(m_fileName);
    if (const char* reason = unreadableReason(native))
        raiseCannotOpen(m_fileName, reason);

    // SDL_mixer hands a file named as MIDI to the synthesizer whatever it holds, and the
    // synthesizer loads its soundfont and then accepts even a text file, to play nothing.
    // What the file holds decides, and that needs no device.
    const SoundContent content = soundContentOf(readSoundHeader(native));
    if (m_stream == SoundStream::Music) {
        if (content == SoundContent::Unknown && hasMidiExtension(m_fileName))
            raiseCannotOpen(m_fileName, "Not a MIDI file");
        // The device opens on the loader's thread too: the GUI thread waits for neither.
        if (content == SoundContent::Midi && QCoreApplication::instance() && !m_device->isSilent()) {
            loadInBackground(native);
            return;
        }
    }

    // Without a device nothing can decode; the menu goes on in silence.
    if (!m_device->open()) {
        m_position = Position::AtStart;
        return;
    }
    const MixerLibrary& sdl = m_device->mixer();
    if (m_stream == SoundStream::Channel)
        m_chunk.reset(sdl.LoadWAV(native.c_str()));
    else if (content == SoundContent::Audio && hasMidiExtension(m_fileName))
        m_music.reset(sdl.LoadMUS_RW(sdl.RWFromFile(native.c_str(), "rb"), 1));
    else
        m_music.reset(sdl.LoadMUS(native.c_str()));
    // The decoders' own words differ by name and by decoder; bytes of no sound format at all
    // get the one reason that every player gives for them.
    if (!m_music && !m_chunk)
        raiseCannotOpen(m_fileName, content == SoundContent::Unknown ? std::string(unrecognizedSoundReason) : fromNativePath(sdl.GetError()));
    m_position = Position::AtStart;
    // Opened here, the device is watched for quiet from now on.
    m_device->wake();
}

void MixerSoundPlayer::loadInBackground(const std::string& nativePath)
{
    if (!m_loader) {
        m_loader = std::make_unique<MusicLoader>(m_device);
        m_loadPoll = std::make_unique<QTimer>();
        QObject::connect(m_loadPoll.get(), &QTimer::timeout, [this] { finishLoading(); });
    }
    // Asked for from the event loop's first round: until then the window is being made and
    // shown, and the libraries the loader maps would hold the dynamic loader against the
    // toolkit's own. In a running loop that is one round later, nothing a listener hears.
    m_requestToSend = nativePath;
    m_position = Position::Loading;
    m_loadPoll->start(0);
}

void MixerSoundPlayer::finishLoading()
{
    if (m_requestToSend) {
        m_loader->request(*std::exchange(m_requestToSend, std::nullopt));
        m_loadPoll->start(loadPollMilliseconds);
        return;
    }
    std::optional<MusicPointer> loaded = m_loader->take();
    if (!loaded)
        return;
    m_loadPoll->stop();
    // The loader may have opened the device: it is watched for quiet from now on.
    m_device->wake();
    m_music = std::move(*loaded);
    const bool wanted = std::exchange(m_playWanted, false);
    // Nobody is left to tell that the synthesizer refused the file: it stays silent.
    if (!m_music) {
        m_position = Position::Closed;
        return;
    }
    m_position = Position::AtStart;
    if (wanted)
        start();
}

bool MixerSoundPlayer::isStreamOurs() const
{
    return m_stream == SoundStream::Music && m_device->musicOwner() == this;
}

bool MixerSoundPlayer::isPlaying() const
{
    if (m_position != Position::Started)
        return false;
    if (m_music)
        return isStreamOurs() && m_device->mixer().PlayingMusic();
    if (m_chunk)
        return m_device->mixer().Playing(m_channel) && m_device->mixer().GetChunk(m_channel) == m_chunk.get();
    return false;
}

void MixerSoundPlayer::start()
{
    m_device->wake();
    if (m_music) {
        m_device->setMusicOwner(this);
        m_device->mixer().PlayMusic(m_music.get(), m_looping ? -1 : 0);
    } else if (m_chunk)
        m_device->mixer().PlayChannel(m_channel, m_chunk.get(), m_looping ? -1 : 0);
    m_position = Position::Started;
}

void MixerSoundPlayer::play()
{
    switch (m_position) {
    case Position::Closed:
        return;
    case Position::Loading:
        m_playWanted = true;
        return;
    case Position::AtStart:
        start();
        return;
    case Position::Paused:
        m_device->wake();
        if (m_music && isStreamOurs())
            m_device->mixer().ResumeMusic();
        else if (m_chunk)
            m_device->mixer().Resume(m_channel);
        m_position = Position::Started;
        return;
    case Position::Started:
        // Still playing: it goes on. Played to its end: only auto-rewind starts it again.
        if (!isPlaying() && m_autoRewind)
            start();
        return;
    }
}

void MixerSoundPlayer::stop()
{
    m_playWanted = false;
    if (!isPlaying())
        return;
    if (m_music)
        m_device->mixer().PauseMusic();
    else
        m_device->mixer().Pause(m_channel);
    m_position = Position::Paused;
}

}

#pragma once

#include "platform/AudioDevice.h"
#include "platform/MusicLoader.h"
#include "toolkit/SoundPlayer.h"

#include <memory>
#include <optional>
#include <string>

struct Mix_Chunk;
class QTimer;

namespace autorun::platform {

// Where a player's sound goes. SDL_mixer streams one piece of music and mixes many
// decoded sounds: long background music streams, short click sounds are decoded whole
// and play on a channel of their own.
enum class SoundStream {
    Music,
    Channel,
};

// A multimedia player on SDL2_mixer: WAV, MP3, OGG, FLAC and MIDI. Opening a file stops
// what the player played before, so a new click cuts the previous one off.
//
// Music in MIDI loads in the background, so that the menu window need not wait for the
// audio device to open nor for the synthesizer's soundfont: open() only checks that the file
// is readable and starts with a MIDI header, play() asks for the music, and it starts on the
// GUI thread's event loop once the device is open and the music has loaded. Should the
// synthesizer then refuse the file, the music stays silent: the open() that could have
// reported it has long returned. Sampled music opens the device and decodes at once: its
// decoder reads only the file's header, and open() reports a file it refuses.
class MixerSoundPlayer final : public SoundPlayer {
public:
    explicit MixerSoundPlayer(SoundStream stream);
    ~MixerSoundPlayer() override;

    void setFileName(std::string_view fileName) override;
    const std::string& fileName() const override { return m_fileName; }
    void setAutoRewind(bool autoRewind) override { m_autoRewind = autoRewind; }
    void setLooping(bool looping) override { m_looping = looping; }
    // Raises "Cannot open file \"%s\". %s" when the file is missing or cannot be decoded; a
    // MIDI file is only checked for its header here.
    void open() override;
    void play() override;
    void stop() override;

    // False when the process has no audio device: the player then plays nothing. Opens the
    // device unless it is open, waiting for a background opening in flight.
    bool hasAudio() const { return m_device->open(); }
    // Whether the opened sound is being heard now (a paused one, or one still loading, is not).
    bool isPlaying() const;
    // Whether music is loading in the background.
    bool isLoading() const { return m_position == Position::Loading; }
    // The mixing channel of a Channel player; -1 for music or without audio.
    int channel() const { return m_channel; }

private:
    enum class Position {
        Closed,
        Loading, // in the background; playing once loaded when m_playWanted
        AtStart,
        Started, // playing, or played to its end
        Paused,
    };

    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };

    void close();
    void loadInBackground(const std::string& nativePath);
    void finishLoading();
    void start();
    bool isStreamOurs() const;

    // Declared first so it is released last, after the sound it plays.
    std::shared_ptr<AudioDevice> m_device;
    SoundStream m_stream;
    int m_channel { -1 };
    std::string m_fileName;
    bool m_autoRewind { false };
    bool m_looping { false };
    Position m_position { Position::Closed };
    MusicPointer m_music;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> m_chunk;
    bool m_playWanted { false };
    // Made with the first background load; the timer looks for its result on the GUI thread.
    std::unique_ptr<MusicLoader> m_loader;
    std::unique_ptr<QTimer> m_loadPoll;
    // The file the loader is to be asked for at the timer's next round.
    std::optional<std::string> m_requestToSend;
};

}

#pragma once

#include <string>
#include <string_view>

namespace autorun {

// One multimedia player: the background music or the click sounds. Each player plays one
// file at a time; opening a new file stops what it played before.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // The name as menu text; relative names resolve against the current directory at open().
    virtual void setFileName(std::string_view fileName) = 0;
    virtual const std::string& fileName() const = 0;
    // When asked to play while positioned at the end, start again from the beginning.
    virtual void setAutoRewind(bool autoRewind) = 0;
    // Play the piece again and again until stopped; takes effect at the next play from the
    // start. Only the background music uses it, so other players may ignore it.
    virtual void setLooping(bool /*looping*/) { }
    // Raises autorun::Exception with the decoder's reason when the file cannot be opened.
    // Without an audio device the player opens and plays silently.
    virtual void open() = 0;
    // Starts playing without waiting.
    virtual void play() = 0;
    virtual void stop() = 0;
};

}

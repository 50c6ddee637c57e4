#pragma once

#include <string>
#include <string_view>

namespace autorun {

// What the first bytes of a sound file say it holds.
enum class SoundContent {
    Unknown,
    Midi,
    Audio, // a sampled format: WAV, AIFF, Ogg, FLAC, MP3
};

// The longest header soundContentOf() looks at.
inline constexpr size_t soundHeaderSize = 12;

// The reason both players give for a file whose first bytes are no sound format they know,
// whether or not a device is there to decode it.
inline constexpr std::string_view unrecognizedSoundReason = "Unrecognized audio format";

SoundContent soundContentOf(std::string_view header);
// The first soundHeaderSize bytes of the file, fewer when it is shorter or unreadable.
std::string readSoundHeader(const std::string& nativePath);
// Whether the name ends in an extension that SDL_mixer hands to its MIDI synthesizer
// whatever the file holds.
bool hasMidiExtension(std::string_view fileName);

}

#pragma once

#include <cstddef>
#include <optional>

namespace autorun::platform {

// What MIDI music's synthesizer runs with. SDL_mixer makes a FluidSynth synthesizer for
// every piece and sets only its sample rate and soundfonts; the player sets the rest on
// the synthesizer SDL_mixer makes (see MidiSynthesizer.cpp for how and why).
struct SynthesizerSettings {
    int polyphony;
    bool locksMemory; // whether the soundfont's samples are locked into memory
    friend bool operator==(const SynthesizerSettings&, const SynthesizerSettings&) = default;
};

// The settings every piece of MIDI music plays with.
inline constexpr SynthesizerSettings musicSynthesizerSettings {
    // FluidSynth's default, 256 voices, is far beyond what a menu's tune needs, and every
    // voice sounding costs the same to compute, heard or not. Past the limit FluidSynth
    // ends first the voices of released notes, the quietest and oldest: on the demo's tune
    // (44 voices at its densest) the difference is 0.04 dB, nothing a listener hears, for
    // a fifth of the synthesizer's time. 32 is what a General MIDI level 2 synthesizer
    // must at least play.
    32,
    // Locked samples are never paged out, which background music does not need, and the
    // locked pages cost time when the process ends.
    false,
};

// The settings of the newest synthesizer SDL_mixer made that still exists, as FluidSynth
// itself reports them; nothing when there is none. From any thread.
std::optional<SynthesizerSettings> newestSynthesizerSettings();
// The length in frames of the pass of looping music the newest synthesizer replays instead
// of synthesizing it again (LoopReplay.h); 0 while it synthesizes.
size_t newestSynthesizerReplayedFrames();

}

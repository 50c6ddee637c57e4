#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace autorun::platform {

// A looping piece heard once, then replayed from memory instead of synthesized again.
//
// A FluidSynth player that loops resets the synthesizer at the end of every pass: every
// voice and the effects stop, the controllers return to their defaults, and the next pass
// starts from the state the first one started from. Each pass therefore sounds as the
// first did (the notes fall on the synthesizer's 1.5 ms blocks a little differently, and
// the chorus sweeps on; nothing a listener can tell apart), so the first pass, recorded as
// it plays, can stand for every later one. Only pieces short enough are recorded: a pass
// longer than the limit is played live, as before, and what was recorded is freed.
//
// Fed in the order the frames are heard; stereo frames of 16-bit samples, interleaved.
class LoopReplay {
public:
    explicit LoopReplay(size_t maxFrames)
        : m_maxFrames(maxFrames)
    {
    }

    // The synthesizer's frames just heard; `passStarts` when a pass began with the first of
    // them. The first start begins the recording, the second ends it and starts replaying.
    void heard(const std::int16_t* frames, size_t count, bool passStarts);
    // Whether it has gone back to live synthesis for good.
    bool isLive() const { return m_state == State::Live; }
    // Whether a pass is being recorded now.
    bool isRecording() const { return m_state == State::Recording; }
    // Whether the frames to come are the recording's: next() then gives them.
    bool isReplaying() const { return m_state == State::Replaying; }
    // The next frame of the recorded pass, going round; only while replaying.
    const std::int16_t* next();
    // Back to live synthesis for good, the recording freed: the piece is no longer the
    // same on every pass (it is played a set number of times, or louder or softer).
    void stop();

    // The recorded pass's length in frames; 0 until replaying.
    size_t passFrames() const { return isReplaying() ? m_pass.size() / 2 : 0; }

private:
    enum class State {
        WaitingForAPass,
        Recording,
        Replaying,
        Live,
    };

    size_t m_maxFrames;
    State m_state { State::WaitingForAPass };
    std::vector<std::int16_t> m_pass; // interleaved
    size_t m_position { 0 }; // in samples, while replaying
};

}

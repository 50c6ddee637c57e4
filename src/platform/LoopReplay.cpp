/*
 * heard() moves the state from waiting through recording to replaying, after which next() circles
 * through the stored samples; stop() leads to Live, which no call leaves.
 */
#include "platform/LoopReplay.h"

namespace autorun::platform {

void LoopReplay::heard(const std::int16_t* frames, size_t count, bool passStarts)
{
    switch (m_state) {
    case State::Live:
    case State::Replaying:
        return;
    case State::WaitingForAPass:
        if (!passStarts)
            return;
        m_state = State::Recording;
        m_pass.reserve(m_maxFrames * 2);
        break;
    case State::Recording:
        if (passStarts) {
            if (m_pass.empty()) {
                stop();
                return;
            }
            // These frames began the second pass: as the first pass's first frames, they
            // have been heard already.
            m_state = State::Replaying;
            // Frames become samples, two each; with 64 frames and a 64-frame pass, 128 % 128 gives
            // 0, where next() would otherwise read past the end.
            m_position = (count * 2) % m_pass.size();
            return;
        }
        break;
    }
    // Checked before inserting, so the vector never outgrows its reservation.
    if (m_pass.size() / 2 + count > m_maxFrames) {
        stop();
        return;
    }
    m_pass.insert(m_pass.end(), frames, frames + count * 2);
}

const std::int16_t* LoopReplay::next()
{
    const std::int16_t* frame = m_pass.data() + m_position;
    m_position += 2;
    if (m_position == m_pass.size())
        m_position = 0;
    return frame;
}

void LoopReplay::stop()
{
    m_state = State::Live;
    // Swapping releases the memory; clear() would keep the capacity.
    std::vector<std::int16_t>().swap(m_pass);
    m_position = 0;
}

}

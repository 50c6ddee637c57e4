/*
 * Feeds LoopReplay short runs of numbered frames and follows it from waiting through recording to
 * replaying. The first heard() call that starts a pass begins the recording; the next one closes
 * it and starts the replay, which next() hands out frame by frame. A pass over the limit, or
 * stop(), leaves it live instead.
 */
#include "platform/LoopReplay.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using autorun::platform::LoopReplay;

namespace {

// Frames whose left sample counts from `first` and whose right one is its negative.
std::vector<std::int16_t> frames(int first, int count)
{
    // Samples are interleaved, left then right: frames(1, 2) gives 1, -1, 2, -2.
    std::vector<std::int16_t> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(static_cast<std::int16_t>(first + i));
        result.push_back(static_cast<std::int16_t>(-(first + i)));
    }
    return result;
}

void hear(LoopReplay& replay, const std::vector<std::int16_t>& heard, bool passStarts)
{
    // The length is passed in frames, and a frame is two samples.
    replay.heard(heard.data(), heard.size() / 2, passStarts);
}

std::vector<int> nextLefts(LoopReplay& replay, int count)
{
    std::vector<int> result;
    for (int i = 0; i < count; ++i) {
        const std::int16_t* frame = replay.next();
        // Fails if the replay ever slips by one sample or mixes two frames.
        EXPECT_EQ(frame[1], -frame[0]);
        result.push_back(frame[0]);
    }
    return result;
}

}

TEST(LoopReplay, TheFirstPassIsReplayedRoundAndRoundFromWhereTheSecondGotTo)
{
    LoopReplay replay(100);
    hear(replay, frames(900, 3), false); // before the piece starts: not part of a pass
    EXPECT_FALSE(replay.isRecording());
    hear(replay, frames(1, 4), true);
    EXPECT_TRUE(replay.isRecording());
    hear(replay, frames(5, 4), false);
    EXPECT_FALSE(replay.isReplaying());
    // The length stays 0 until the next pass start shows where this one ended.
    EXPECT_EQ(replay.passFrames(), 0U);
    // The second pass's first 3 frames were heard live: the replay goes on after them.
    hear(replay, frames(1, 3), true);
    ASSERT_TRUE(replay.isReplaying());
    EXPECT_EQ(replay.passFrames(), 8U);
    // Of the 8 frames recorded, 3 were just heard live, so the replay begins at 4 and wraps after
    // 8.
    EXPECT_EQ(nextLefts(replay, 12), (std::vector<int> { 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7 }));
    // Anything fed now is synthesized needlessly and changes nothing.
    hear(replay, frames(500, 4), true);
    EXPECT_EQ(nextLefts(replay, 2), (std::vector<int> { 8, 1 }));
}

TEST(LoopReplay, APassLongerThanTheLimitPlaysLiveAndKeepsNothing)
{
    // The first 4 frames fit the limit of 6; the next 4 make 8 and exceed it.
    LoopReplay replay(6);
    hear(replay, frames(1, 4), true);
    hear(replay, frames(5, 4), false);
    EXPECT_TRUE(replay.isLive());
    hear(replay, frames(1, 4), true);
    EXPECT_FALSE(replay.isReplaying());
    EXPECT_EQ(replay.passFrames(), 0U);
}

TEST(LoopReplay, StoppedItIsLiveForGood)
{
    for (const bool whileReplaying : { false, true }) {
        LoopReplay replay(100);
        hear(replay, frames(1, 4), true);
        if (whileReplaying) {
            hear(replay, frames(1, 2), true);
            ASSERT_TRUE(replay.isReplaying());
        }
        replay.stop();
        EXPECT_TRUE(replay.isLive());
        // Two pass starts would otherwise be enough to record a pass and replay it.
        hear(replay, frames(1, 4), true);
        hear(replay, frames(1, 4), true);
        EXPECT_FALSE(replay.isReplaying()) << whileReplaying;
        EXPECT_FALSE(replay.isRecording()) << whileReplaying;
    }
}

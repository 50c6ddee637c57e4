#include "platform/Factories.h"
#include "platform/MidiSynthesizer.h"
#include "platform/MixerSoundPlayer.h"
#include "support/Bytes.h"
#include "support/Files.h"

#include <SDL_mixer.h>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

using namespace autorun;
using namespace autorun::platform;
namespace fs = std::filesystem;

namespace {

fs::path demoMusic()
{
    const char* source = std::getenv("AUTORUN_SOURCE_DIR");
    return fs::path(source ? source : AUTORUN_FALLBACK_SOURCE_DIR) / "demo" / "media" / "music.mid";
}

MixerSoundPlayer& mixer(SoundPlayer& player)
{
    return dynamic_cast<MixerSoundPlayer&>(player);
}

// A quarter of a second of MIDI: one piano note of an eighth at 120 beats a minute, then
// an eighth of silence.
std::string shortTune()
{
    const std::string track = std::string("\x00\xC0\x00" // program 0, piano
                                          "\x00\x90\x3C\x64" // note on, middle C
                                          "\x78\x80\x3C\x40" // 120 ticks later, off
                                          "\x78\xFF\x2F\x00", // 120 ticks later, the end
        15);
    return test::ByteWriter()
        .text("MThd")
        .be32(6)
        .be16(0) // one track
        .be16(1)
        .be16(480) // ticks a beat
        .text("MTrk")
        .be32(static_cast<uint32_t>(track.size()))
        .text(track)
        .bytes;
}

// What the mixer puts out, as 16-bit samples.
std::mutex heardMutex;
std::vector<std::int16_t> heard;

void keepMixed(void*, Uint8* stream, int length)
{
    const std::lock_guard lock(heardMutex);
    const size_t at = heard.size();
    heard.resize(at + static_cast<size_t>(length) / 2);
    std::memcpy(heard.data() + at, stream, static_cast<size_t>(length) / 2 * 2);
}

class MidiMusic : public testing::Test {
protected:
    void SetUp() override
    {
        fs::copy_file(demoMusic(), "music.mid");
        test::writeFile("tune.mid", shortTune());
    }

    test::TemporaryCurrentFolder m_folder { "autorun-synthesizer" };
};

}

TEST_F(MidiMusic, PlaysOnTheSynthesizerSettingsOfThePlayer)
{
    // The values FluidSynth is asked to take differ from its own defaults (256 voices, the
    // samples locked), so an unreached synthesizer shows.
    EXPECT_EQ(musicSynthesizerSettings.polyphony, 32);
    EXPECT_FALSE(musicSynthesizerSettings.locksMemory);
    {
        const auto music = createMusicPlayer();
        // Every opening makes SDL_mixer a new synthesizer, the earlier one freed.
        for (int opening = 0; opening < 2; ++opening) {
            music->setFileName("music.mid");
            music->open();
            music->play();
            ASSERT_TRUE(QTest::qWaitFor([&] { return mixer(*music).isPlaying(); }, 30000)) << "the music starts once loaded";
            ASSERT_EQ(Mix_GetMusicType(nullptr), MUS_MID);
            // As the synthesizer playing it reports itself.
            const std::optional<SynthesizerSettings> playing = newestSynthesizerSettings();
            ASSERT_TRUE(playing.has_value()) << "the synthesizer SDL_mixer made was not the player's";
            EXPECT_EQ(playing->polyphony, 32);
            EXPECT_FALSE(playing->locksMemory);
        }
    }
    // The player gone, its music and synthesizer are freed.
    EXPECT_FALSE(newestSynthesizerSettings().has_value());
}

TEST_F(MidiMusic, ALoopingPieceIsHeardAgainAsItsFirstPassWas)
{
    const auto music = createMusicPlayer();
    ASSERT_TRUE(mixer(*music).hasAudio()) << "the dummy audio driver should open";
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 2);

    music->setLooping(true);
    music->setFileName("tune.mid");
    music->open();
    {
        const std::lock_guard lock(heardMutex);
        heard.clear();
    }
    Mix_SetPostMix(keepMixed, nullptr);
    music->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return newestSynthesizerReplayedFrames() > 0; }, 30000)) << "the pass is never replayed";
    EXPECT_TRUE(mixer(*music).isPlaying());
    // One pass, to FluidSynth's blocks of 64 frames.
    const size_t pass = newestSynthesizerReplayedFrames();
    EXPECT_NEAR(static_cast<double>(pass), 0.25 * frequency, 128);
    // The first pass, then two more, the last of them replayed through and through.
    const auto firstSound = [] {
        return static_cast<size_t>(std::find_if(heard.begin(), heard.end(), [](std::int16_t s) { return s != 0; }) - heard.begin());
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::lock_guard lock(heardMutex);
        return heard.size() > firstSound() + 6 * pass;
    }, 30000));
    Mix_SetPostMix(nullptr, nullptr);
    const std::lock_guard lock(heardMutex);
    const auto start = static_cast<long>(firstSound());
    // The first pass began with the block its first note sounds in; the second pass's
    // first block was synthesized again, as heard.
    const auto samples = static_cast<long>(2 * (pass - 64));
    const std::vector<std::int16_t> first(heard.begin() + start, heard.begin() + start + samples);
    const auto thirdStart = start + 2 * 2 * static_cast<long>(pass);
    const std::vector<std::int16_t> third(heard.begin() + thirdStart, heard.begin() + thirdStart + samples);
    EXPECT_TRUE(first == third) << "the third pass differs from the first";
    EXPECT_GT(*std::max_element(third.begin(), third.end()), 1000) << "the replayed pass is silent";
}

TEST_F(MidiMusic, APiecePlayedOnceIsSynthesizedToItsEnd)
{
    const auto music = createMusicPlayer();
    music->setFileName("tune.mid");
    music->open();
    music->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mixer(*music).isPlaying(); }, 30000));
    // It ends, its last notes rung out, with nothing replayed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mixer(*music).isPlaying(); }, 30000));
    EXPECT_EQ(newestSynthesizerReplayedFrames(), 0U);
}

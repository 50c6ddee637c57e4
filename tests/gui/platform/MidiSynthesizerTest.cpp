#include "platform/Factories.h"
#include "platform/MidiSynthesizer.h"
#include "platform/MixerSoundPlayer.h"
#include "support/Files.h"

#include <SDL_mixer.h>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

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

class MidiMusic : public testing::Test {
protected:
    void SetUp() override { fs::copy_file(demoMusic(), "music.mid"); }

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

#include "core/Exception.h"
#include "platform/Factories.h"
#include "platform/MixerSoundPlayer.h"

#include <SDL_mixer.h>
#include <QDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace autorun;
using namespace autorun::platform;
namespace fs = std::filesystem;

namespace {

// A sine tone as a 16-bit mono WAV file.
void writeTone(const fs::path& path, double seconds, double frequency = 440)
{
    constexpr uint32_t rate = 22050;
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * frequency * i / rate))));
}

fs::path demoMedia(const char* name)
{
    const char* source = std::getenv("AUTORUN_SOURCE_DIR");
    return fs::path(source ? source : AUTORUN_FALLBACK_SOURCE_DIR) / "demo" / "media" / name;
}

std::string errorOf(SoundPlayer& player)
{
    try {
        player.open();
    } catch (const Exception& error) {
        return error.message();
    }
    return "(no error)";
}

// Waits, letting the event loop run, until `done` holds or two seconds pass.
template<typename Done>
bool waitFor(Done done)
{
    for (int waited = 0; waited < 2000; waited += 10) {
        if (done())
            return true;
        QTest::qWait(10);
    }
    return done();
}

// A menu folder made current: relative sound names resolve against it.
class SoundFolder : public testing::Test {
protected:
    void SetUp() override
    {
        m_previous = fs::current_path();
        m_dir = fs::temp_directory_path() / ("autorun-sound-" + std::to_string(::getpid()) + "-"
            + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "sounds");
        fs::current_path(m_dir);
        writeTone("long.wav", 3.0);
        // Long enough to be still playing when a busy machine gets round to looking.
        writeTone("short.wav", 0.3, 880);
        writeTone(fs::path("sounds") / "click.wav", 1.0);
        writeTone(fs::u8path("звук.wav"), 1.0);
        std::ofstream("text.wav") << "this is no sound at all\n";
        fs::copy_file(demoMedia("music.mid"), "music.mid");
    }
    void TearDown() override
    {
        fs::current_path(m_previous);
        fs::remove_all(m_dir);
    }

    fs::path m_dir;
    fs::path m_previous;
};

MixerSoundPlayer& mixer(SoundPlayer& player)
{
    return dynamic_cast<MixerSoundPlayer&>(player);
}

}

TEST_F(SoundFolder, OpensAndPlaysEveryKindOfName)
{
    struct Row {
        std::string name; // menu text
        bool music;
    };
    const Row rows[] {
        { "short.wav", false },
        { "sounds\\click.wav", false },
        { "\xE7\xE2\xF3\xEA.wav", false }, // "звук.wav" in Windows-1251
        { "music.mid", true },
        { "music.mid", false },
        { "short.wav", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name + (row.music ? " as music" : " as a click"));
        const auto player = row.music ? createMusicPlayer() : createSoundPlayer();
        ASSERT_TRUE(mixer(*player).hasAudio()) << "the dummy audio driver should open";
        player->setFileName(row.name);
        EXPECT_EQ(player->fileName(), row.name);
        ASSERT_NO_THROW(player->open());
        player->play();
        EXPECT_TRUE(mixer(*player).isPlaying());
        player->stop();
        EXPECT_FALSE(mixer(*player).isPlaying());
    }
}

TEST_F(SoundFolder, TheDemoSoundsDecode)
{
    for (const char* name : { "music.mid", "click.wav" }) {
        SCOPED_TRACE(name);
        const auto player = createMusicPlayer();
        player->setFileName(demoMedia(name).string());
        EXPECT_NO_THROW(player->open());
    }
}

TEST_F(SoundFolder, FilesThatCannotBeOpenedRaiseTheReason)
{
    for (const bool music : { false, true }) {
        SCOPED_TRACE(music ? "music" : "click");
        const auto player = music ? createMusicPlayer() : createSoundPlayer();
        player->setFileName("missing.wav");
        EXPECT_EQ(errorOf(*player), "Cannot open file \"missing.wav\". No such file or directory");
        player->setFileName("sounds");
        EXPECT_EQ(errorOf(*player), "Cannot open file \"sounds\". Is a directory");

        // The decoder's own words follow the name.
        player->setFileName("text.wav");
        const std::string error = errorOf(*player);
        const std::string prefix = "Cannot open file \"text.wav\". ";
        ASSERT_EQ(error.substr(0, prefix.size()), prefix);
        EXPECT_GT(error.size(), prefix.size());

        // A failed open leaves nothing to play.
        player->play();
        EXPECT_FALSE(mixer(*player).isPlaying());
    }
}

TEST_F(SoundFolder, ANewClickCutsOffThePreviousOne)
{
    const auto clicks = createSoundPlayer();
    const int channel = mixer(*clicks).channel();
    ASSERT_GE(channel, 0);
    clicks->setFileName("long.wav");
    clicks->open();
    clicks->play();
    ASSERT_TRUE(Mix_Playing(channel));
    const Uint32 longLength = Mix_GetChunk(channel)->alen;

    clicks->setFileName("short.wav");
    clicks->open();
    EXPECT_FALSE(Mix_Playing(channel)) << "opening the next sound stops the previous one";
    clicks->play();
    EXPECT_TRUE(Mix_Playing(channel));
    ASSERT_NE(Mix_GetChunk(channel), nullptr);
    EXPECT_LT(Mix_GetChunk(channel)->alen, longLength) << "the channel plays the short sound now";
    EXPECT_TRUE(mixer(*clicks).isPlaying());
}

TEST_F(SoundFolder, PlayersDoNotCutEachOtherOff)
{
    const auto music = createMusicPlayer();
    const auto clicks = createSoundPlayer();
    const auto beeps = createSoundPlayer();
    EXPECT_NE(mixer(*clicks).channel(), mixer(*beeps).channel());
    music->setFileName("music.mid");
    music->open();
    music->play();
    for (SoundPlayer* player : { clicks.get(), beeps.get() }) {
        player->setFileName("long.wav");
        player->open();
        player->play();
    }
    EXPECT_TRUE(mixer(*music).isPlaying());
    EXPECT_TRUE(mixer(*clicks).isPlaying());
    EXPECT_TRUE(mixer(*beeps).isPlaying());
}

TEST_F(SoundFolder, PlayingAtTheEndStartsAgainOnlyWithAutoRewind)
{
    for (const bool music : { false, true }) {
        SCOPED_TRACE(music ? "music" : "click");
        const auto player = music ? createMusicPlayer() : createSoundPlayer();
        player->setFileName("short.wav");
        player->open();
        player->play();
        ASSERT_TRUE(waitFor([&] { return !mixer(*player).isPlaying(); })) << "a short sound ends";

        player->play();
        EXPECT_FALSE(mixer(*player).isPlaying()) << "without auto-rewind it stays at the end";
        player->setAutoRewind(true);
        player->play();
        EXPECT_TRUE(mixer(*player).isPlaying());
        // Once per play: it does not loop by itself.
        EXPECT_TRUE(waitFor([&] { return !mixer(*player).isPlaying(); }));
    }
}

TEST_F(SoundFolder, StopPausesAndPlayGoesOn)
{
    const auto music = createMusicPlayer();
    music->setFileName("long.wav");
    music->open();
    music->play();
    music->stop();
    EXPECT_FALSE(mixer(*music).isPlaying());
    EXPECT_EQ(Mix_PausedMusic(), 1);
    music->play();
    EXPECT_TRUE(mixer(*music).isPlaying());
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST_F(SoundFolder, WithoutAnAudioDeviceThePlayerIsSilentButWorks)
{
    // No player is alive here, so the next one opens the device afresh with this driver.
    const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
    ::setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    {
        for (const bool music : { false, true }) {
            SCOPED_TRACE(music ? "music" : "click");
            const auto player = music ? createMusicPlayer() : createSoundPlayer();
            EXPECT_FALSE(mixer(*player).hasAudio());
            EXPECT_EQ(mixer(*player).channel(), -1);
            player->setFileName("music.mid");
            EXPECT_NO_THROW(player->open());
            player->setAutoRewind(true);
            player->play();
            player->play();
            player->stop();
            EXPECT_FALSE(mixer(*player).isPlaying());
            // Existence is still checked, decoding cannot be.
            player->setFileName("missing.wav");
            EXPECT_EQ(errorOf(*player), "Cannot open file \"missing.wav\". No such file or directory");
            player->setFileName("text.wav");
            EXPECT_NO_THROW(player->open());
        }
    }
    if (driver.empty())
        ::unsetenv("SDL_AUDIODRIVER");
    else
        ::setenv("SDL_AUDIODRIVER", driver.c_str(), 1);

    const auto player = createSoundPlayer();
    EXPECT_EQ(mixer(*player).hasAudio(), driver == "dummy");
}

TEST_F(SoundFolder, TheProgramStillEndsOnSigtermOnceSoundIsOn)
{
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGTERM, nullptr, &before), 0);
    const auto player = createMusicPlayer();
    ASSERT_TRUE(mixer(*player).hasAudio());
    for (const int signal : { SIGTERM, SIGINT }) {
        SCOPED_TRACE(signal);
        struct sigaction now {};
        ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "the audio library must not take over the signal";
    }
    EXPECT_EQ(before.sa_handler, SIG_DFL);
}

TEST_F(SoundFolder, MusicStillPlayingWhenTheProgramEnds)
{
    // Destroyed among the static objects at exit, after the QApplication and the test
    // framework: the device must outlive it and close cleanly after it.
    static std::unique_ptr<SoundPlayer> lingering = createMusicPlayer();
    static std::unique_ptr<SoundPlayer> lingeringClick = createSoundPlayer();
    lingering->setFileName((m_dir / "music.mid").string());
    lingering->open();
    lingering->play();
    lingeringClick->setFileName((m_dir / "long.wav").string());
    lingeringClick->open();
    lingeringClick->play();
    EXPECT_TRUE(mixer(*lingering).isPlaying());
}

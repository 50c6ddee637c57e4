#include "core/Exception.h"
#include "platform/AudioDevice.h"
#include "platform/Factories.h"
#include "platform/MixerSoundPlayer.h"
#include "core/SoundSignature.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/ScopedEnvironment.h"
#include "support/Wave.h"

#include <SDL_mixer.h>
#include <QDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace autorun;
using namespace autorun;
using namespace autorun::platform;
namespace fs = std::filesystem;

namespace {

// A sine tone as a 16-bit mono WAV file.
void writeTone(const fs::path& path, double seconds, double frequency = 440)
{
    test::writeFile(path, test::toneWave(seconds, frequency));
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

// Waits, letting the event loop run, until the player is heard. MIDI music loads in the
// background, which takes seconds on a busy machine with a large soundfont.
bool waitForSound(SoundPlayer& player)
{
    return QTest::qWaitFor([&] { return dynamic_cast<MixerSoundPlayer&>(player).isPlaying(); }, 30000);
}

// Music of an earlier test may still be playing. The stream becomes the player's, and the
// player's next open() halts it.
void takeOverTheMusicStream(SoundPlayer& player)
{
    player.setFileName("short.wav");
    player.open();
    player.play();
}

// Waits until background music has loaded, or failed to.
bool waitForLoad(SoundPlayer& player)
{
    return QTest::qWaitFor([&] { return !dynamic_cast<MixerSoundPlayer&>(player).isLoading(); }, 30000);
}

// A menu folder made current: relative sound names resolve against it.
class SoundFolder : public testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories("sounds");
        writeTone("long.wav", 3.0);
        // Long enough to be still playing when a busy machine gets round to looking.
        writeTone("short.wav", 0.3, 880);
        writeTone(fs::path("sounds") / "click.wav", 1.0);
        writeTone(fs::u8path("звук.wav"), 1.0);
        writeTone("wave.mid", 1.0);
        test::writeFile("text.wav", "this is no sound at all\n");
        fs::copy_file(demoMedia("music.mid"), "music.mid");
    }

    test::TemporaryCurrentFolder m_folder { "autorun-sound" };
};

MixerSoundPlayer& mixer(SoundPlayer& player)
{
    return dynamic_cast<MixerSoundPlayer&>(player);
}

// Keeps every thread from opening the audio device, from a thread of its own, until let
// go or until `limit` has passed: a player that wrongly waits for the device on the GUI
// thread is held up, not hung for good.
class OpeningHeld {
public:
    explicit OpeningHeld(std::chrono::milliseconds limit = std::chrono::seconds(2))
        : m_limit(limit)
        , m_holder([this] { hold(); })
    {
        m_held.get_future().wait();
    }
    ~OpeningHeld() { letGo(); }

    // Ends the hold and waits until it has ended.
    void letGo()
    {
        m_letGo = true;
        if (m_holder.joinable())
            m_holder.join();
    }
    // Ends the hold without waiting: whoever waits to open the device races the caller.
    void release() { m_letGo = true; }
    // Whether the hold has ended (by time or by being let go).
    bool isOver() const { return m_over; }

private:
    void hold()
    {
        const auto lock = AudioDevice::holdOpening();
        m_held.set_value();
        const auto until = std::chrono::steady_clock::now() + m_limit;
        while (!m_letGo && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_over = true;
    }

    std::chrono::milliseconds m_limit;
    std::promise<void> m_held;
    std::atomic<bool> m_letGo { false };
    std::atomic<bool> m_over { false };
    std::thread m_holder;
};

}

TEST_F(SoundFolder, OpensAndPlaysEveryKindOfName)
{
    struct Row {
        std::string name; // menu text
        bool music;
        bool inBackground { false };
    };
    const Row rows[] {
        { "short.wav", false },
        { "sounds\\click.wav", false },
        { "\xE7\xE2\xF3\xEA.wav", false }, // "звук.wav" in Windows-1251
        { "music.mid", true, true },
        { "music.mid", false },
        { "short.wav", true },
        { "wave.mid", true }, // played for what it holds
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name + (row.music ? " as music" : " as a click"));
        const auto player = row.music ? createMusicPlayer() : createSoundPlayer();
        ASSERT_TRUE(mixer(*player).hasAudio()) << "the dummy audio driver should open";
        player->setFileName(row.name);
        EXPECT_EQ(player->fileName(), row.name);
        ASSERT_NO_THROW(player->open());
        player->play();
        EXPECT_EQ(mixer(*player).isLoading(), row.inBackground);
        EXPECT_TRUE(waitForSound(*player));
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

// A FIFO would hold the player in its open until a writer came, a device never ends: both
// are refused before they are opened, as every file a menu names.
TEST_F(SoundFolder, AFifoOrADeviceIsNoSound)
{
    ASSERT_EQ(::mkfifo("fifo.wav", 0600), 0);
    fs::create_symlink("/dev/zero", "zero.mid");
    for (const bool music : { false, true }) {
        SCOPED_TRACE(music ? "music" : "click");
        for (const std::string name : { "fifo.wav", "zero.mid", "/dev/null" }) {
            const auto player = music ? createMusicPlayer() : createSoundPlayer();
            player->setFileName(name);
            EXPECT_EQ(errorOf(*player), "Cannot open file \"" + name + "\". The path is not a regular file");
        }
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

// Bytes of no sound format at all, whatever the name says: one reason for both players and
// every decoder a name would pick (the Windows player gives the same).
TEST_F(SoundFolder, BytesOfNoSoundFormatAreUnrecognizedWhateverTheirName)
{
    for (const char* name : { "junk.wav", "junk.mp3", "junk.ogg", "junk.flac", "junk" })
        test::writeFile(name, "this is no sound at all, only bytes\n");
    for (const bool music : { false, true }) {
        SCOPED_TRACE(music ? "music" : "click");
        for (const std::string name : { "junk.wav", "junk.mp3", "junk.ogg", "junk.flac", "junk" }) {
            const auto player = music ? createMusicPlayer() : createSoundPlayer();
            player->setFileName(name);
            EXPECT_EQ(errorOf(*player), "Cannot open file \"" + name + "\". Unrecognized audio format");
        }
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
    ASSERT_TRUE(waitForSound(*music));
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

// Counts the bytes the mixer has put out: the audio clock, which runs at the dummy driver's
// pace however busy the machine is.
std::atomic<long long> mixedBytes { 0 };

void countMixedBytes(void*, Uint8*, int length)
{
    mixedBytes += length;
}

TEST_F(SoundFolder, LoopingMusicPlaysOnPastItsEndUntilStopped)
{
    const auto player = createMusicPlayer();
    takeOverTheMusicStream(*player);
    ASSERT_TRUE(mixer(*player).hasAudio()) << "the dummy audio driver should open";
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    const long long bytesPerSecond = static_cast<long long>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);

    player->setLooping(true);
    player->setFileName("short.wav"); // 0.3 seconds
    player->open();
    player->play();
    mixedBytes = 0;
    Mix_SetPostMix(countMixedBytes, nullptr);
    // A second of sound has gone out: a piece played once would have ended three times over.
    const bool mixedASecond = QTest::qWaitFor([&] { return mixedBytes > bytesPerSecond; }, 30000);
    Mix_SetPostMix(nullptr, nullptr);
    ASSERT_TRUE(mixedASecond);
    EXPECT_TRUE(mixer(*player).isPlaying());

    player->stop();
    EXPECT_FALSE(mixer(*player).isPlaying());
    // Another piece without the flag plays once, as before.
    player->setLooping(false);
    player->open();
    player->play();
    EXPECT_TRUE(waitFor([&] { return !mixer(*player).isPlaying(); }));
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
    {
        const test::ScopedEnvironment noDevice { "SDL_AUDIODRIVER", "nonexistent" };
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

    const auto player = createSoundPlayer();
    EXPECT_EQ(mixer(*player).hasAudio(), driver == "dummy");
}

// These need the device closed at their start: they run before any test leaves a player
// alive until the program ends.
TEST_F(SoundFolder, MidiMusicOpensWithoutWaitingForTheAudioDevice)
{
    const auto device = AudioDevice::acquire();
    ASSERT_FALSE(device->isOpen()) << "no player of an earlier test may be alive";
    const auto music = createMusicPlayer();
    OpeningHeld held;
    music->setFileName("music.mid");
    music->open();
    music->play();
    EXPECT_FALSE(held.isOver()) << "open() and play() waited for the audio device";
    EXPECT_FALSE(device->isOpen());
    EXPECT_TRUE(mixer(*music).isLoading());
    held.letGo();
    EXPECT_TRUE(waitForSound(*music)) << "the music starts once the device is open and it has loaded";
    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_MID);
}

TEST_F(SoundFolder, AClickOpensWhileTheMusicOpensTheDevice)
{
    struct Row {
        const char* name;
        bool holdOpening; // the loader waits to open the device until the click is under way
        int clickAfterMilliseconds;
    };
    const Row rows[] {
        { "at once", false, 0 },
        { "a little later", false, 3 },
        { "racing for the device", true, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(AudioDevice::acquire()->isOpen()) << "each round opens a device of its own";
        std::optional<OpeningHeld> held;
        if (row.holdOpening)
            held.emplace();
        const auto music = createMusicPlayer();
        music->setFileName("music.mid");
        music->open();
        music->play();
        std::this_thread::sleep_for(std::chrono::milliseconds(row.clickAfterMilliseconds));
        if (held)
            held->release();
        const auto click = createSoundPlayer();
        ASSERT_TRUE(mixer(*click).hasAudio());
        EXPECT_GE(mixer(*click).channel(), 0);
        click->setFileName("long.wav");
        click->open();
        click->play();
        EXPECT_TRUE(mixer(*click).isPlaying());
        EXPECT_TRUE(waitForSound(*music));
        EXPECT_TRUE(mixer(*click).isPlaying());
        held.reset();
    }
}

TEST_F(SoundFolder, APlayerCanGoWhileItsLoaderOpensTheDevice)
{
    for (const bool held : { false, true }) {
        SCOPED_TRACE(held ? "opening held" : "opening free");
        ASSERT_FALSE(AudioDevice::acquire()->isOpen());
        std::optional<OpeningHeld> hold;
        if (held)
            hold.emplace(std::chrono::milliseconds(20));
        {
            // Gone, perhaps before its loader could open the device: it waits for the loader.
            const auto music = createMusicPlayer();
            music->setFileName("music.mid");
            music->open();
            music->play();
        }
        hold.reset();
    }
    const auto music = createMusicPlayer();
    music->setFileName("long.wav");
    music->open();
    music->play();
    EXPECT_TRUE(mixer(*music).isPlaying());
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
    lingering->setFileName((m_folder.path() / "music.mid").string());
    lingering->open();
    lingering->play();
    lingeringClick->setFileName((m_folder.path() / "long.wav").string());
    lingeringClick->open();
    lingeringClick->play();
    EXPECT_TRUE(waitForSound(*lingering));
}

TEST(SoundSignature, TheFirstBytesTellMidiFromSampledSound)
{
    using namespace std::string_view_literals;
    struct Row {
        std::string_view header;
        SoundContent content;
    };
    const Row rows[] {
        { "MThd\0\0\0\6\0\1"sv, SoundContent::Midi },
        { "RIFF\x10\0\0\0RMIDdata"sv, SoundContent::Midi },
        { "RIFF\x10\0\0\0WAVEfmt "sv, SoundContent::Audio },
        { "FORM\x10\0\0\0AIFFCOMM"sv, SoundContent::Audio },
        { "FORM\x10\0\0\0AIFC"sv, SoundContent::Audio },
        { "OggS\0\2"sv, SoundContent::Audio },
        { "fLaC\0\0\0\x22"sv, SoundContent::Audio },
        { "ID3\4\0"sv, SoundContent::Audio },
        { "\xFF\xFB\x90\x64"sv, SoundContent::Audio }, // MPEG-1 layer III frame
        { "\xFF\xE0\0\0"sv, SoundContent::Unknown }, // reserved layer
        { "RIFF\x10\0\0\0AVI LIST"sv, SoundContent::Unknown },
        { "XXXX\x10\0\0\0WAVE"sv, SoundContent::Unknown }, // WAVE outside a RIFF container
        { "FORM\x10\0\0\0WAVE"sv, SoundContent::Unknown },
        { "MTh"sv, SoundContent::Unknown },
        { "this is no sound at all"sv, SoundContent::Unknown },
        { ""sv, SoundContent::Unknown },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.header));
        EXPECT_EQ(soundContentOf(row.header), row.content);
    }
}

TEST_F(SoundFolder, MidiMusicOpensAndPlaysWithoutWaitingForTheSynthesizer)
{
    const auto music = createMusicPlayer();
    music->setFileName("music.mid");
    music->open();
    music->play();
    // Still loading when both have returned: the window shows while the soundfont loads.
    EXPECT_TRUE(mixer(*music).isLoading());
    EXPECT_FALSE(mixer(*music).isPlaying());
    EXPECT_TRUE(waitForSound(*music)) << "the music starts once loaded";
    EXPECT_FALSE(mixer(*music).isLoading());
    EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_MID);
}

TEST_F(SoundFolder, FilesNamedAsMidiThatAreNoSoundRaiseAtOpen)
{
    test::writeFile("text.mid", "this is no sound at all\n");
    test::writeFile("empty.mid", "");
    test::writeFile("TEXT.MIDI", "MTh");
    for (const char* name : { "text.mid", "empty.mid", "TEXT.MIDI" }) {
        SCOPED_TRACE(name);
        const auto music = createMusicPlayer();
        music->setFileName(name);
        EXPECT_EQ(errorOf(*music), "Cannot open file \"" + std::string(name) + "\". Not a MIDI file");
        EXPECT_FALSE(mixer(*music).isLoading());
        music->play();
        EXPECT_FALSE(mixer(*music).isPlaying());
    }
}

TEST_F(SoundFolder, OnlyTheNewestMusicIsEverHeard)
{
    fs::copy_file("music.mid", "other.mid");
    const auto music = createMusicPlayer();
    takeOverTheMusicStream(*music);

    // A menu switch opens the next menu's music while the first still loads.
    music->setFileName("music.mid");
    music->open();
    music->play();
    music->setFileName("other.mid");
    music->open();
    ASSERT_TRUE(waitForLoad(*music));
    EXPECT_EQ(Mix_PlayingMusic(), 0) << "the superseded music was asked to play, the new one was not";
    EXPECT_FALSE(mixer(*music).isPlaying());
    music->play();
    EXPECT_TRUE(mixer(*music).isPlaying()) << "loaded music starts at once";

    // Stopped before it had loaded: it stays quiet.
    music->setFileName("music.mid");
    music->open();
    music->play();
    music->stop();
    ASSERT_TRUE(waitForLoad(*music));
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    music->play();
    EXPECT_TRUE(mixer(*music).isPlaying());

    // Sampled music needs no background load and replaces a MIDI piece still loading.
    music->setFileName("music.mid");
    music->open();
    music->play();
    music->setFileName("long.wav");
    music->open();
    music->play();
    EXPECT_TRUE(mixer(*music).isPlaying());
    EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_WAV);
    QTest::qWait(300);
    EXPECT_EQ(Mix_GetMusicType(nullptr), MUS_WAV);
}

TEST_F(SoundFolder, APlayerCanGoWhileItsMusicLoads)
{
    for (int round = 0; round < 3; ++round) {
        const auto music = createMusicPlayer();
        music->setFileName("music.mid");
        music->open();
        music->play();
        if (round > 0) {
            music->setFileName("music.mid");
            music->open();
        }
        if (round > 1)
            QTest::qWait(round * 20);
    }
    // The next player still gets the stream.
    const auto music = createMusicPlayer();
    music->setFileName("long.wav");
    music->open();
    music->play();
    EXPECT_TRUE(mixer(*music).isPlaying());
}

TEST_F(SoundFolder, MusicTheSynthesizerRefusesLaterStaysSilent)
{
    const auto music = createMusicPlayer();
    ASSERT_TRUE(mixer(*music).hasAudio());
    takeOverTheMusicStream(*music);
    const std::string soundFonts = Mix_GetSoundFonts() ? Mix_GetSoundFonts() : "";
    bool loaded = false;
    {
        // Without a soundfont the synthesizer refuses every piece (and this machine has no
        // TiMidity++ set up to fall back on), but only after open() has passed the file.
        const test::ScopedEnvironment noSoundFonts { "SDL_SOUNDFONTS", "" };
        Mix_SetSoundFonts(nullptr);
        music->setFileName("music.mid");
        EXPECT_NO_THROW(music->open());
        music->play();
        loaded = waitForLoad(*music);
        Mix_SetSoundFonts(soundFonts.empty() ? nullptr : soundFonts.c_str());
    }
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(mixer(*music).isPlaying());
    music->play();
    EXPECT_FALSE(mixer(*music).isPlaying());

    // The player still works for the next file.
    music->setFileName("music.mid");
    music->open();
    music->play();
    EXPECT_TRUE(waitForSound(*music));
}

TEST_F(SoundFolder, MusicStillLoadingWhenTheProgramEnds)
{
    // Destroyed among the static objects at exit with its load perhaps still running. It is
    // not asked to play, so that it cannot take the music stream from a later test.
    static std::unique_ptr<SoundPlayer> loading = createMusicPlayer();
    loading->setFileName((m_folder.path() / "music.mid").string());
    loading->open();
    EXPECT_TRUE(mixer(*loading).isLoading());
}

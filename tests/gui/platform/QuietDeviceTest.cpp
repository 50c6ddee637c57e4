// Once nothing is heard the audio device stops mixing, and any new sound sets it going
// again at once. What the mixer puts out is counted on its own thread (a post-mix hook on
// the real SDL_mixer, the dummy driver's clock): a held device puts out nothing.
#include "platform/AudioDevice.h"
#include "platform/Factories.h"
#include "platform/MixerSoundPlayer.h"
#include "platform/ProgramEnd.h"
#include "support/Files.h"
#include "support/Wave.h"

#include <SDL_mixer.h>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace autorun;
using namespace autorun::platform;
namespace fs = std::filesystem;

namespace {

// Deadlines, not timings: a busy machine may take long to get round to any of it.
constexpr int deadlineMilliseconds = 20000;
// Several of the dummy driver's buffers (46 ms each): a running device mixes in that time.
constexpr int severalBuffersMilliseconds = 200;

void writeTone(const fs::path& path, double seconds)
{
    test::writeFile(path, test::toneWave(seconds));
}

fs::path demoMusic()
{
    const char* source = std::getenv("AUTORUN_SOURCE_DIR");
    return fs::path(source ? source : AUTORUN_FALLBACK_SOURCE_DIR) / "demo" / "media" / "music.mid";
}

std::atomic<long long> mixedBytes { 0 };

void countMixedBytes(void*, Uint8*, int length)
{
    mixedBytes += length;
}

MixerSoundPlayer& mixer(SoundPlayer& player)
{
    return dynamic_cast<MixerSoundPlayer&>(player);
}

class QuietDevice : public testing::Test {
protected:
    void SetUp() override
    {
        writeTone("click.wav", 0.1);
        writeTone("tune.wav", 0.3);
        fs::copy_file(demoMusic(), "music.mid");
        m_device = AudioDevice::acquire();
        mixedBytes = 0;
        Mix_SetPostMix(countMixedBytes, nullptr);
    }
    void TearDown() override { Mix_SetPostMix(nullptr, nullptr); }

    bool waitUntilHeld() const
    {
        return QTest::qWaitFor([&] { return m_device->isHeld(); }, deadlineMilliseconds);
    }
    // The mixer puts out nothing for a while.
    static bool mixesNothing()
    {
        mixedBytes = 0;
        QTest::qWait(severalBuffersMilliseconds);
        return mixedBytes == 0;
    }
    static bool mixesAgain()
    {
        mixedBytes = 0;
        return QTest::qWaitFor([] { return mixedBytes > 0; }, deadlineMilliseconds);
    }

    test::TemporaryCurrentFolder m_folder { "autorun-quiet-device" };
    std::shared_ptr<AudioDevice> m_device;
};

TEST_F(QuietDevice, AClickThatEndedLetsTheDeviceRestAndTheNextClickIsHeard)
{
    auto click = createSoundPlayer();
    click->setFileName("click.wav");
    click->open();
    ASSERT_TRUE(mixer(*click).hasAudio()) << "the dummy audio driver should open";
    click->play();
    EXPECT_FALSE(m_device->isHeld());

    ASSERT_TRUE(waitUntilHeld());
    EXPECT_FALSE(mixer(*click).isPlaying());
    EXPECT_TRUE(mixesNothing());

    // Played to its end, a click sounds again from its start when rewound.
    click->setAutoRewind(true);
    click->play();
    EXPECT_FALSE(m_device->isHeld());
    EXPECT_TRUE(mixer(*click).isPlaying());
    EXPECT_TRUE(mixesAgain());
    ASSERT_TRUE(waitUntilHeld());

    // A click paused halfway is not heard either.
    auto other = createSoundPlayer();
    other->setFileName("tune.wav");
    other->setLooping(true);
    other->open();
    other->play();
    EXPECT_TRUE(mixesAgain());
    other->stop();
    ASSERT_TRUE(waitUntilHeld());
    other->play();
    EXPECT_TRUE(mixer(*other).isPlaying());
    EXPECT_TRUE(mixesAgain());
    other.reset();
    ASSERT_TRUE(waitUntilHeld());

    // Closing the device with its thread held must not wait for that thread for ever.
    click.reset();
    m_device.reset();
}

// A menu with click sounds has its device opened once the event loop runs, on a thread of
// its own; the opened device rests until the first click, which is heard at once.
TEST_F(QuietDevice, APreparedDeviceOpensInTheBackgroundAndRestsUntilTheFirstClick)
{
    m_device.reset();
    const std::shared_ptr<void> prepared = prepareClickSounds();
    m_device = AudioDevice::acquire();
    EXPECT_FALSE(m_device->isOpen()) << "nothing opens before the event loop runs";
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_device->isOpen(); }, deadlineMilliseconds));
    ASSERT_TRUE(waitUntilHeld()) << "a prepared device must not mix silence until the first sound";
    EXPECT_TRUE(mixesNothing());

    auto click = createSoundPlayer();
    click->setFileName("click.wav");
    click->open();
    click->play();
    EXPECT_FALSE(m_device->isHeld());
    EXPECT_TRUE(mixesAgain());
    ASSERT_TRUE(waitUntilHeld());
    click.reset();
    m_device.reset();
}

TEST_F(QuietDevice, MusicKeepsItGoingWhileItPlaysAndPausedOrEndedItRests)
{
    auto music = createMusicPlayer();
    music->setFileName("tune.wav"); // 0.3 seconds
    music->setLooping(true);
    music->open();
    ASSERT_TRUE(mixer(*music).hasAudio());
    music->play();
    // Looping, it plays on past its end and past the device's quiet watch.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    const long long aSecond = static_cast<long long>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    mixedBytes = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return mixedBytes > aSecond; }, deadlineMilliseconds));
    EXPECT_FALSE(m_device->isHeld());
    EXPECT_TRUE(mixer(*music).isPlaying());

    // Paused, then played on.
    music->stop();
    ASSERT_TRUE(waitUntilHeld());
    EXPECT_TRUE(mixesNothing());
    EXPECT_EQ(Mix_PausedMusic(), 1);
    music->play();
    EXPECT_TRUE(mixer(*music).isPlaying());
    EXPECT_TRUE(mixesAgain());

    // Played once to its end.
    music->setLooping(false);
    music->open();
    music->play();
    ASSERT_TRUE(waitUntilHeld());
    EXPECT_FALSE(mixer(*music).isPlaying());

    // MIDI music loads on the loader's thread while the device rests, and is heard.
    music->setFileName("music.mid");
    music->open();
    music->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mixer(*music).isPlaying(); }, deadlineMilliseconds));
    EXPECT_FALSE(m_device->isHeld());
    EXPECT_TRUE(mixesAgain());
    // A newer piece drops the one loading; the loader frees what it loaded for nothing
    // (which takes the device's lock) and then loads the newer one, which is heard.
    music->open();
    music->play();
    music->setFileName("tune.wav");
    music->open();
    music->play();
    ASSERT_TRUE(waitUntilHeld());
    music->setFileName("music.mid");
    music->open();
    music->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mixer(*music).isPlaying(); }, deadlineMilliseconds));
    EXPECT_TRUE(mixesAgain());
}

// In a child process of its own: the end of the real program, once the device rests.
void endWithTheDeviceHeld()
{
    const fs::path folder = fs::temp_directory_path() / ("autorun-quiet-end-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    writeTone("click.wav", 0.1);
    auto click = createSoundPlayer();
    click->setFileName("click.wav");
    click->open();
    click->play();
    const auto device = AudioDevice::acquire();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (device->isHeld())
            QCoreApplication::quit();
    });
    poll.start(10);
    QTimer::singleShot(deadlineMilliseconds, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    const bool held = device->isHeld();
    click.reset();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    // As the program's main does, the device still held by the GUI thread.
    std::_Exit(endOfProcess(held && !testing::Test::HasFailure() ? 0 : 1));
}

TEST(QuietDeviceEnd, TheProgramEndsWithTheDeviceResting)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endWithTheDeviceHeld(), testing::ExitedWithCode(0), "");
}

}

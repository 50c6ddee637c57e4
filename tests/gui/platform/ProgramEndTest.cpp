// The end of the real program: once the application's event loop has ended, a music player
// whose load is in flight goes without waiting for it, and the load left running finishes
// without harm.
#include "platform/AudioDevice.h"
#include "platform/Factories.h"
#include "platform/MixerSoundPlayer.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace autorun;
using namespace autorun::platform;
namespace fs = std::filesystem;

namespace {

// In a child process of its own: the program's end must not leak into other tests.
void endWithAMusicLoadInFlight()
{
    const fs::path folder = fs::temp_directory_path() / ("autorun-program-end-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::copy_file(fs::path(AUTORUN_TEST_SOURCE_DIR) / "demo" / "media" / "music.mid", folder / "music.mid",
        fs::copy_options::overwrite_existing);
    fs::current_path(folder);

    // The player is made while the program runs, as the menu's music is.
    auto music = createMusicPlayer();
    QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();

    // Nobody may open the audio device: the loader stays inside its opening, where it
    // cannot be interrupted. Waiting for it would wait for this lock, that is for ever.
    auto opening = AudioDevice::holdOpening();
    music->setFileName("music.mid");
    music->open();
    music->play();
    EXPECT_TRUE(dynamic_cast<MixerSoundPlayer&>(*music).isLoading());
    // A moment for the loader to take the request and reach the device.
    QTest::qWait(50);
    music.reset();
    // Let go, the abandoned loader opens the device, finds nobody left and ends, the
    // device going with it while the program ends.
    opening.unlock();
    QTest::qWait(100);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    // Not exit(): the test program's own application object, a static one, cannot go after
    // its event loop has run.
    std::_Exit(testing::Test::HasFailure() ? 1 : 0);
}

TEST(ProgramEnd, AMusicLoadInFlightIsNotWaitedFor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endWithAMusicLoadInFlight(), testing::ExitedWithCode(0), "");
}

}

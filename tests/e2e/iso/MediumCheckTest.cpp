// verify_medium("..."): the real player, laid out with its manifest, checks its medium while
// its menu goes on. One file of the medium is a FIFO that the test writes only once it has
// seen the menu's timer tick on during the check, so the check is seen to run beside the
// menu, however fast the machine reads, and then to find the file changed.
#include "support/BuiltPrograms.h"
#include "support/ChildProcess.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace autorun {
namespace {

namespace fs = std::filesystem;
using test::TemporaryFolder;

// A ticker that makes a folder per tick, and a one-shot timer that checks the medium and
// makes a folder named after the result. Folders: the manifest names files only.
const std::string MenuText = R"([main]
caption=Check
obj_count=3
run1=v_t=0
[obj_1]
type=timer
name=ticker
interval=40
run1=v_t=calc("v_t+1")
run2=create_dir("ticks/t_v_t")
[obj_2]
type=timer
name=checker
interval=200
run1=checker.enabled=false
run2=v_ok=verify_medium("")
run3=create_dir("result_v_ok")
[obj_3]
type=label
name=hello
caption=Hi
)";

template<typename Condition>
bool eventually(double seconds, Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

size_t ticks(const fs::path& medium)
{
    return test::folderNames(medium / "ticks").size();
}

TEST(MediumCheck, ADamagedMediumIsNotWholeAndTheMenuGoesOnMeanwhile)
{
    if (!fs::exists(test::builtProgram("autorun-pack")) || !fs::exists(test::builtProgram("autorun-player")))
        GTEST_SKIP() << "autorun-pack or autorun-player is not built";
    TemporaryFolder folder;
    const fs::path medium = folder.path() / "medium";
    test::writeFile(folder.path() / "menu1.ini", MenuText);
    fs::create_directories(medium);
    test::writeFile(medium / "data.bin", std::string(4096, 'd'));
    const test::Finished laidOut = test::runProgram(test::builtProgram("autorun-pack"), { "--media", medium.string(), "menu1.ini" },
        folder.path(), test::Output::Merged);
    ASSERT_EQ(laidOut.exitCode, 0) << laidOut.out;
    // The file becomes a FIFO: the check waits on it until the test writes.
    fs::remove(medium / "data.bin");
    ASSERT_EQ(::mkfifo((medium / "data.bin").c_str(), 0644), 0);

    fs::create_directories(folder.path() / "tmp");
    const fs::path log = folder.path() / "log";
    test::Process player({ (medium / "autorun").string() },
        { "PATH=/usr/bin:/bin", "HOME=" + folder.path().string(), "TMPDIR=" + (folder.path() / "tmp").string(),
            "QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy" },
        "/", log);

    // The check has reached the file when a writer can open it: it has a reader.
    int fifo = -1;
    ASSERT_TRUE(eventually(60, [&] {
        fifo = ::open((medium / "data.bin").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return fifo >= 0;
    })) << test::readFile(log);
    const size_t before = ticks(medium);
    EXPECT_TRUE(eventually(60, [&] { return ticks(medium) >= before + 3; }))
        << "the menu's timer stood still during the check: " << before << " ticks, then " << ticks(medium);
    EXPECT_FALSE(fs::exists(medium / "result_false"));
    EXPECT_FALSE(fs::exists(medium / "result_true"));
    const std::string other(4096, 'D');
    EXPECT_EQ(::write(fifo, other.data(), other.size()), static_cast<ssize_t>(other.size()));
    ::close(fifo);

    EXPECT_TRUE(eventually(60, [&] { return fs::exists(medium / "result_false"); })) << test::readFile(log);
    EXPECT_FALSE(fs::exists(medium / "result_true"));
    EXPECT_TRUE(player.isRunning()) << test::readFile(log);
    ::kill(player.pid(), SIGTERM);
    EXPECT_EQ(player.waitForExit(20), 128 + SIGTERM);
}

TEST(MediumCheck, AWholeMediumIsWhole)
{
    if (!fs::exists(test::builtProgram("autorun-pack")) || !fs::exists(test::builtProgram("autorun-player")))
        GTEST_SKIP() << "autorun-pack or autorun-player is not built";
    TemporaryFolder folder;
    const fs::path medium = folder.path() / "medium";
    test::writeFile(folder.path() / "menu1.ini", MenuText);
    fs::create_directories(medium);
    test::writeFile(medium / "data.bin", std::string(4096, 'd'));
    ASSERT_EQ(test::runProgram(test::builtProgram("autorun-pack"), { "--media", medium.string(), "menu1.ini" }, folder.path()).exitCode, 0);
    fs::create_directories(folder.path() / "tmp");
    const fs::path log = folder.path() / "log";
    test::Process player({ (medium / "autorun").string() },
        { "PATH=/usr/bin:/bin", "HOME=" + folder.path().string(), "TMPDIR=" + (folder.path() / "tmp").string(),
            "QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy" },
        "/", log);
    EXPECT_TRUE(eventually(60, [&] { return fs::exists(medium / "result_true"); })) << test::readFile(log);
    EXPECT_FALSE(fs::exists(medium / "result_false"));
    ::kill(player.pid(), SIGTERM);
    EXPECT_EQ(player.waitForExit(20), 128 + SIGTERM);
}

}
}

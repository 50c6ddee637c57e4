// Looping music on winmm. The tests' Wine has no audio device, so the commands go to a
// stand-in for MCI that records them; the end of a play is MCI's own notification, sent to
// the player's window as MCI would send it.
#include "win32/WinmmSoundPlayer.h"

#include "support/Files.h"
#include "support/Wave.h"

#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace autorun::win32 {
namespace {

namespace fs = std::filesystem;

constexpr unsigned Device = 7;

class RecordingMci final : public MciDevices {
public:
    std::vector<std::wstring> sent;
    bool device { true };

    bool hasDeviceFor(SoundContent) const override { return device; }
    unsigned long send(const std::wstring& command, std::wstring*, HWND notify) override
    {
        // The alias is the player's own: the tests compare what follows it.
        std::wstring text = command;
        if (const size_t at = text.find(L"autorun_sound_"); at != std::wstring::npos)
            text.replace(at, text.find_first_not_of(L"0123456789", at + 14) - at, L"A");
        if (!text.starts_with(L"open "))
            sent.push_back(text + (notify ? L" -> window" : L""));
        return 0;
    }
    unsigned deviceOf(const std::wstring&) const override { return Device; }
    std::wstring errorText(unsigned long) const override { return L"no such device"; }

    // The commands sent since the last call.
    std::vector<std::wstring> taken()
    {
        std::vector<std::wstring> result;
        result.swap(sent);
        return result;
    }
};

class MusicLoop : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
    fs::path previous = fs::current_path();
    RecordingMci mci;
    WinmmSoundPlayer player { SoundRole::Music, mci };

    void SetUp() override
    {
        fs::current_path(folder.path());
        test::writeFile(folder.file("music.wav"), test::pcmWave(8000, 8, std::string(800, '\x80')));
        player.setFileName("music.wav");
    }
    void TearDown() override { fs::current_path(previous); }

    // The play ended as MCI tells it: `how` is MCI_NOTIFY_SUCCESSFUL for a play that ran to
    // its end.
    void playEnded(WPARAM how, unsigned device = Device)
    {
        ASSERT_NE(player.notificationWindow(), nullptr);
        SendMessageW(player.notificationWindow(), MM_MCINOTIFY, how, static_cast<LPARAM>(device));
    }
};

const std::vector<std::wstring> PlayStatus { L"status A position", L"status A length" };

std::vector<std::wstring> withStatus(std::vector<std::wstring> commands)
{
    commands.insert(commands.begin(), PlayStatus.begin(), PlayStatus.end());
    return commands;
}

TEST_F(MusicLoop, LoopingMusicStartsAgainEachTimeItEndsByItself)
{
    player.setLooping(true);
    player.open();
    ASSERT_EQ(player.route(), WinmmSoundPlayer::Route::Mci);
    mci.taken();
    player.play();
    EXPECT_EQ(mci.taken(), withStatus({ L"play A notify -> window" }));
    for (int round = 0; round < 3; ++round) {
        playEnded(MCI_NOTIFY_SUCCESSFUL);
        EXPECT_EQ(mci.taken(), std::vector<std::wstring> { L"play A from 0 notify -> window" }) << round;
    }
}

TEST_F(MusicLoop, MusicThatDoesNotLoopPlaysOnce)
{
    player.open();
    mci.taken();
    player.play();
    EXPECT_EQ(mci.taken(), withStatus({ L"play A" }));
    EXPECT_EQ(player.notificationWindow(), nullptr) << "nothing waits for the end";
}

TEST_F(MusicLoop, AStoppedReplacedOrClosedPlayDoesNotComeRound)
{
    player.setLooping(true);
    player.open();
    player.play();
    mci.taken();

    // Stopped: MCI reports the play aborted; even an end reported late starts nothing.
    player.stop();
    EXPECT_EQ(mci.taken(), std::vector<std::wstring> { L"stop A" });
    playEnded(MCI_NOTIFY_ABORTED);
    playEnded(MCI_NOTIFY_SUCCESSFUL);
    EXPECT_TRUE(mci.taken().empty());

    // Played over itself: the first play is superseded, the second goes on looping.
    player.play();
    player.play();
    mci.taken();
    playEnded(MCI_NOTIFY_SUPERSEDED);
    EXPECT_TRUE(mci.taken().empty());
    playEnded(MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mci.taken(), std::vector<std::wstring> { L"play A from 0 notify -> window" });

    // Looping switched off: the piece ends at its end.
    player.setLooping(false);
    playEnded(MCI_NOTIFY_SUCCESSFUL);
    EXPECT_TRUE(mci.taken().empty());

    // Another file opened: the old device's end is no end of this one's.
    player.setLooping(true);
    player.open();
    player.play();
    mci.taken();
    playEnded(MCI_NOTIFY_SUCCESSFUL, Device + 1);
    EXPECT_TRUE(mci.taken().empty());
}

TEST_F(MusicLoop, WithoutADeviceLoopingMusicIsSilentNotBroken)
{
    mci.device = false;
    player.setLooping(true);
    player.open();
    EXPECT_EQ(player.route(), WinmmSoundPlayer::Route::Silent);
    player.play();
    player.stop();
    EXPECT_TRUE(mci.taken().empty());
}

// The system's own MCI, with whatever device the machine has, or none.
TEST(SystemMusicLoop, LoopingMusicOpensAndPlaysOnTheSystemsMci)
{
    test::TemporaryFolder folder;
    const std::string file = folder.file("music.wav");
    test::writeFile(file, test::pcmWave(8000, 8, std::string(800, '\x80')));
    WinmmSoundPlayer player(SoundRole::Music);
    player.setFileName(file);
    player.setLooping(true);
    player.open();
    player.play();
    MSG message {};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    player.stop();
    EXPECT_NE(player.route(), WinmmSoundPlayer::Route::Closed);
}

}
}

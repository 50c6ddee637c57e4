// The players under Wine, which in the tests has no audio device: every sound must still
// open and play, silently, and every fault of the file must still be reported.
#include "win32/WinmmSoundPlayer.h"

#include "core/Exception.h"
#include "win32/SystemWarmUp.h"
#include "win32/WideText.h"

#include "support/Files.h"
#include "support/Wave.h"

#include <windows.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace autorun::win32 {
namespace {

namespace fs = std::filesystem;
using Route = WinmmSoundPlayer::Route;

// A tenth of a second of 8 kHz 8-bit mono silence.
std::string wave()
{
    return test::pcmWave(8000, 8, std::string(800, '\x80'));
}

// One note on and off.
std::string midi()
{
    const std::string track = std::string("\x00\x90\x3C\x40\x60\x80\x3C\x40\x00\xFF\x2F\x00", 12);
    return std::string("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + "MTrk" + std::string(3, '\0')
        + static_cast<char>(track.size()) + track;
}

class SoundPlayers : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
    fs::path previous = fs::current_path();

    void SetUp() override { fs::current_path(folder.path()); }
    void TearDown() override { fs::current_path(previous); }

    static std::string openError(WinmmSoundPlayer& player)
    {
        try {
            player.open();
        } catch (const Exception& error) {
            return error.message();
        }
        return "<opened>";
    }
};

TEST_F(SoundPlayers, EverySoundThatCanBeReadPlaysWithOrWithoutADevice)
{
    test::writeFile(folder.file("click.wav"), wave());
    test::writeFile(folder.file("music.mid"), midi());
    const Route mciOrSilentWave = waveOutGetNumDevs() > 0 ? Route::Mci : Route::Silent;
    const Route mciOrSilentMidi = midiOutGetNumDevs() > 0 ? Route::Mci : Route::Silent;
    struct Row {
        SoundRole role;
        const char* file;
        Route route;
    };
    const Row rows[] = {
        { SoundRole::Clicks, "click.wav", Route::Wave },
        { SoundRole::Music, "click.wav", mciOrSilentWave },
        { SoundRole::Music, "music.mid", mciOrSilentMidi },
        { SoundRole::Clicks, "music.mid", mciOrSilentMidi }, // a click that is no WAV
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        WinmmSoundPlayer player(row.role);
        player.setFileName(row.file);
        player.setAutoRewind(true);
        EXPECT_EQ(openError(player), "<opened>");
        EXPECT_EQ(player.route(), row.route);
        player.play();
        player.play(); // again, over itself
        player.stop();
        EXPECT_EQ(player.fileName(), row.file);
    }
}

// The program opens its music while the drivers may still be loading on the warm-up's
// thread: the player must find the devices the system has, report a bad file at once, and
// play; nothing may wait on the other thread for good.
TEST_F(SoundPlayers, SoundsOpenedWhileTheSystemWarmsUpOpenAsTheyWouldAfter)
{
    test::writeFile(folder.file("music.mid"), midi());
    test::writeFile(folder.file("click.wav"), wave());
    test::writeFile(folder.file("text.mid"), "not a tune");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Route music = Route::Closed;
        Route click = Route::Closed;
        std::string fault;
        {
            const SystemWarmUp warmUp({ .pictures = true, .sounds = true });
            WinmmSoundPlayer player(SoundRole::Music);
            player.setFileName("music.mid");
            EXPECT_EQ(openError(player), "<opened>");
            music = player.route();
            player.play();
            WinmmSoundPlayer clicks(SoundRole::Clicks);
            clicks.setFileName("click.wav");
            EXPECT_EQ(openError(clicks), "<opened>");
            click = clicks.route();
            WinmmSoundPlayer bad(SoundRole::Music);
            bad.setFileName("text.mid");
            fault = openError(bad);
            player.stop();
        }
        EXPECT_EQ(music, midiOutGetNumDevs() > 0 ? Route::Mci : Route::Silent);
        EXPECT_EQ(click, Route::Wave);
        EXPECT_TRUE(fault.starts_with("Cannot open file \"text.mid\". N")) << fault;
    }
}

TEST_F(SoundPlayers, AFileNameInWindows1251FindsItsFile)
{
    const std::wstring name = L"\u0417\u0432\u0443\u043A.wav";
    const HANDLE file = CreateFileW((folder.path() / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const std::string bytes = wave();
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);

    WinmmSoundPlayer player(SoundRole::Clicks);
    player.setFileName(menuTextFromWide(name));
    EXPECT_EQ(openError(player), "<opened>");
    EXPECT_EQ(player.route(), Route::Wave);
}

TEST_F(SoundPlayers, FaultsOfTheFileAreReportedWithItsName)
{
    test::writeFile(folder.file("text.mid"), "not a tune");
    fs::create_directory(folder.file("folder.wav"));
    struct Row {
        const char* file;
        const char* start; // a reason of the system's follows
    };
    const Row rows[] = {
        { "missing.wav", "Cannot open file \"missing.wav\". " },
        { "folder.wav", "Cannot open file \"folder.wav\". " },
        { "text.mid", "Cannot open file \"text.mid\". N" }, // Not a MIDI file
    };
    for (const SoundRole role : { SoundRole::Clicks, SoundRole::Music }) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.file);
            WinmmSoundPlayer player(role);
            player.setFileName(row.file);
            const std::string error = openError(player);
            EXPECT_TRUE(error.starts_with(row.start)) << error;
            EXPECT_GT(error.size(), std::string_view(row.start).size()) << "a reason follows";
            EXPECT_EQ(player.route(), Route::Closed);
            player.play(); // nothing to play: no fault
        }
    }
}

// Bytes of no sound format at all fail before a device is looked for: with none, they would
// open silently and the menu would never learn of them. The reason is the Linux player's.
TEST_F(SoundPlayers, BytesOfNoSoundFormatAreUnrecognizedWithOrWithoutADevice)
{
    for (const char* name : { "junk.wav", "junk.mp3", "junk.ogg", "junk.flac", "junk" })
        test::writeFile(folder.file(name), "this is no sound at all, only bytes\n");
    for (const SoundRole role : { SoundRole::Clicks, SoundRole::Music }) {
        SCOPED_TRACE(role == SoundRole::Clicks ? "click" : "music");
        for (const std::string name : { "junk.wav", "junk.mp3", "junk.ogg", "junk.flac", "junk" }) {
            WinmmSoundPlayer player(role);
            player.setFileName(name);
            EXPECT_EQ(openError(player), "Cannot open file \"" + name + "\". Unrecognized audio format");
            EXPECT_EQ(player.route(), Route::Closed);
            player.play();
        }
    }
}

}
}

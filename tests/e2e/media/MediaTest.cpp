// autorun-pack --media end to end: the laid-out medium is copied away from the build, then
// started the two ways desktops start it, in an environment that holds nothing but PATH,
// HOME, TMPDIR and the headless Qt and SDL settings. What the player has mapped shows where
// its libraries came from.
#include "MediaProcess.h"
#include "support/BuiltPrograms.h"
#include "support/MenuCases.h"
#include "support/Wave.h"

#include "package/ExtractPackage.h"
#include "package/TStreamDirector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>

namespace autorun {
namespace {

namespace fs = std::filesystem;
using test::Process;
using test::TemporaryFolder;

// The packed entry is compared with this text byte for byte, and scratchHoldsTheMenu() searches
// for its caption, so a new caption has to be changed there too.
const std::string MenuText = "[main]\ncaption=Media\nobj_count=1\n[obj_1]\ntype=label\nname=hello\ncaption=Hi\n";
// The tune is named without a folder: the test writes it into the medium's root, which is the
// player's current folder.
const std::string MusicMenuText = "[main]\ncaption=Music\nmusic=tune.wav\nobj_count=1\n[obj_1]\ntype=label\nname=hello\ncaption=Hi\n";

// A second of 8-bit mono silence as a RIFF WAVE file.
std::string silentWave()
{
    constexpr uint32_t rate = 8000;
    // 8-bit PCM samples are unsigned, so silence is the midpoint 0x80 and not 0. At 8000 samples a
    // second, 8000 bytes last one second.
    return test::pcmWave(rate, 8, std::string(rate, static_cast<char>(0x80)));
}

std::string packProgram() { return test::builtProgram("autorun-pack"); }
std::string playerProgram() { return test::builtProgram("autorun-player"); }

bool isUnder(const std::string& path, const fs::path& folder)
{
    // The closing slash keeps a sibling with a longer name out: "/m/lib2/a.so" is not under
    // "/m/lib".
    const std::string prefix = folder.string() + "/";
    return path.starts_with(prefix);
}

bool hasProgramBits(const fs::path& path)
{
    struct stat status {};
    // All three execute bits have to be set: 0744 & 0111 gives 0100, which is not enough. A
    // missing file counts as having none.
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & 0111) == 0111;
}

// Runs autorun-pack to its end and returns its status and output without judging them, so each
// caller checks the exit code. The menu is packed under the name menu1, whatever its file is
// called; `extra` goes before it on the command line.
test::Finished layOut(const fs::path& medium, const fs::path& menu, std::vector<std::string> extra = {})
{
    std::vector<std::string> argv { packProgram(), "--media", medium.string(), "--player", playerProgram() };
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back("menu1=" + menu.string());
    return test::runToEnd(argv);
}

// Waits up to `seconds` for `condition`.
template<typename Condition>
bool eventually(double seconds, Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tried before the clock is read, so it runs at least once, even with a limit
    // of zero. The limit is only looked at between tries: a slow condition can overrun it.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The tests' sign that the player has come as far as starting Qt's display side. It looks for the
// offscreen plugin because cleanEnvironment() selects that one; the two have to change together. A
// process that has ended maps nothing, so the answer is false.
bool mapsPlatformPlugin(pid_t pid)
{
    for (const std::string& file : test::mappedFiles(pid)) {
        if (file.ends_with("/libqoffscreen.so"))
            return true;
    }
    return false;
}

enum class Sound {
    None, // the menu plays nothing: the sound libraries stay unmapped
    Music, // the menu plays music: SDL2 and SDL2_mixer are opened
};

// The Qt libraries and the platform plugin are all mapped, and all from `bundle`, and so
// are SDL2 and SDL2_mixer when the menu plays music; so is every other library, the C
// library too; nothing comes from the build folder.
void expectLibrariesFrom(pid_t pid, const fs::path& bundle, Sound sound = Sound::None)
{
    const std::vector<std::string> files = test::mappedFiles(pid);
    std::vector<std::string> wanted { "/libQt6Core.so.6", "/libQt6Gui.so.6", "/libQt6Widgets.so.6", "/libstdc++.so.6",
        "/platforms/libqoffscreen.so" };
    std::vector<std::string> unwanted { "/libSDL2_image-2.0.so.0", "/libwmf-0.2.so.7", "/libemf2svg.so.1", "/libQt6Svg.so.6" };
    for (const std::string library : { "/libSDL2-2.0.so.0", "/libSDL2_mixer-2.0.so.0", "/libfluidsynth.so.3" })
        (sound == Sound::Music ? wanted : unwanted).push_back(library);
    for (const std::string& library : unwanted) {
        const auto found = std::find_if(files.begin(), files.end(), [&](const std::string& file) { return file.ends_with(library); });
        EXPECT_TRUE(found == files.end()) << *found << " is mapped by a menu that does not need it";
    }
    for (const std::string& wanted : wanted) {
        const auto found = std::find_if(files.begin(), files.end(), [&](const std::string& file) { return file.ends_with(wanted); });
        ASSERT_NE(found, files.end()) << wanted << " is not mapped";
        EXPECT_TRUE(isUnder(*found, bundle)) << *found << " is not from " << bundle;
    }
    for (const std::string& file : files) {
        const bool isQtOrSdl = file.find("/libQt6") != std::string::npos || file.find("/libSDL2") != std::string::npos
            || file.find("/plugins/") != std::string::npos || file.find("/qt6/") != std::string::npos;
        if (isQtOrSdl) {
            EXPECT_TRUE(isUnder(file, bundle)) << file << " is not from " << bundle;
        }
        EXPECT_FALSE(isUnder(file, test::buildBin().parent_path())) << file << " comes from the build folder";
        // Every library down to the C library and its loader: nothing of the machine's.
        if (file.find(".so") != std::string::npos) {
            EXPECT_TRUE(isUnder(file, bundle)) << file << " is not from " << bundle;
        }
    }
}

// Lays out one medium for the whole suite, as that is the costly step, and gives each test a
// temporary folder of its own with the medium's mount point, TMPDIR, HOME and the log. Tests treat
// the shared layout as read-only: they copy it with copyMedium(), or call layOut() again when they
// need another menu. A test that starts a player waits with eventually(), looks at the process
// through /proc, then ends it and checks the exit status.
class Media : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Leaves s_layOut null, which SetUp() takes as the sign to skip each test.
        if (!fs::exists(packProgram()) || !fs::exists(playerProgram()))
            return;
        s_build = new TemporaryFolder;
        test::writeFile(s_build->path() / "menu1.ini", MenuText);
        s_layOut = new test::Finished(layOut(s_build->path() / "medium", s_build->path() / "menu1.ini"));
    }
    static void TearDownTestSuite()
    {
        delete s_layOut;
        delete s_build;
        // Cleared so that a repeated run of the suite in the same process starts from null and not
        // from freed objects.
        s_layOut = nullptr;
        s_build = nullptr;
    }

    void SetUp() override
    {
        if (!s_layOut)
            GTEST_SKIP() << "autorun-pack or autorun-player is not built";
        // A fatal failure in SetUp() keeps the test's body from running, so the tests can rely on
        // a complete layout.
        ASSERT_EQ(s_layOut->exitCode, 0) << s_layOut->out;
        // The environment names both folders, and scratchFile() iterates over the temp folder, so
        // they have to exist before a player starts.
        fs::create_directories(temp());
        fs::create_directories(home());
    }

    // Unmounts before m_folder is destroyed, since the mount point lies inside it. MNT_DETACH
    // takes the mount out of the tree even while a process still uses it. The noexec test also
    // calls this by hand between its rows.
    void TearDown() override
    {
        if (m_mounted)
            ::umount2(mediumRoot().c_str(), MNT_DETACH);
    }

    static fs::path laidOut() { return s_build->path() / "medium"; }
    fs::path mediumRoot() const { return m_folder.path() / "stick"; }
    fs::path temp() const { return m_folder.path() / "tmp"; }
    fs::path home() const { return m_folder.path() / "home"; }
    // The running player's scratch file: in its own folder in the temp folder.
    fs::path scratchFile() const
    {
        // The first match wins and the iteration has no fixed order, so the temp folder should
        // hold one player's scratch folder at a time.
        for (const auto& entry : fs::directory_iterator(temp()))
            if (entry.path().filename().string().starts_with("autorun-player."))
                return entry.path() / "tovik_menu.$$$";
        return temp() / "no scratch folder";
    }

    // Whether the player has read its package: the platform plugin is mapped before that, so a
    // loaded machine may show the window's library before the menu's text is out.
    bool scratchHoldsTheMenu() const { return test::readFile(scratchFile()).find("caption=Media") != std::string::npos; }

    // The laid-out folder copied to where the medium is mounted, away from the build.
    void copyMedium()
    {
        // No error if the folder exists, so this also fills a tmpfs that mountNoexec() has put
        // there. The mount has to come first: made afterwards, it would hide the copy.
        fs::create_directories(mediumRoot());
        fs::copy(laidOut(), mediumRoot(), fs::copy_options::recursive);
    }

    // Mounting needs privileges that a test run often lacks, so false is an ordinary result for
    // the caller to handle. The outcome is kept in m_mounted, by which TearDown() knows whether
    // there is anything to unmount.
    bool mountNoexec()
    {
        fs::create_directories(mediumRoot());
        m_mounted = ::mount("tmpfs", mediumRoot().c_str(), "tmpfs", MS_NOEXEC | MS_NOSUID | MS_NODEV, "size=512m") == 0;
        return m_mounted;
    }

    // The complete environment of a started launcher. A library path set for the test run is not
    // in it, so it cannot help the player find its libraries. The offscreen and dummy drivers let
    // it run without a display or a sound device.
    std::vector<std::string> cleanEnvironment(bool assumeNoexec = false) const
    {
        std::vector<std::string> environment { "PATH=/usr/bin:/bin", "HOME=" + home().string(), "TMPDIR=" + temp().string(),
            "QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy" };
        if (assumeNoexec)
            environment.push_back("AUTORUN_ASSUME_NOEXEC=1");
        return environment;
    }

    fs::path log() const { return m_folder.path() / "log"; }

    // Belongs to one test, so nothing a player writes here reaches the next one.
    TemporaryFolder m_folder;
    bool m_mounted { false };
    static inline TemporaryFolder* s_build = nullptr;
    static inline test::Finished* s_layOut = nullptr;
};

TEST_F(Media, TheFolderHoldsTheLauncherAndTheBundle)
{
    const fs::path bundle = laidOut() / ".autorun-lib";
    EXPECT_TRUE(hasProgramBits(laidOut() / "autorun"));
    EXPECT_TRUE(hasProgramBits(laidOut() / "autorun.sh"));
    EXPECT_TRUE(hasProgramBits(bundle / "autorun-player"));
    EXPECT_TRUE(test::readFile(laidOut() / "autorun").starts_with("#!/bin/sh\n"));
    EXPECT_EQ(test::readFile(laidOut() / "autorun"), test::readFile(laidOut() / "autorun.sh"));

    // The bundled player carries the menu, as the player reads it.
    std::string package;
    ASSERT_TRUE(ExtractPackage((bundle / "autorun-player").string(), package));
    TStreamDirector sd;
    sd.LoadFromStream(package);
    ASSERT_EQ(sd.Count(), 1);
    TStreamEntry entry;
    sd.GetEntry(0, entry);
    EXPECT_EQ(entry.Name, "menu1");
    ASSERT_TRUE(entry.Stream);
    EXPECT_EQ(*entry.Stream, MenuText);

    struct Row {
        const char* file;
        bool bundled;
    };
    const Row rows[] = {
        { "lib/libQt6Core.so.6", true },
        { "lib/libQt6Widgets.so.6", true },
        { "lib/libQt6XcbQpa.so.6", true },
        { "lib/libSDL2-2.0.so.0", true },
        { "lib/libSDL2_mixer-2.0.so.0", true },
        { "lib/libfluidsynth.so.3", true },
        { "lib/libSDL2_image-2.0.so.0", false }, // PCX is read by the player itself
        { "lib/libwmf-0.2.so.7", true },
        { "lib/libwmflite-0.2.so.7", true },
        { "lib/libemf2svg.so.1", true },
        { "lib/libstdc++.so.6", true },
        { "lib/libgcc_s.so.1", true },
        { "lib/libxcb-icccm.so.4", true },
        { "plugins/platforms/libqxcb.so", true },
        { "plugins/platforms/libqoffscreen.so", true },
        { "plugins/imageformats/libqjpeg.so", true },
        { "qt.conf", true },
        { "lib/libc.so.6", true },
        { "lib/libm.so.6", true },
        { "lib/ld-linux-x86-64.so.2", true },
        { "lib/libGL.so.1", false }, // no one needs it
        { "lib/libGLX.so.0", true }, // Qt needs the dispatch library, never a driver
        { "lib/libGLX_mesa.so.0", false },
        { "lib/libEGL_mesa.so.0", false },
        { "lib/libasound.so.2", true },
        { "lib/libX11.so.6", true },
        { "lib/libxcb.so.1", true },
        { "lib/libfontconfig.so.1", true },
        { "plugins/platforms/libqvnc.so", false },
        { "plugins/platforms/libqwayland-egl.so", false },
        { "plugins/xcbglintegrations/libqxcb-glx-integration.so", false },
        { "plugins/wayland-graphics-integration-client/libqt-plugin-wayland-egl.so", false },
        { "soundfont/default-GM.sf2", false },
    };
    for (const Row& row : rows)
        EXPECT_EQ(fs::exists(bundle / row.file), row.bundled) << row.file;
    if (fs::exists("/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so")) {
        EXPECT_TRUE(fs::exists(bundle / "plugins/platforms/libqwayland-generic.so"));
    }
    // The player starts through the bundled loader, which runs as a program of its own.
    EXPECT_TRUE(hasProgramBits(bundle / "lib/ld-linux-x86-64.so.2"));
    // Plain files: FAT keeps no links.
    for (const auto& file : fs::recursive_directory_iterator(bundle))
        EXPECT_FALSE(file.is_symlink()) << file.path();
}

// Each library, plugin and font the bundle carries has its package's copyright file beside
// it on the medium, and the medium carries the project's licence.
TEST_F(Media, TheMediumCarriesTheNoticesOfWhatItBundles)
{
    const fs::path bundle = laidOut() / ".autorun-lib";
    const fs::path licenses = laidOut() / "licenses";
    EXPECT_EQ(test::readFile(licenses / "autorun-menu.txt"), test::readFile(fs::path(AUTORUN_TEST_SOURCE_DIR) / "LICENSE"));
    std::map<std::string, std::string> index; // bundled file -> package
    const std::string text = test::readFile(licenses / "linux" / "index.txt");
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            index[line.substr(0, tab)] = line.substr(tab + 1);
        start = end + 1;
    }
    size_t bundled = 0;
    for (const auto& file : fs::recursive_directory_iterator(bundle)) {
        const std::string name = fs::relative(file.path(), bundle).string();
        if (!file.is_regular_file() || !(name.starts_with("lib/") || name.starts_with("plugins/") || name.starts_with("fonts/")))
            continue;
        ++bundled;
        ASSERT_TRUE(index.contains(name)) << name << " has no line in the index";
        if (index[name] == "autorun-menu") // our own: the project's licence covers it
            continue;
        const fs::path notice = licenses / "linux" / (index[name] + ".txt");
        EXPECT_EQ(test::readFile(notice), test::readFile(fs::path("/usr/share/doc") / index[name] / "copyright")) << name;
    }
    EXPECT_EQ(bundled, index.size());
    // Packages named by hand, not through the packer's way of finding them.
    const std::pair<const char*, const char*> owners[] = {
        { "lib/libQt6Core.so.6", "libqt6core6" },
        { "lib/libSDL2-2.0.so.0", "libsdl2-2.0-0" },
        { "lib/libfluidsynth.so.3", "libfluidsynth3" },
        { "lib/libemf2svg.so.1", "libemf2svg1" },
        { "lib/libz.so.1", "zlib1g" },
        { "plugins/imageformats/libqjpeg.so", "libqt6gui6" },
        { "fonts/urw-base35/NimbusSans-Regular.t1", "fonts-urw-base35" },
    };
    for (const auto& [file, package] : owners)
        EXPECT_EQ(index[file], package) << file;
    // FluidSynth's readline is our stand-in: GNU readline's GPL-3 cannot meet libemf2svg's
    // GPL-2 on one medium.
    EXPECT_EQ(index["lib/libreadline.so.8"], "autorun-menu");
    EXPECT_FALSE(fs::exists(licenses / "linux" / "libreadline8.txt"));
    const test::Finished symbols = test::runToEnd({ "/usr/bin/nm", "-D", "--defined-only", (bundle / "lib/libreadline.so.8").string() });
    EXPECT_EQ(symbols.out.find("rl_"), std::string::npos) << symbols.out;
    EXPECT_NE(symbols.out.find(" T readline\n"), std::string::npos) << symbols.out;
    // ICU's data, cut to what the player reads, still carries ICU's notices.
    for (const auto& file : fs::directory_iterator(bundle / "lib")) {
        const std::string name = file.path().filename().string();
        if (!name.starts_with("libicudata.so."))
            continue;
        EXPECT_LT(fs::file_size(file.path()) * 3, fs::file_size(fs::path("/usr/lib/x86_64-linux-gnu") / name)) << name;
        EXPECT_TRUE(index["lib/" + name].starts_with("libicu")) << index["lib/" + name];
    }

    // A medium whose notices are gone is named by the checks.
    const fs::path copy = m_folder.path() / "copy";
    fs::copy(laidOut(), copy, fs::copy_options::recursive);
    test::writeFile(m_folder.path() / "menu1.ini", MenuText);
    const auto complete = test::runToEnd({ packProgram(), "--check", "--media", copy.string(), (m_folder.path() / "menu1.ini").string() });
    EXPECT_EQ(complete.out.find("licence"), std::string::npos) << complete.out;
    fs::remove_all(copy / "licenses");
    const auto lacking = test::runToEnd({ packProgram(), "--check", "--media", copy.string(), (m_folder.path() / "menu1.ini").string() });
    EXPECT_NE(lacking.out.find("the medium lacks the licence notices of what it carries"), std::string::npos) << lacking.out;
}

TEST_F(Media, AnExecutableMediumStartsThePlayerWithTheBundledLibraries)
{
    copyMedium();
    // Started from another folder: the launcher makes the medium's root the current folder.
    Process launcher({ (mediumRoot() / "autorun").string() }, cleanEnvironment(), "/", log());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    ASSERT_TRUE(eventually(20, [&] { return mapsPlatformPlugin(launcher.pid()); })) << test::readFile(log());
    ASSERT_TRUE(launcher.isRunning()) << test::readFile(log());

    // The launcher replaced itself with the bundled loader running the player.
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(launcher.pid()) + "/exe"), mediumRoot() / ".autorun-lib" / "lib" / "ld-linux-x86-64.so.2");
    EXPECT_EQ(test::readProcessFile("/proc/" + std::to_string(launcher.pid()) + "/cmdline"),
        (mediumRoot() / ".autorun-lib" / "lib" / "ld-linux-x86-64.so.2").string() + std::string(1, '\0') + "--inhibit-cache" + std::string(1, '\0')
            + (mediumRoot() / ".autorun-lib" / "autorun-player").string() + std::string(1, '\0'));
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(launcher.pid()) + "/cwd"), mediumRoot());
    expectLibrariesFrom(launcher.pid(), mediumRoot() / ".autorun-lib");
    // The menu was read from the package of the bundled player.
    EXPECT_TRUE(eventually(20, [&] { return scratchHoldsTheMenu(); })) << test::readFile(log());

    ::kill(launcher.pid(), SIGTERM);
    EXPECT_EQ(launcher.waitForExit(20), 128 + SIGTERM);
}

TEST_F(Media, AMenuWithMusicOpensTheBundledSoundLibraries)
{
    const fs::path menu = m_folder.path() / "music.ini";
    test::writeFile(menu, MusicMenuText);
    const test::Finished result = layOut(mediumRoot(), menu);
    ASSERT_EQ(result.exitCode, 0) << result.out;
    test::writeFile(mediumRoot() / "tune.wav", silentWave());

    Process launcher({ (mediumRoot() / "autorun").string() }, cleanEnvironment(), "/", log());
    ASSERT_TRUE(eventually(20, [&] { return mapsPlatformPlugin(launcher.pid()); })) << test::readFile(log());
    // SDL_mixer opens the synthesizer's library only after its own has been mapped: the
    // music's libraries are all there once the last of them is.
    const auto mapsMixer = [&] {
        const std::vector<std::string> files = test::mappedFiles(launcher.pid());
        return std::any_of(files.begin(), files.end(), [](const std::string& file) { return file.ends_with("/libSDL2_mixer-2.0.so.0"); })
            && std::any_of(files.begin(), files.end(), [](const std::string& file) { return file.ends_with("/libfluidsynth.so.3"); });
    };
    ASSERT_TRUE(eventually(20, mapsMixer)) << test::readFile(log());
    ASSERT_TRUE(launcher.isRunning()) << test::readFile(log());
    expectLibrariesFrom(launcher.pid(), mediumRoot() / ".autorun-lib", Sound::Music);

    ::kill(launcher.pid(), SIGTERM);
    EXPECT_EQ(launcher.waitForExit(20), 128 + SIGTERM);
}

TEST_F(Media, TheBundledPlayerKeepsTheSynthesizerFunctionsSdlMixerCalls)
{
    // SDL_mixer reaches the player's own FluidSynth functions, and so the player's
    // synthesizer settings, only through the player's dynamic symbol table.
    const test::Finished symbols = test::runToEnd({ "/usr/bin/nm", "-D", "--defined-only", (laidOut() / ".autorun-lib" / "autorun-player").string() });
    ASSERT_EQ(symbols.exitCode, 0) << symbols.err;
    // nm prints an exported function as an address, " T " and the name. The newline in the search
    // ends the name, so new_fluid_synth is not satisfied by a longer name such as
    // new_fluid_synth2.
    for (const char* function : { "new_fluid_synth", "delete_fluid_synth", "new_fluid_player", "fluid_player_set_loop",
             "fluid_synth_set_gain", "fluid_synth_write_s16" })
        EXPECT_NE(symbols.out.find(std::string(" T ") + function + "\n"), std::string::npos) << function << " is not exported";
}

// The ways a row of the next test makes the launcher give up on running the player in place. The
// first two need a real mount and are left out where that is refused; the third works without
// privileges.
enum class NoexecMedium {
    MountedNoexec, // a tmpfs mounted noexec
    NoexecWithoutProgramBits, // FAT mounted noexec and showexec: no execute bits either
    Assumed, // AUTORUN_ASSUME_NOEXEC=1 on a medium that could run programs
};

// Which process gets the SIGTERM. In both cases the launcher has to end with 143 and the copy has
// to be gone.
enum class Ending {
    PlayerKilled,
    LauncherKilled, // the launcher passes the signal on to the player
};

TEST_F(Media, AMediumThatCannotRunProgramsRunsACopyThatIsRemovedAfterwards)
{
    struct Row {
        const char* name;
        NoexecMedium medium;
        Ending ending;
    };
    const Row rows[] = {
        { "noexec mount", NoexecMedium::MountedNoexec, Ending::PlayerKilled },
        // Without execute bits alone the medium starts in place (LauncherTest.cpp).
        { "noexec mount without execute bits", NoexecMedium::NoexecWithoutProgramBits, Ending::LauncherKilled },
        { "assumed noexec", NoexecMedium::Assumed, Ending::PlayerKilled },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        m_mounted = false;
        fs::remove_all(mediumRoot());
        fs::remove_all(temp());
        fs::create_directories(temp());
        const bool noexec = row.medium == NoexecMedium::MountedNoexec || row.medium == NoexecMedium::NoexecWithoutProgramBits;
        if (noexec && !mountNoexec()) {
            std::cerr << "cannot mount a noexec tmpfs here; the row is left out\n";
            continue;
        }
        copyMedium();
        if (row.medium == NoexecMedium::NoexecWithoutProgramBits) {
            for (const auto& file : fs::recursive_directory_iterator(mediumRoot())) {
                if (file.is_regular_file())
                    fs::permissions(file.path(), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::remove);
            }
        }

        Process launcher({ "/bin/sh", (mediumRoot() / "autorun.sh").string() }, cleanEnvironment(row.medium == NoexecMedium::Assumed), "/", log());
        pid_t player = -1;
        ASSERT_TRUE(eventually(20, [&] {
            for (const pid_t child : test::childrenOf(launcher.pid())) {
                std::error_code error;
                if (fs::read_symlink("/proc/" + std::to_string(child) + "/exe", error).filename() == "ld-linux-x86-64.so.2")
                    player = child;
            }
            return player > 0;
        })) << test::readFile(log());
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ASSERT_TRUE(eventually(20, [&] { return mapsPlatformPlugin(player); })) << test::readFile(log());
        ASSERT_TRUE(test::isAlive(player)) << test::readFile(log());

        // Run from a private folder in TMPDIR, with the medium as the current folder: the
        // copy's loader runs the copy's player.
        const fs::path exe = fs::read_symlink("/proc/" + std::to_string(player) + "/exe");
        const fs::path copy = exe.parent_path();
        EXPECT_EQ(exe.filename(), "ld-linux-x86-64.so.2");
        EXPECT_NE(test::readProcessFile("/proc/" + std::to_string(player) + "/cmdline").find((copy / "autorun-player").string()), std::string::npos);
        EXPECT_EQ(copy.parent_path(), temp());
        EXPECT_TRUE(copy.filename().string().starts_with("autorun-menu.")) << copy;
        EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(player) + "/cwd"), mediumRoot());
        expectLibrariesFrom(player, copy);
        EXPECT_TRUE(eventually(20, [&] { return scratchHoldsTheMenu(); })) << test::readFile(log());

        ::kill(row.ending == Ending::PlayerKilled ? player : launcher.pid(), SIGTERM);
        EXPECT_EQ(launcher.waitForExit(20), 128 + SIGTERM) << test::readFile(log());
        EXPECT_TRUE(eventually(10, [&] { return !test::isAlive(player); }));
        EXPECT_FALSE(fs::exists(copy)) << "the copy is left behind";
        if (test::isAlive(player))
            ::kill(player, SIGKILL);
    }
}

TEST_F(Media, LayingOutAgainReplacesTheBundleAndKeepsTheMenusFiles)
{
    const fs::path medium = m_folder.path() / "again";
    fs::create_directories(medium / ".autorun-lib" / "lib");
    test::writeFile(medium / "logo.bmp", "BM picture");
    test::writeFile(medium / ".autorun-lib" / "lib" / "libstale.so.1", "stale");
    test::writeFile(m_folder.path() / "menu1.ini", MenuText);

    const test::Finished result = layOut(medium, m_folder.path() / "menu1.ini");
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(test::readFile(medium / "logo.bmp"), "BM picture");
    EXPECT_FALSE(fs::exists(medium / ".autorun-lib" / "lib" / "libstale.so.1"));
    EXPECT_TRUE(fs::exists(medium / ".autorun-lib" / "lib" / "libQt6Core.so.6"));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(medium))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { ".autorun-lib", "autorun", "autorun.sh", "autorun.sha256", "licenses", "logo.bmp" }));
}

TEST_F(Media, TheCommandLineOfMedia)
{
    test::writeFile(m_folder.path() / "menu1.ini", MenuText);
    const std::string menu = (m_folder.path() / "menu1.ini").string();
    const std::string folder = (m_folder.path() / "out").string();
    struct Row {
        std::vector<std::string> arguments;
        int status;
        std::string output; // a part of the output
    };
    // Status 2 stands for a command line that is refused, 1 for a run that fails on its input,
    // such as a menu's text given as the player. The help has a row for each phrase looked for.
    const Row rows[] = {
        { { "--media", folder, "-o", folder + "/x", menu }, 2, "takes no --output" },
        { { "--media", folder }, 2, "no menu files to pack" },
        { { "--with-soundfont", "-o", folder + "/x", menu }, 2, "--with-soundfont goes with --media" },
        { { "--media", folder, "--list", menu }, 2, "give only one of" },
        { { "--help" }, 0, "--media DIR" },
        { { "--help" }, 0, "--with-soundfont" },
        { { "--help" }, 0, "MIDI music plays silently" },
        { { "--help" }, 0, "docs/README.md" },
        { { "--media", folder, "--player", menu, menu }, 1, "not an ELF program" },
    };
    for (const Row& row : rows) {
        std::vector<std::string> argv { packProgram() };
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        const test::Finished result = test::runToEnd(argv);
        EXPECT_EQ(result.exitCode, row.status) << row.arguments[0] << ": " << result.out;
        EXPECT_NE(result.out.find(row.output), std::string::npos) << row.output << " not in: " << result.out;
    }
    // The test never creates this folder itself, so a launcher in it would mean that a refused or
    // failed run had begun to write a medium.
    EXPECT_FALSE(fs::exists(folder + "/autorun"));
}

// A placeable WMF, 200x100 at 96 units an inch, writing "Menu" in Arial.
std::string textWmf()
{
    // The records are built first, because the header written before them holds their total
    // length. Each record starts with its own size in 16-bit words, then the function number, then
    // its parameters in reverse order: the extent of 200x100 is written as 100, 200.
    std::string records;
    // Appends the low byte first, as WMF wants it: 0x020C in two bytes becomes 0C 02.
    const auto le = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            records += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    le(5, 4), le(0x020B, 2), le(0, 2), le(0, 2);            // SetWindowOrg
    le(5, 4), le(0x020C, 2), le(100, 2), le(200, 2);        // SetWindowExt
    std::string face = "Arial";
    face.resize(32, '\0');
    // The size is 3 words of size and function, 9 of font settings and 16 for the 32-byte face
    // name: 28 words. 0xFFD8 is -40 as a signed 16-bit number; a negative height asks for the
    // height of the characters, not of the whole line.
    le(3 + 9 + 16, 4), le(0x02FB, 2), le(0xFFD8, 2), le(0, 2), le(0, 2), le(0, 2), le(400, 2), le(0, 4), le(0, 4);
    records += face;                                         // CreateFontIndirect: 40 units high
    le(4, 4), le(0x012D, 2), le(0, 2);                       // SelectObject 0
    // 3 words of size and function, 1 for the length, 2 for the four letters and 2 for the
    // position. A text of odd length would need a padding byte to keep the words aligned.
    le(3 + 1 + 2 + 2, 4), le(0x0521, 2), le(4, 2);
    records += "Menu";
    le(60, 2), le(20, 2);                                    // TextOut at (20, 60)
    le(3, 4), le(0, 2);                                      // EOF
    std::string file;
    const auto put = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    // The key 0x9AC6CDD7 with its low word first, a handle of 0, the box from (0, 0) to (200,
    // 100), the units per inch and two reserved words.
    const uint16_t placeable[10] = { 0xCDD7, 0x9AC6, 0, 0, 0, 200, 100, 96, 0, 0 };
    uint16_t checksum = 0;
    for (uint16_t word : placeable) {
        put(word, 2);
        // The checksum is the XOR of these ten words, here 0x57DD. It follows them in the file, so
        // a changed box or scale carries through by itself.
        checksum ^= word;
    }
    put(checksum, 2);
    // The standard header of 9 words. Its file size leaves out the 22 bytes of the placeable part:
    // 106 bytes of records give (18 + 106) / 2 = 62 words. Then come the number of objects, the
    // one font, and the longest record, the font's 28 words, which has to grow if a longer record
    // is added.
    put(1, 2), put(9, 2), put(0x0300, 2), put(static_cast<uint32_t>((18 + records.size()) / 2), 4), put(1, 2), put(3 + 9 + 16, 4), put(0, 2);
    return file + records;
}

TEST_F(Media, AMetafileIsDrawnWithTheBundledFontsWhereTheMachineHasNone)
{
    const fs::path fonts = laidOut() / ".autorun-lib" / "fonts" / "urw-base35";
    EXPECT_TRUE(fs::exists(fonts / "NimbusRoman-Regular.t1"));
    EXPECT_TRUE(fs::exists(fonts / "NimbusSans-Regular.t1"));

    // The machine's own copy of the fonts is hidden from the player by an empty folder
    // mounted over it, in a mount namespace of the player's own.
    const std::string mountEmpty = "mount -t tmpfs tmpfs /usr/share/fonts/type1/urw-base35";
    // With sh -c, the first argument after the command becomes $0, here the path of autorun.sh.
    // The exec keeps the process id, so the launcher's pid stays the one to signal.
    const std::string hide = mountEmpty + " && exec /bin/sh \"$0\"";
    // Tries the same mount once on its own. It fails without the privileges, or where the machine
    // has no such fonts folder, and then the test has nothing to show.
    if (test::runToEnd({ "/usr/bin/unshare", "-m", "--propagation", "private", "/bin/sh", "-c", mountEmpty }).exitCode != 0)
        GTEST_SKIP() << "cannot mount in a private namespace here";

    struct Row {
        const char* name;
        bool programBits; // without them the launcher starts the player through the loader
    };
    for (const Row row : { Row { "executable medium", true }, Row { "no execute bits", false } }) {
        SCOPED_TRACE(row.name);
        // Also removes the "drawn" folder of the row before, which would let the second row pass
        // at once.
        fs::remove_all(mediumRoot());
        // The timer after the picture is built only when the picture was drawn: a picture
        // that cannot be decoded stops the building of the menu.
        const fs::path menu = m_folder.path() / "picture.ini";
        test::writeFile(menu, "[main]\ncaption=Picture\nobj_count=2\n[obj_1]\ntype=picture\nname=logo\nauto_size=1\nfile_name=logo.wmf\n"
                              "[obj_2]\ntype=timer\nname=done\ninterval=10\nenabled=1\nrun1=create_dir(\"drawn\")\n");
        const test::Finished result = layOut(mediumRoot(), menu);
        ASSERT_EQ(result.exitCode, 0) << result.out;
        // The picture is a file of the menu and not part of the package, so it is put on the
        // medium by hand.
        test::writeFile(mediumRoot() / "logo.wmf", textWmf());
        if (!row.programBits) {
            for (const auto& file : fs::recursive_directory_iterator(mediumRoot())) {
                if (file.is_regular_file())
                    fs::permissions(file.path(), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::remove);
            }
        }
        Process launcher({ "/usr/bin/unshare", "-m", "--propagation", "private", "/bin/sh", "-c", hide, (mediumRoot() / "autorun.sh").string() },
            cleanEnvironment(), "/", log());
        // The command of the timer creates the folder relative to the player's current folder, so
        // it appears in the medium's root.
        EXPECT_TRUE(eventually(20, [&] { return fs::exists(mediumRoot() / "drawn"); })) << test::readFile(log());
        ::kill(launcher.pid(), SIGTERM);
        launcher.waitForExit(20);
        // Matters when the launcher outlives the wait: its children are then still listed under
        // it. Those of an ended launcher have been given another parent.
        for (const pid_t child : test::childrenOf(launcher.pid()))
            ::kill(child, SIGKILL);
    }
}

TEST_F(Media, WarnsAboutEachDisplayPluginTheMediumLacks)
{
    // Only the plugins installed on the laying-out machine are bundled.
    const fs::path platforms = laidOut() / ".autorun-lib" / "plugins" / "platforms";
    for (const auto& [prefix, desktop] : { std::pair { "libqxcb", "X11" }, std::pair { "libqwayland", "Wayland" } }) {
        bool bundled = false;
        std::error_code error;
        // With an error code, a missing platforms folder gives an empty iteration: nothing is
        // bundled, and both warnings are expected.
        for (const auto& entry : fs::directory_iterator(platforms, error))
            bundled = bundled || entry.path().filename().string().starts_with(prefix);
        const bool warned = s_layOut->out.find(std::string("carries no ") + desktop + " display plugin") != std::string::npos;
        // Exactly one of the two must hold, so the test fits any machine: with libqxcb.so bundled
        // there must be no warning about X11, and without it there must be one.
        EXPECT_NE(bundled, warned) << desktop << ": " << s_layOut->out;
    }
}

}
}

namespace autorun {
namespace {

// The machine's libraries are hidden from the medium as a distribution unlike the packing
// machine's would hide them: in a mount namespace of its own, /usr (and with it /lib and
// /lib64, or those too where they are folders of their own) is an empty tmpfs and
// /etc/ld.so.cache an empty file. Only the fonts are bound back, and a static shell with
// the few tools the launcher uses stands in for the machine's /bin/sh. /tmp (the medium,
// the temp folder and the X socket), /proc and /dev stay. $0 is the busybox to use, $1 the
// launcher.
constexpr std::string_view EmptyRootScript = R"SCRIPT(set -e
busybox=$0 launcher=$1
stage=$(mktemp -d)
mkdir "$stage/fonts"
cp "$busybox" "$stage/busybox"
: >"$stage/empty"
mount --make-rprivate /
mount --bind /usr/share/fonts "$stage/fonts"
mount -t tmpfs tmpfs /usr
b=$stage/busybox
for folder in /lib /lib64 /lib32 /libx32; do
    if [ -d "$folder" ] && [ ! -L "$folder" ]; then $b mount -t tmpfs tmpfs "$folder"; fi
done
if [ -e /etc/ld.so.cache ]; then $b mount --bind "$stage/empty" /etc/ld.so.cache; fi
$b mkdir -p /usr/share/fonts /usr/bin
$b mount --bind "$stage/fonts" /usr/share/fonts
$b cp "$b" /usr/bin/busybox
for tool in sh cp mkdir mktemp chmod rm kill cat ln; do $b ln -s busybox "/usr/bin/$tool"; done
exec /usr/bin/sh "$launcher"
)SCRIPT";

// An X server of the test's own on a display number of its own.
class VirtualX {
public:
    explicit VirtualX(const fs::path& log)
    {
        if (!fs::exists("/usr/bin/Xvfb"))
            return;
        for (int attempt = 0; attempt < 5 && m_display.empty(); ++attempt) {
            const int number = 3000 + static_cast<int>((::getpid() * 7 + attempt * 131) % 20000);
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)))
                continue;
            m_server = std::make_unique<Process>(std::vector<std::string> { "/usr/bin/Xvfb", ":" + std::to_string(number), "-nolisten", "tcp",
                                                     "-noreset", "-screen", "0", "800x600x24" },
                std::vector<std::string> { "PATH=/usr/bin:/bin" }, "/", log);
            if (eventually(20, [&] { return fs::exists("/tmp/.X11-unix/X" + std::to_string(number)); }) && m_server->isRunning())
                m_display = ":" + std::to_string(number);
        }
    }
    const std::string& display() const { return m_display; }

private:
    std::unique_ptr<Process> m_server;
    std::string m_display;
};

// The whole medium in the empty root: its X11 window, its music, a bitmap and a metafile
// picture, a memo read from an RTF file in a code page and a file copy, with every library
// from the medium.
TEST_F(Media, TheMediumPlaysWhereTheMachineHasNoLibraryAtAll)
{
    const char* busybox = "/bin/busybox";
    if (!fs::exists(busybox))
        GTEST_SKIP() << "busybox-static (scripts/setup) stands in for the machine's shell";
    if (test::runToEnd({ "/usr/bin/unshare", "-m", "--propagation", "private", "/bin/true" }).exitCode != 0)
        GTEST_SKIP() << "cannot make a mount namespace here";
    VirtualX x(m_folder.path() / "xvfb.log");
    if (x.display().empty())
        GTEST_SKIP() << "no Xvfb";

    // The timer is built last, only when everything before it was: a picture that cannot be
    // decoded or a memo file that cannot be read stops the building of the menu.
    const fs::path menu = m_folder.path() / "menu1.ini";
    test::writeFile(menu, "[main]\ncaption=Empty root\nmusic=tune.wav\nobj_count=4\n"
                          "[obj_1]\ntype=picture\nname=logo\nauto_size=1\nfile_name=logo.bmp\n"
                          "[obj_2]\ntype=picture\nname=drawing\nauto_size=1\ntop=40\nfile_name=drawing.wmf\n"
                          "[obj_3]\ntype=memo\nname=notes\ntop=150\nw=200\nh=80\nfile_name=notes.rtf\n"
                          "[obj_4]\ntype=timer\nname=done\ninterval=10\nenabled=1\n"
                          "run1=done.enabled=0\nrun2=create_dir(\"notes.text\")\nrun3=copy_file(\"notes.rtf\",\"copied.rtf\")\n");
    const test::Finished result = layOut(mediumRoot(), menu);
    ASSERT_EQ(result.exitCode, 0) << result.out;
    test::writeFile(mediumRoot() / "tune.wav", silentWave());
    test::writeFile(mediumRoot() / "logo.bmp", test::bitmap24(8, 4));
    test::writeFile(mediumRoot() / "drawing.wmf", textWmf());
    // Windows-1251 in RTF, decoded through the bundle's ICU converters: the folder that the
    // memo's text names is "Привет".
    const std::string rtf = "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}";
    test::writeFile(mediumRoot() / "notes.rtf", rtf);

    const std::vector<std::string> environment { "PATH=/usr/bin:/bin", "HOME=" + home().string(), "TMPDIR=" + temp().string(),
        "DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy" };
    Process launcher({ "/usr/bin/unshare", "-m", "--propagation", "private", "/bin/sh", "-c", std::string(EmptyRootScript), busybox,
                         (mediumRoot() / "autorun").string() },
        environment, "/", log());
    ASSERT_TRUE(eventually(30, [&] { return fs::exists(mediumRoot() / "copied.rtf"); })) << test::readFile(log());
    EXPECT_EQ(test::readFile(mediumRoot() / "copied.rtf"), rtf);
    EXPECT_TRUE(fs::is_directory(mediumRoot() / "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82")) << test::folderNames(mediumRoot()).size();
    const auto mapsAll = [&] {
        const std::vector<std::string> files = test::mappedFiles(launcher.pid());
        const auto maps = [&](std::string_view ending) {
            return std::any_of(files.begin(), files.end(), [&](const std::string& file) { return file.ends_with(ending); });
        };
        return maps("/libqxcb.so") && maps("/libSDL2_mixer-2.0.so.0") && maps("/libwmf-0.2.so.7");
    };
    ASSERT_TRUE(eventually(30, mapsAll)) << test::readFile(log());
    ASSERT_TRUE(launcher.isRunning()) << test::readFile(log());

    // The launcher became the bundled loader running the player: every library it maps, the
    // C library and the X11 client too, is the medium's.
    const fs::path bundle = mediumRoot() / ".autorun-lib";
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(launcher.pid()) + "/exe"), bundle / "lib" / "ld-linux-x86-64.so.2");
    const std::vector<std::string> mapped = test::mappedFiles(launcher.pid());
    for (const std::string library : { "/lib/libc.so.6", "/lib/libX11.so.6", "/lib/libxcb.so.1", "/lib/libfontconfig.so.1", "/lib/libSDL2-2.0.so.0" })
        EXPECT_TRUE(std::find(mapped.begin(), mapped.end(), (bundle / "lib").string() + library.substr(4)) != mapped.end()) << library;
    for (const std::string& file : mapped) {
        if (file.find(".so") != std::string::npos) {
            EXPECT_TRUE(isUnder(file, bundle)) << file << " is not from " << bundle;
        }
        const bool allowed = isUnder(file, bundle) || isUnder(file, "/usr/share/fonts") || isUnder(file, "/var/cache/fontconfig")
            || isUnder(file, "/dev") || isUnder(file, temp()) || !file.starts_with("/") || file.starts_with("/memfd:");
        EXPECT_TRUE(allowed) << file << " is none of the medium's, the fonts' or a temporary file";
        EXPECT_FALSE(isUnder(file, "/usr/lib") || isUnder(file, "/lib") || isUnder(file, "/lib64")) << file;
    }
    EXPECT_TRUE(eventually(20, [&] { return test::readFile(scratchFile()).find("caption=Empty root") != std::string::npos; }));

    ::kill(launcher.pid(), SIGTERM);
    EXPECT_EQ(launcher.waitForExit(20), 128 + SIGTERM) << test::readFile(log());
}

}
}

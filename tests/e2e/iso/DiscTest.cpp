// autorun-pack --iso and --verify end to end: the demo made into a disc image with the real
// packer and xorriso, read back with xorriso's own listings, extracted and played; media
// damaged on purpose and checked; and the player's verify_medium("...") on a medium whose
// file it waits for.
#include "support/BuiltPrograms.h"
#include "support/ChildProcess.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace autorun {
namespace {

namespace fs = std::filesystem;
using test::TemporaryFolder;

// Runs the packer as a child process and judges the image it makes from outside, by exit code,
// messages, xorriso listings, extracted files and a player started from them. The DemoDisc tests
// share one image, built once for the suite, so none of them may change it or the folder it was
// made from; what a test writes goes in its own temporary folder. The other tests write small
// menus of their own and check volume labels, refused command lines and missing pictures. The
// demo's files are found through AUTORUN_SOURCE_DIR, which has to be set before the tests run.
constexpr const char* Xorriso = "/usr/bin/xorriso";

std::string packProgram() { return test::builtProgram("autorun-pack"); }
fs::path sourceDir() { return std::getenv("AUTORUN_SOURCE_DIR"); }
fs::path windowsPlayer() { return test::buildBin() / "autorun.exe"; }

// The folder is the run's current folder, and with --iso that is the folder whose files go on the
// disc; no argument names it. Output is merged, so a test looks for a message in `out` alone,
// whichever stream it was written to.
test::Finished pack(const std::vector<std::string>& arguments, const fs::path& folder)
{
    return test::runProgram(packProgram(), arguments, folder, test::Output::Merged);
}

test::Finished xorriso(const std::vector<std::string>& arguments)
{
    // -no_rc counts only as the first argument; it keeps the machine's xorriso startup files from
    // changing a result. SORRY drops messages less severe than that, such as notes and warnings.
    std::vector<std::string> all { "-no_rc", "-report_about", "SORRY" };
    all.insert(all.end(), arguments.begin(), arguments.end());
    return test::runProgram(Xorriso, all, fs::temp_directory_path());
}

// Polls until the condition holds, or gives false when the time is up. The condition is tried
// before the clock is read, so it runs at least once even with 0 seconds, and once more after the
// last sleep. A condition that blocks is not interrupted.
template<typename Condition>
bool eventually(double seconds, Condition condition)
{
    // The steady clock does not jump when the system's time is set, so the wait keeps its length.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The demo's pictures and music in a folder, the disc's files, as an author keeps them.
void copyDemoMedia(const fs::path& disc)
{
    // The target may exist, but must hold none of these names: copy_file throws on a file that is
    // already there. It throws on a subfolder too, so demo/media has to stay flat.
    fs::create_directories(disc);
    for (const auto& file : fs::directory_iterator(sourceDir() / "demo" / "media"))
        fs::copy_file(file.path(), disc / file.path().filename());
}

// Both images of the same-bytes test get their arguments here, so their command lines differ in
// the image's path alone.
std::vector<std::string> demoImageArguments(const fs::path& image)
{
    std::vector<std::string> arguments { "--iso", image.string() };
    // The Windows player is optional: without it the image is made for Linux only, and the tests
    // ask hasWindows() before they look for its files.
    if (fs::exists(windowsPlayer()))
        arguments.insert(arguments.end(), { "--windows", "--player", windowsPlayer().string() });
    // The menus are named by their path in the source tree, because the packer runs in the disc's
    // folder, which does not hold them.
    arguments.push_back("menu1=" + (sourceDir() / "demo" / "menu1.ini").string());
    arguments.push_back("about=" + (sourceDir() / "demo" / "about.ini").string());
    return arguments;
}

// The lines of `listing` that end in 'PATH' (xorriso quotes every path).
std::string lineOf(const std::string& listing, const std::string& path)
{
    // Both quotes are part of the search, so '/autorun' is not found in the line of '/autorun.sh',
    // nor in that of a file of the same name deeper in the tree.
    const std::string quoted = "'" + path + "'";
    size_t start = 0;
    while (start < listing.size()) {
        // A last line without a newline gives npos, which min turns into the end of the text;
        // start then becomes size + 1 and the loop ends.
        const size_t end = std::min(listing.find('\n', start), listing.size());
        const std::string line = listing.substr(start, end - start);
        // A link is listed as 'PATH' -> 'TARGET', so its own path does not end the line.
        if (line.ends_with(quoted) || line.find(quoted + " -> ") != std::string::npos)
            return line;
        start = end + 1;
    }
    return {};
}

// The static members belong to the suite and the plain ones to a single test: gtest makes a new
// fixture object, and so a new m_folder, for each test.
class DemoDisc : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Returning here leaves s_made null, which SetUp takes as the sign to skip.
        if (!fs::exists(packProgram()) || !fs::exists(test::builtProgram("autorun-player")))
            return;
        // The folder has to exist before the next lines, since image() reads s_folder.
        s_folder = new TemporaryFolder("autorun-disc");
        copyDemoMedia(s_folder->path() / "disc");
        // A failed run is only stored here; SetUp then reports it, with the packer's output, in
        // each test.
        s_made = new test::Finished(pack(demoImageArguments(image()), s_folder->path() / "disc"));
    }
    static void TearDownTestSuite()
    {
        // Deleting null is allowed, so this also serves a suite that was skipped. Setting the
        // pointers back to null lets SetUp judge rightly if the suite is run again in the same
        // process.
        delete s_made;
        delete s_folder;
        s_made = nullptr;
        s_folder = nullptr;
    }
    void SetUp() override
    {
        // The null check comes before exitCode is read. A skip or a failed ASSERT in SetUp keeps
        // the test's body from running, so the bodies can rely on a finished image.
        if (!s_made)
            GTEST_SKIP() << "autorun-pack or autorun-player is not built";
        ASSERT_EQ(s_made->exitCode, 0) << s_made->out;
    }

    static fs::path image() { return s_folder->path() / "demo.iso"; }
    static bool hasWindows() { return fs::exists(windowsPlayer()); }

    // The image's files extracted as a disc's reader sees them, with Rock Ridge's modes.
    fs::path extract()
    {
        const fs::path medium = m_folder.path() / "medium";
        // xorriso writes files out to disk only with -osirrox on, and it works through its
        // arguments in order, so that comes before -extract.
        const test::Finished done = xorriso({ "-osirrox", "on", "-indev", image().string(), "-extract", "/", medium.string() });
        // ASSERT_EQ cannot be used in a function that returns a value; after a failed extraction
        // the path is still returned and the test goes on.
        EXPECT_EQ(done.exitCode, 0) << done.err;
        return medium;
    }

    TemporaryFolder m_folder;
    static inline TemporaryFolder* s_folder = nullptr;
    static inline test::Finished* s_made = nullptr;
};

TEST_F(DemoDisc, RockRidgeKeepsTheLinuxModesAndJolietTheWindowsNames)
{
    // lsdl prints one line per file in the manner of ls -ld: mode, link count, owner, group, size,
    // date and quoted path. The checks below pick their parts out of that line.
    const test::Finished rockRidge = xorriso({ "-indev", image().string(), "-find", "/", "-exec", "lsdl" });
    ASSERT_EQ(rockRidge.exitCode, 0) << rockRidge.err;
    struct Row {
        const char* path;
        const char* mode; // the start of the lsdl line
    };
    const Row rows[] = {
        { "/autorun", "-rwxr-xr-x" },
        { "/autorun.sh", "-rwxr-xr-x" },
        { "/.autorun-lib/autorun-player", "-rwxr-xr-x" },
        { "/.autorun-lib/probe", "-rwxr-xr-x" },
        { "/.autorun-lib/lib/libQt6Core.so.6", "-rw-r--r--" },
        { "/.autorun-lib/lib/libSDL2-2.0.so.0", "-rw-r--r--" },
        { "/.autorun-lib/plugins/platforms/libqxcb.so", "-rw-r--r--" },
        { "/.autorun-lib/qt.conf", "-rw-r--r--" },
        { "/autorun.sha256", "-rw-r--r--" },
        { "/background.png", "-rw-r--r--" },
        { "/music.mid", "-rw-r--r--" },
    };
    for (const Row& row : rows) {
        // A file that is not on the image gives an empty line, which fails the mode check, so this
        // loop checks presence as well.
        const std::string line = lineOf(rockRidge.out, row.path);
        EXPECT_TRUE(line.starts_with(row.mode)) << row.path << ": " << line;
        // Every owner root, every date the fixed one: nothing of the machine that made it.
        EXPECT_NE(line.find(" 0        0 "), std::string::npos) << line;
        EXPECT_NE(line.find("Jan  1  2000"), std::string::npos) << line;
    }
    // The medium holds links only where the machine it was made on had them; those it has
    // stay links, and none dangles.
    for (size_t at = rockRidge.out.find("\nl"); at != std::string::npos; at = rockRidge.out.find("\nl", at + 1)) {
        // `at` is the newline before the link's line. With newlines at 10 and 50 the line starts
        // at 11 and has 50 - 10 - 1 = 39 characters. If no newline follows, the length is huge and
        // substr cuts it at the end of the text.
        const std::string line = rockRidge.out.substr(at + 1, rockRidge.out.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find(" -> "), std::string::npos) << line;
    }

    // norock makes xorriso pass over the Rock Ridge names and take the Joliet tree instead. It
    // governs how the image is loaded, so it has to stand before -indev.
    const test::Finished joliet = xorriso({ "-read_fs", "norock", "-indev", image().string(), "-find", "/" });
    ASSERT_EQ(joliet.exitCode, 0) << joliet.err;
    std::vector<std::string> names { "/autorun", "/autorun.sh", "/autorun.sha256", "/.autorun-lib/lib/libQt6Core.so.6",
        "/.autorun-lib/plugins/platforms/libqxcb.so", "/background.png", "/readme.rtf" };
    // The same test decided in demoImageArguments() whether the image was made with --windows.
    if (hasWindows())
        names.insert(names.end(), { "/autorun.exe", "/autorun.inf" });
    for (const std::string& name : names)
        EXPECT_FALSE(lineOf(joliet.out, name).empty()) << name << " is not in the Joliet tree:\n" << joliet.out;

    // No --label was given, so the label comes from the caption: "Summer Photos 2026" becomes
    // SUMMER_PHOTOS_2026, 18 characters, and is cut to the 16 that Joliet has room for.
    const test::Finished volume = xorriso({ "-indev", image().string(), "-pvd_info" });
    EXPECT_NE(volume.out.find("Volume Id    : SUMMER_PHOTOS_20"), std::string::npos) << volume.out;
    // The folder the disc was made from is as it was.
    EXPECT_EQ(test::folderNames(s_folder->path() / "disc"),
        (std::vector<std::string> { "background.png", "click.wav", "make-media.py", "make-pictures.py", "music.mid", "readme.rtf" }));
}

TEST_F(DemoDisc, TheSameInputsGiveTheSameBytes)
{
    // Another copy of the files, made later, in another folder: other dates, other inodes.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    // The wait above is longer than a second, so even a date kept in whole seconds differs from
    // the first copy's.
    copyDemoMedia(m_folder.path() / "again");
    const fs::path second = m_folder.path() / "second.iso";
    const test::Finished made = pack(demoImageArguments(second), m_folder.path() / "again");
    ASSERT_EQ(made.exitCode, 0) << made.out;
    const std::string first = test::readFile(image());
    // Two empty or stunted files could be equal as well; more than 1 MiB shows that there is a
    // real image to compare.
    ASSERT_GT(first.size(), 1u << 20);
    // EXPECT_EQ would print both images when they differ, so the comparison is made first and only
    // its result is handed to gtest.
    EXPECT_TRUE(first == test::readFile(second)) << "the two images differ";
}

TEST_F(DemoDisc, TheImageVerifiesAndItsExtractedFilesToo)
{
    // The local variable hides the fixture's function of the same name, hence the DemoDisc:: in
    // front of it.
    const test::Finished image = pack({ "--verify", DemoDisc::image().string() }, m_folder.path());
    EXPECT_EQ(image.exitCode, 0) << image.out;
    EXPECT_NE(image.out.find("matches its manifest"), std::string::npos) << image.out;
    const fs::path medium = extract();
    const test::Finished folder = pack({ "--verify", medium.string() }, m_folder.path());
    EXPECT_EQ(folder.exitCode, 0) << folder.out;
    // sha256sum reads the manifest as well.
    const test::Finished sums = test::runProgram("/usr/bin/sha256sum", { "--quiet", "--strict", "-c", "autorun.sha256" }, medium);
    // The manifest's names are relative to the medium's root, so sha256sum runs there. --strict
    // turns a badly formed line, otherwise just a warning, into a failure.
    EXPECT_EQ(sums.exitCode, 0) << sums.out << sums.err;
}

// Only names the home and tmp folders; the caller has to create them. The offscreen platform and
// the dummy audio driver let the player run without a display or a sound device.
std::vector<std::string> cleanEnvironment(const fs::path& folder)
{
    return { "PATH=/usr/bin:/bin", "HOME=" + (folder / "home").string(), "TMPDIR=" + (folder / "tmp").string(),
        "QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy" };
}

// The running player's scratch file, in its own folder in the temp folder.
std::string scratchOf(const fs::path& temp)
{
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception. An empty result means "not yet" to the caller, which asks again until its time is
    // up.
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(temp, error))
        if (entry.path().filename().string().starts_with("autorun-player."))
            return test::readFile(entry.path() / "tovik_menu.$$$");
    return {};
}

TEST_F(DemoDisc, TheLinuxPlayerPlaysTheDemoFromTheImagesFiles)
{
    const fs::path medium = extract();
    fs::create_directories(m_folder.path() / "tmp");
    fs::create_directories(m_folder.path() / "home");
    const fs::path log = m_folder.path() / "log";
    // Started in "/", so that the check of cwd below shows the launcher itself going to the
    // medium.
    test::Process launcher({ (medium / "autorun").string() }, cleanEnvironment(m_folder.path()), "/", log);
    ASSERT_TRUE(eventually(30, [&] { return scratchOf(m_folder.path() / "tmp").find("caption=Summer Photos 2026") != std::string::npos; }))
        << test::readFile(log);
    ASSERT_TRUE(launcher.isRunning()) << test::readFile(log);
    // The launcher became the bundled loader running the image's player.
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(launcher.pid()) + "/exe"), medium / ".autorun-lib" / "lib" / "ld-linux-x86-64.so.2");
    // The arguments in cmdline are separated by zero bytes; the search goes past them because the
    // text is a std::string with its own length.
    EXPECT_NE(test::readFile("/proc/" + std::to_string(launcher.pid()) + "/cmdline").find((medium / ".autorun-lib" / "autorun-player").string()),
        std::string::npos);
    // The loader, the player and this folder are all found under the pid the test started, so the
    // signal sent next reaches the player itself and not a parent waiting for it.
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(launcher.pid()) + "/cwd"), medium);
    ::kill(launcher.pid(), SIGTERM);
    // 128 + 15 = 143, the shell's way of reporting a process ended by SIGTERM.
    EXPECT_EQ(launcher.waitForExit(20), 128 + SIGTERM);
}

TEST(DiscLabel, TheLabelIsCheckedForWhatBothSystemsShow)
{
    TemporaryFolder folder;
    test::writeFile(folder.path() / "menu1.ini", "[main]\ncaption=Мой диск\nobj_count=0\n");
    struct Row {
        std::vector<std::string> label; // none: from the caption
        int status;
        const char* output;
        // Null where the label is refused, which also means that no image may be there afterwards.
        const char* volume;
    };
    // 16 characters pass and 17 do not. A refusal names the first character that is not allowed,
    // and "Д" is named whole although it takes two bytes in UTF-8.
    const Row rows[] = {
        { { "--label", "DEMO_1" }, 0, "volume DEMO_1", "DEMO_1" },
        { { "--label", "ABCDEFGHIJKLMNOP" }, 0, "volume ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP" },
        { { "--label", "ABCDEFGHIJKLMNOPQ" }, 1, "it has 17 characters", nullptr },
        { { "--label", "my disc" }, 1, "\"m\" is none of them", nullptr },
        { { "--label", "DISC 1" }, 1, "\" \" is none of them", nullptr },
        { { "--label", "ДИСК" }, 1, "\"Д\" is none of them", nullptr },
        { { "--label", "" }, 1, "it is empty", nullptr },
        // A caption of no such characters gives the fixed label.
        { {}, 0, "volume AUTORUN", "AUTORUN" },
    };
    for (const Row& row : rows) {
        // label[0] is the option and label[1] its value, so the empty row has to be told apart
        // first.
        SCOPED_TRACE(row.label.empty() ? "no label" : row.label[1]);
        // The image of the row before would otherwise pass for this row's.
        fs::remove(folder.path() / "disc.iso");
        std::vector<std::string> arguments { "--iso", "disc.iso" };
        arguments.insert(arguments.end(), row.label.begin(), row.label.end());
        arguments.push_back("menu1.ini");
        const test::Finished made = pack(arguments, folder.path());
        EXPECT_EQ(made.exitCode, row.status) << made.out;
        EXPECT_NE(made.out.find(row.output), std::string::npos) << made.out;
        EXPECT_EQ(fs::exists(folder.path() / "disc.iso"), row.volume != nullptr);
        if (row.volume) {
            const test::Finished volume = xorriso({ "-indev", (folder.path() / "disc.iso").string(), "-pvd_info" });
            // The newline closes the search, so a label with anything after it, such as DEMO_12
            // for DEMO_1, does not match.
            EXPECT_NE(volume.out.find(std::string("Volume Id    : ") + row.volume + "\n"), std::string::npos) << volume.out;
        }
    }
}

TEST(DiscCommandLine, WrongCombinationsAreUsageErrors)
{
    TemporaryFolder folder;
    test::writeFile(folder.path() / "menu1.ini", "[main]\ncaption=x\nobj_count=0\n");
    struct Row {
        std::vector<std::string> arguments;
        int status;
        const char* output;
    };
    // Status 2 is for arguments that do not go together, 1 for a proper command that fails on what
    // it finds, and 0 for the help.
    const Row rows[] = {
        { { "--iso", "a.iso", "-o", "x", "menu1.ini" }, 2, "--iso writes IMAGE" },
        { { "--iso", "a.iso", "--check", "menu1.ini" }, 2, "--iso writes IMAGE" },
        { { "--iso", "a.iso" }, 2, "no menu files to pack" },
        { { "--verify", ".", "menu1.ini" }, 2, "--verify takes no menus" },
        { { "--verify", ".", "--windows" }, 2, "--verify takes no menus" },
        { { "--manifest-key", "k", "-o", "x", "menu1.ini" }, 2, "--manifest-key goes with --media, --iso or --verify" },
        { { "--iso", "a.iso", "--media", "m", "menu1.ini" }, 2, "give only one of" },
        { { "--verify", "nowhere" }, 1, "neither a medium's folder nor a disc image" },
        { { "--verify", "." }, 1, "has no autorun.sha256" },
        { { "--help" }, 0, "--iso IMAGE" },
        { { "--help" }, 0, "--verify DIR|IMAGE" },
        { { "--help" }, 0, "openssl genpkey -algorithm ed25519" },
    };
    for (const Row& row : rows) {
        const test::Finished result = pack(row.arguments, folder.path());
        EXPECT_EQ(result.exitCode, row.status) << row.arguments[0] << ": " << result.out;
        EXPECT_NE(result.out.find(row.output), std::string::npos) << row.output << " not in: " << result.out;
    }
    // The refused --iso runs all name a.iso, so one look at the end covers them.
    EXPECT_FALSE(fs::exists(folder.path() / "a.iso"));
}

}
}

namespace autorun {
namespace {

TEST(DiscChecks, TheMenusAreCheckedAgainstTheCurrentFolderAndStrictWritesNothing)
{
    TemporaryFolder folder;
    test::writeFile(folder.path() / "menu1.ini",
        "[main]\ncaption=P\nobj_count=1\n[obj_1]\ntype=picture\nname=p\nauto_size=1\nfile_name=logo.png\n");
    fs::create_directories(folder.path() / "disc");
    // The run's folder is disc, and the menu lies one level up: the picture is looked for where
    // the packer runs, not beside the menu. Without --strict a missing picture is a warning and
    // the image is still made.
    const test::Finished warned = pack({ "--iso", "../disc.iso", "../menu1.ini" }, folder.path() / "disc");
    EXPECT_EQ(warned.exitCode, 0) << warned.out;
    EXPECT_NE(warned.out.find("logo.png is missing from the current folder"), std::string::npos) << warned.out;
    EXPECT_TRUE(fs::exists(folder.path() / "disc.iso"));
    // Removed so that the check after the strict run cannot find the image of the first one.
    fs::remove(folder.path() / "disc.iso");
    const test::Finished strict = pack({ "--iso", "../disc.iso", "--strict", "../menu1.ini" }, folder.path() / "disc");
    EXPECT_EQ(strict.exitCode, 1) << strict.out;
    EXPECT_NE(strict.out.find("nothing was written"), std::string::npos) << strict.out;
    EXPECT_FALSE(fs::exists(folder.path() / "disc.iso"));
    // With the picture there (a PNG by its first bytes: the checks look), no warning; the
    // image holds it.
    test::writeFile(folder.path() / "disc" / "logo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    // The picture's length of 16 is spelled out above because the bytes contain zeros, which would
    // end a plain C string after the first 8.
    const test::Finished clean = pack({ "--iso", "../disc.iso", "--strict", "../menu1.ini" }, folder.path() / "disc");
    EXPECT_EQ(clean.exitCode, 0) << clean.out;
    // A warning would begin with the menu's file name, so its absence shows that there was none.
    EXPECT_EQ(clean.out.find("menu1.ini:"), std::string::npos) << clean.out;
    const test::Finished listing = xorriso({ "-indev", (folder.path() / "disc.iso").string(), "-find", "/logo.png" });
    EXPECT_NE(listing.out.find("'/logo.png'"), std::string::npos) << listing.out;
    // Nothing of the run is left beside the image or in the disc's folder.
    EXPECT_EQ(test::folderNames(folder.path()), (std::vector<std::string> { "disc", "disc.iso", "menu1.ini" }));
    EXPECT_EQ(test::folderNames(folder.path() / "disc"), (std::vector<std::string> { "logo.png" }));
}

}
}

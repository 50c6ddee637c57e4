// Every Debian package whose files the player opens is installed by scripts/setup or pulled
// in by what it installs: a machine on which only scripts/setup ran then has them all. The
// real player is traced (strace, installed by scripts/setup) on a menu that shows a picture
// of every format, a button glyph, an RTF memo and MIDI music, so the lazily opened
// libraries, Qt's plugins, the metafile fonts and the soundfont are all among its files.
#include "PackageClosure.h"

#include "gui/pictures/Fixtures.h"
#include "support/BuiltPrograms.h"
#include "support/QtProcess.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace autorun {
namespace {

namespace fs = std::filesystem;

bool onPath(const std::string& program)
{
    return !QStandardPaths::findExecutable(QString::fromStdString(program)).isEmpty();
}

QByteArray saved(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// One quarter note of middle C on channel 1.
QByteArray tinyMidi()
{
    const QByteArray track("\x00\x90\x3C\x40\x60\x80\x3C\x40\x00\xFF\x2F\x00", 12);
    QByteArray midi("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk", 18);
    midi += QByteArray("\x00\x00\x00", 3) + static_cast<char>(track.size()) + track;
    return midi;
}

// Packages whose files are read where they are installed and done without where not.
const std::set<std::string> optionalPackages {
    "locales", // glibc's locale.alias
};

// The regular files a strace log shows opened (or run) with success.
std::vector<std::string> openedFiles(const std::string& log)
{
    static const std::regex opened(R"re((?:openat\([^"]*|open\(|execve\()"([^"]+)".*\) = (\d+))re");
    std::set<std::string> files;
    std::ifstream stream(log);
    std::string line;
    while (std::getline(stream, line)) {
        std::smatch match;
        if (!std::regex_search(line, match, opened))
            continue;
        const std::string path = match[1];
        std::error_code error;
        if (path.starts_with("/") && fs::is_regular_file(path, error))
            files.insert(path);
    }
    return { files.begin(), files.end() };
}

TEST(PackageGuard, EveryPackageThePlayerOpensIsInstalledBySetup)
{
    const std::string player = test::builtProgram("autorun-player");
    const std::string pack = test::builtProgram("autorun-pack");
    if (!fs::exists(player) || !fs::exists(pack))
        GTEST_SKIP() << "autorun-player or autorun-pack is not built";
    if (!onPath("strace") || !onPath("dpkg-query"))
        GTEST_SKIP() << "needs strace and dpkg (scripts/setup installs strace on Debian)";

    QTemporaryDir dir;
    const auto write = [&](const std::string& name, const QByteArray& bytes) { test::writeFile(dir, name, bytes); };
    const QImage red = test::filled(8, 8, Qt::red);
    const std::vector<std::pair<std::string, QByteArray>> pictures {
        { "p.bmp", saved(red, "BMP") }, { "p.png", saved(red, "PNG") }, { "p.jpg", saved(red, "JPEG") },
        { "p.ico", saved(red, "ICO") }, { "p.gif", test::twoFrameGif() }, { "p.mng", test::mngOf({ Qt::red, Qt::blue }, 4, 2) },
        { "p.pcx", test::tinyPcx() }, { "p.wmf", test::tinyWmf() }, { "p.emf", test::tinyEmf() },
    };
    std::string menu = "[main]\ncaption=Every part\nmusic=tune.mid\nobj_count=" + std::to_string(pictures.size() + 3) + "\n";
    int object = 0;
    for (const auto& [name, bytes] : pictures) {
        write(name, bytes);
        ++object;
        menu += "[obj_" + std::to_string(object) + "]\ntype=picture\nname=pic" + std::to_string(object) + "\nauto_size=1\nfile_name=" + name + "\n";
    }
    write("readme.rtf", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 A {\b bold} readme.\par})");
    write("tune.mid", tinyMidi());
    menu += "[obj_" + std::to_string(++object) + "]\ntype=memo\nname=readme\nw=200\nh=100\nfile_name=readme.rtf\n";
    menu += "[obj_" + std::to_string(++object) + "]\ntype=button\nname=go\nw=80\nh=24\ncaption=Go\npic=p.png\n";
    // The music's loader opens the synthesizer and its soundfont while the window is up; the
    // test says when it has seen everything by creating the file "stop".
    menu += "[obj_" + std::to_string(++object) + "]\ntype=timer\nname=done\ninterval=50\nenabled=1\n"
            "run1=if (fileexists(\"stop\")=true)\nrun2=close\nrun3=$end_if$\n";
    write("menu1.ini", QByteArray::fromStdString(menu));

    QProcess packer;
    packer.start(QString::fromStdString(pack), { "-o", dir.filePath("autorun"), "--player", QString::fromStdString(player), "menu1=" + dir.filePath("menu1.ini") });
    ASSERT_TRUE(packer.waitForFinished(30000));
    ASSERT_EQ(packer.exitCode(), 0) << packer.readAllStandardError().toStdString();

    const std::string log = dir.filePath("trace").toStdString();
    QProcess traced;
    QProcessEnvironment environment = test::headlessEnvironment(dir.path());
    // LeakSanitizer stops the program with ptrace at its end, which it cannot under strace.
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
    traced.setProcessEnvironment(environment);
    traced.setWorkingDirectory(dir.path());
    traced.start("strace", { "-f", "-qq", "-e", "trace=open,openat,execve", "-o", QString::fromStdString(log), dir.filePath("autorun") });
    std::vector<std::string> files;
    const auto opened = [&](const std::string& ending) {
        return std::any_of(files.begin(), files.end(), [&](const std::string& file) { return file.ends_with(ending); });
    };
    const auto sawEveryPart = [&] { return opened(".t1") && opened("/libqsvg.so") && opened(".sf2"); };
    QDeadlineTimer deadline(60000);
    do
        files = openedFiles(log);
    while (!sawEveryPart() && !deadline.hasExpired() && !traced.waitForFinished(100));
    write("stop", "");
    const bool ended = traced.waitForFinished(30000);
    if (!ended)
        traced.kill();
    ASSERT_TRUE(ended) << "the player did not close";
    ASSERT_EQ(traced.exitCode(), 0) << traced.readAllStandardError().toStdString();
    files = openedFiles(log);
    // The run reached every part that opens files of its own.
    EXPECT_TRUE(opened("/libwmf-0.2.so.7") || opened("/libwmf-0.2.so.7.1.4"));
    EXPECT_TRUE(opened(".t1")) << "no metafile font";
    EXPECT_TRUE(opened("/libqsvg.so"));
    EXPECT_TRUE(opened(".sf2")) << "no soundfont";

    const std::vector<std::string> setup = test::setupPackages(std::string(AUTORUN_TEST_SOURCE_DIR) + "/scripts/setup");
    ASSERT_FALSE(setup.empty());
    const test::InstalledPackages installed = test::installedPackages();
    const std::set<std::string> closure = test::closureOf(setup, installed);
    std::map<std::string, std::string> missing; // package -> a file of it
    for (const auto& [file, package] : test::owningPackages(files)) {
        if (!closure.contains(package) && !installed.always.contains(package) && !optionalPackages.contains(package))
            missing.emplace(package, file);
    }
    std::ostringstream report;
    for (const auto& [package, file] : missing)
        report << package << " (" << file << ")\n";
    EXPECT_TRUE(missing.empty()) << "packages the player opens that scripts/setup does not install:\n" << report.str();
}

}
}

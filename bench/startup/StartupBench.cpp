// Start-up figures of the player.
//
// In process, both sides pay the same fixed costs once (the QApplication, fonts, the
// platform plugin) and each iteration measures: the window built from the menu and shown,
// up to its first paint. The player side runs its real start-up: the package extracted from
// a packed player, "menu1" unpacked through the scratch file, the objects built, the music
// opened (on SDL's dummy driver). The bare side builds a plain Qt widget for each of the
// demo's objects, in the demo's fonts.
//
// Whole process, each iteration starts a program and waits for it to end: the packed demo
// whose start script is "close", against a bare Qt program with the same widgets and fonts.
// Both paint their window once and then end: "close" asks the event loop to end, and the
// loop's first pass delivers the window's expose before it returns, so the player paints
// every object; the bare program ends from its event loop after its first paint. A bare
// program that ended before painting (Qt's quit() closes the window first) or drew its text
// in the one default font would leave out half of what any Qt program showing this window
// must do: set up the font engines of the demo's sizes and paint. The demo runs with and
// without its MIDI background music: opening the music loads the synthesiser's sound font.
//
// A full-HD JPEG as the background: the silent demo with its background picture showing a
// generated 1920x1080 JPEG, stretched into the window and not, beside the same menu whose
// picture object has no file. The difference is the decoding of the JPEG at its full size
// (the image keeps the whole picture: scripts can resize, stretch and save it) and drawing
// it once.
//
// Memory: every whole-process row tells the program's peak resident memory (peak_rss_MiB).
// A full-HD PNG as the background costs the player what BM_ProcessDemoWithFullHdPng's peak
// adds to BM_ProcessDemoWithoutBackgroundPicture's; the same PNG in a QLabel costs bare Qt
// what BM_ProcessBareQtWindowWithFullHdPng's adds to BM_ProcessBareQtWindow's.
#include "DemoLikeWindow.h"
#include "model/TForm1.h"
#include "package/UnpackMenu.h"
#include "qt/QtEnvironment.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

QTemporaryDir& workFolder()
{
    static QTemporaryDir folder;
    return folder;
}

std::string workPath(const std::string& name) { return workFolder().filePath(QString::fromStdString(name)).toStdString(); }

// The peak resident memory of the last program runAndWait saw end, in KiB.
long lastPeakKib = 0;

bool runAndWait(const std::vector<std::string>& command, const std::string& directory, double timeoutSeconds,
    bool& finished)
{
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    std::filesystem::current_path(previous);
    if (spawned != 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    int status = 0;
    while (true) {
        rusage usage {};
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) {
            lastPeakKib = usage.ru_maxrss;
            finished = true;
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            finished = false;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

// The demo's [main] section without its start script.
std::string withoutStartScript(const std::string& menu)
{
    const size_t main = menu.find("[main]\n");
    const size_t end = std::min(menu.find("\n[", main), menu.size());
    std::string result = menu.substr(0, main);
    size_t line = main;
    while (line < end) {
        const size_t next = std::min(menu.find('\n', line), end) + 1;
        if (menu.compare(line, 3, "run") != 0)
            result += menu.substr(line, next - line);
        line = next;
    }
    return result + menu.substr(std::min(end + 1, menu.size()));
}

// The demo's start menu with `extra` in place of the start script of its [main] section.
std::string demoMenu(const std::string& extra, bool music = true)
{
    std::string menu = withoutStartScript(readText(AUTORUN_DEMO_DIR "/menu1.ini"));
    menu.replace(menu.find("[main]\n"), 7, "[main]\n" + extra);
    if (!music)
        menu.replace(menu.find("music=music.mid"), 15, "music=");
    return menu;
}

// `menu` packed onto the player as "menu1", with the demo's sounds beside it.
std::string packMenu(const std::string& name, const std::string& menu)
{
    const std::string menuFile = workPath(name + ".ini");
    std::ofstream(menuFile, std::ios::binary) << menu;
    for (const char* media : { "music.mid", "click.wav" }) {
        std::error_code error;
        std::filesystem::copy_file(std::string(AUTORUN_DEMO_DIR "/media/") + media, workPath(media),
            std::filesystem::copy_options::skip_existing, error);
    }
    const std::string output = workPath(name);
    bool finished = false;
    runAndWait({ AUTORUN_PACK, "-o", output, "--player", AUTORUN_PLAYER, "menu1=" + menuFile },
        workFolder().path().toStdString(), 60, finished);
    return output;
}

std::string packDemo(const std::string& name, const std::string& extra, bool music = true)
{
    return packMenu(name, demoMenu(extra, music));
}

void waitForPaint(bool& painted)
{
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(5000);
    while (!painted && guard.isActive())
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

autorun::QtToolkit& toolkit()
{
    static autorun::QtToolkit qt;
    return qt;
}

autorun::PlayerEnvironment benchEnvironment(const std::string& packed)
{
    autorun::PlayerEnvironment environment = autorun::processEnvironment(toolkit());
    environment.executablePath = packed;
    environment.currentDirectory = workFolder().path().toStdString();
    environment.unpackMenu = [packed, scratch = environment.scratchFile](autorun::TStreamDirector& container,
                                 std::string_view name) { autorun::UnpackMenu(container, name, packed, scratch); };
    environment.quitApplication = [] { };
    return environment;
}

class PaintedWindow : public QWidget {
public:
    bool painted { false };

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        painted = true;
    }
};

// ---- in process: the demo's start-up ----

void playerStartUp(benchmark::State& state, const std::string& packed)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(workFolder().path().toStdString());
    for (auto _ : state) {
        autorun::TForm1 form(toolkit(), benchEnvironment(packed));
        autorun::QtWindow& window = autorun::QtToolkit::windowOf(form.window());
        bool painted = false;
        QObject::connect(&window, &autorun::QtWindow::firstShown, [&] { painted = true; });
        form.FormCreate();
        window.show();
        waitForPaint(painted);
        if (!painted)
            state.SkipWithError("the window never painted");
    }
    std::filesystem::current_path(previous);
}

void BM_PlayerStartUpToFirstPaint(benchmark::State& state)
{
    static const std::string packed = packDemo("demo-player", "");
    playerStartUp(state, packed);
}
BENCHMARK(BM_PlayerStartUpToFirstPaint)->Unit(benchmark::kMillisecond);

// The same without the background music: what the window's own start-up costs.
void BM_PlayerStartUpWithoutMusicToFirstPaint(benchmark::State& state)
{
    static const std::string packed = packDemo("demo-silent", "", false);
    playerStartUp(state, packed);
}
BENCHMARK(BM_PlayerStartUpWithoutMusicToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_BareQtStartUpToFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        PaintedWindow window;
        bench::buildDemoLikeWindow(window);
        window.show();
        waitForPaint(window.painted);
    }
}
BENCHMARK(BM_BareQtStartUpToFirstPaint)->Unit(benchmark::kMillisecond);

// ---- in process: a menu of 1,000 labels and buttons ----

std::string thousandObjects()
{
    std::string menu = "[main]\nobj_count=1000\n";
    for (int k = 1; k <= 1000; ++k) {
        const std::string n = std::to_string(k);
        const bool label = k % 2 == 1;
        menu += "[obj_" + n + "]\ntype=" + (label ? "label" : "button") + "\nname=o" + n + "\nx=" + std::to_string(k % 40 * 10)
            + "\ny=" + std::to_string(k / 40 * 12) + "\ncaption=Object " + n + "\n";
        if (!label)
            menu += "w=80\nh=20\n";
    }
    return menu;
}

void BM_PlayerBuilds1000LabelsAndButtons(benchmark::State& state)
{
    const std::string menu = thousandObjects();
    const std::string scratch = workPath("thousand.$$$");
    autorun::PlayerEnvironment environment = benchEnvironment("");
    environment.scratchFile = scratch;
    environment.unpackMenu = [&](autorun::TStreamDirector&, std::string_view) {
        std::ofstream(scratch, std::ios::binary | std::ios::trunc) << menu;
    };
    for (auto _ : state) {
        autorun::TForm1 window(toolkit(), environment);
        window.FormCreate();
        benchmark::DoNotOptimize(window.components().count());
    }
}
BENCHMARK(BM_PlayerBuilds1000LabelsAndButtons)->Unit(benchmark::kMillisecond);


void BM_BareQtCreates1000LabelsAndButtons(benchmark::State& state)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(10);
    for (auto _ : state) {
        QWidget window;
        window.setFixedSize(340, 363);
        for (int k = 1; k <= 1000; ++k) {
            const QString caption = QStringLiteral("Object %1").arg(k);
            if (k % 2 == 1) {
                auto* label = new QLabel(caption, &window);
                label->setFont(font);
                label->move(k % 40 * 10, k / 40 * 12);
                label->adjustSize();
            } else {
                auto* button = new QPushButton(caption, &window);
                button->setFont(font);
                button->setGeometry(k % 40 * 10, k / 40 * 12, 80, 20);
            }
        }
        benchmark::DoNotOptimize(window.children().size());
    }
}
BENCHMARK(BM_BareQtCreates1000LabelsAndButtons)->Unit(benchmark::kMillisecond);

// ---- whole processes ----

// Each whole-process row also tells the program's peak resident memory, the median of its
// runs' (a memory row's figure is its difference from its baseline row's).
void reportPeakMemory(benchmark::State& state, std::vector<long> peaksKib)
{
    if (peaksKib.empty())
        return;
    std::nth_element(peaksKib.begin(), peaksKib.begin() + static_cast<std::ptrdiff_t>(peaksKib.size() / 2), peaksKib.end());
    state.counters["peak_rss_MiB"] = static_cast<double>(peaksKib[peaksKib.size() / 2]) / 1024.0;
}

void runPackedDemo(benchmark::State& state, const std::string& packed)
{
    std::vector<long> peaksKib;
    for (auto _ : state) {
        bool finished = false;
        if (!runAndWait({ packed }, workFolder().path().toStdString(), 10, finished) || !finished) {
            state.SkipWithError("the player did not end by itself");
            break;
        }
        peaksKib.push_back(lastPeakKib);
    }
    reportPeakMemory(state, std::move(peaksKib));
}

void runBareProgram(benchmark::State& state, const std::vector<std::string>& command, double timeoutSeconds)
{
    std::vector<long> peaksKib;
    for (auto _ : state) {
        bool finished = false;
        runAndWait(command, workFolder().path().toStdString(), timeoutSeconds, finished);
        peaksKib.push_back(lastPeakKib);
    }
    reportPeakMemory(state, std::move(peaksKib));
}

void BM_ProcessPackedDemoClosingItself(benchmark::State& state)
{
    static const std::string packed = packDemo("demo-close", "run1=close\n");
    runPackedDemo(state, packed);
}
BENCHMARK(BM_ProcessPackedDemoClosingItself)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessPackedDemoWithoutMusicClosingItself(benchmark::State& state)
{
    static const std::string packed = packDemo("demo-close-silent", "run1=close\n", false);
    runPackedDemo(state, packed);
}
BENCHMARK(BM_ProcessPackedDemoWithoutMusicClosingItself)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- whole processes: a full-HD JPEG as the menu's background ----

// A photo-like 1920x1080 JPEG: smooth gradients under fine detail, so that it compresses
// and decodes like a real photo rather than a flat colour.
void writeFullHdJpeg(const std::string& path)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x * 255 / 1919 + (x * y) % 23) & 0xFF, (y * 255 / 1079 + (x ^ y) % 17) & 0xFF,
                ((x + y) / 12 + (x * 7 + y * 13) % 29) & 0xFF);
    }
    image.save(QString::fromStdString(path), "JPG", 85);
}

// The silent demo closing itself, its background picture (the lowest object, as big as the
// window) showing `picture`, or nothing when `picture` is empty.
std::string demoWithBackground(const std::string& picture, bool stretch)
{
    std::string menu = demoMenu("run1=close\n", false);
    const std::string key = "file_name=background.png";
    menu.replace(menu.find(key), key.size(), "file_name=" + picture + (stretch ? "\nstretch=1" : ""));
    return menu;
}

const std::string& fullHdJpeg()
{
    static const std::string name = [] {
        writeFullHdJpeg(workPath("bg.jpg"));
        return std::string("bg.jpg");
    }();
    return name;
}

// The baseline of the two rows below: the same menu, its picture object without a file.
void BM_ProcessDemoWithoutBackgroundPicture(benchmark::State& state)
{
    static const std::string packed = packMenu("demo-no-picture", demoWithBackground("", false));
    runPackedDemo(state, packed);
}
BENCHMARK(BM_ProcessDemoWithoutBackgroundPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The 1920x1080 picture in a 580x420 control, drawn at its own size: the top left corner shows.
void BM_ProcessDemoWithFullHdJpegUnstretched(benchmark::State& state)
{
    static const std::string packed = packMenu("demo-jpeg", demoWithBackground(fullHdJpeg(), false));
    runPackedDemo(state, packed);
}
BENCHMARK(BM_ProcessDemoWithFullHdJpegUnstretched)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same picture stretched into the control.
void BM_ProcessDemoWithFullHdJpegStretched(benchmark::State& state)
{
    static const std::string packed = packMenu("demo-jpeg-stretched", demoWithBackground(fullHdJpeg(), true));
    runPackedDemo(state, packed);
}
BENCHMARK(BM_ProcessDemoWithFullHdJpegStretched)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- whole processes: a menu of 10,000 labels and buttons ----

constexpr int manyObjects = 10000;

// The menu of `count` objects the bare program's "--objects" builds too; the start script
// closes it, so it paints once and ends.
std::string objectsMenu(int count)
{
    std::string menu = "[main]\nw=800\nh=600\nobj_count=" + std::to_string(count) + "\nrun1=close\n";
    for (int k = 1; k <= count; ++k) {
        const std::string n = std::to_string(k);
        const bool label = k % 2 == 1;
        menu += "[obj_" + n + "]\ntype=" + (label ? "label" : "button") + "\nname=o" + n + "\nx=" + std::to_string(k * 7 % 780)
            + "\ny=" + std::to_string(k * 13 % 580) + "\ncaption=Object " + n + "\n";
        if (!label)
            menu += "w=80\nh=20\n";
    }
    return menu;
}

void BM_ProcessTenThousandObjectsClosingItself(benchmark::State& state)
{
    static const std::string packed = packMenu("ten-thousand", objectsMenu(manyObjects));
    runPackedDemo(state, packed);
}
BENCHMARK(BM_ProcessTenThousandObjectsClosingItself)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessBareQtTenThousandWidgets(benchmark::State& state)
{
    runBareProgram(state, { AUTORUN_BARE_WINDOW, "--objects", std::to_string(manyObjects) }, 30);
}
BENCHMARK(BM_ProcessBareQtTenThousandWidgets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessBareQtWindow(benchmark::State& state)
{
    runBareProgram(state, { AUTORUN_BARE_WINDOW }, 10);
}
BENCHMARK(BM_ProcessBareQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- whole processes: the memory a full-HD PNG background adds ----
//
// The silent demo with a 1920x1080 PNG as its background picture, against
// BM_ProcessDemoWithoutBackgroundPicture; the bare program with the same PNG in a QLabel as
// large as its window, against BM_ProcessBareQtWindow. The figure is peak_rss_MiB's
// difference in each pair.

// A 1920x1080 PNG with an alpha channel and fine noise, so that it compresses little, as a
// photo saved as PNG does.
const std::string& fullHdPng()
{
    static const std::string name = [] {
        QImage image(1920, 1080, QImage::Format_ARGB32);
        uint32_t seed = 12345;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                line[x] = qRgba((x * 255 / 1919 + (seed >> 24) % 32) & 0xFF, (y * 255 / 1079 + (seed >> 16) % 32) & 0xFF,
                    ((x + y) / 12 + (seed >> 8) % 32) & 0xFF, 255);
            }
        }
        image.save(QString::fromStdString(workPath("bg.png")), "PNG");
        return std::string("bg.png");
    }();
    return name;
}

void BM_ProcessDemoWithFullHdPng(benchmark::State& state)
{
    static const std::string packed = packMenu("demo-png", demoWithBackground(fullHdPng(), false));
    runPackedDemo(state, packed);
}
BENCHMARK(BM_ProcessDemoWithFullHdPng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessBareQtWindowWithFullHdPng(benchmark::State& state)
{
    runBareProgram(state, { AUTORUN_BARE_WINDOW, "--picture", workPath(fullHdPng()) }, 10);
}
BENCHMARK(BM_ProcessBareQtWindowWithFullHdPng)->Unit(benchmark::kMillisecond)->UseRealTime();

}

int main(int argc, char* argv[])
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

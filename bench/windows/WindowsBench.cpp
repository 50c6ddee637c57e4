// Figures of the Windows player under Wine.
//
// Size: autorun.exe as the build makes it (statically linked, stripped), the file a medium
// carries before its menus are appended.
//
// Start-up: each iteration starts a program under Wine and stops the clock when the X
// server maps its window with its title; the program is then killed, and the next
// iteration waits until its window is gone. The player runs the demo menu (packed as a
// Windows medium would be) against a bare Win32 program that registers a class and shows a
// window of the same kind. Both run in one Wine prefix and on one X server, whose
// wineserver an untimed first start starts and the measured ones find running, as a user's
// second start would. The ratio of the two is measured with both started in turn.
#include "WineRunner.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using autorun::test::VirtualDisplay;
using autorun::test::WineProgram;

constexpr auto WindowTimeout = std::chrono::seconds(60);
const fs::path WindowsBin = AUTORUN_WINDOWS_BIN;

// The runner keeps its Wine prefix beside the build's bin/ folder, as for the tests.
const int binKnown = ::setenv("AUTORUN_BUILD_BIN", AUTORUN_WINDOWS_BIN, 0);

struct RemovedAtExit {
    fs::path folder;
    ~RemovedAtExit()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

// The demo packed for Windows in a folder of its own, with its media; made once.
const fs::path& demoMedium()
{
    static const RemovedAtExit medium { [] {
        const fs::path folder = fs::temp_directory_path() / ("autorun-bench-windows-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        for (const auto& media : fs::directory_iterator(fs::path(AUTORUN_DEMO_DIR) / "media"))
            fs::copy_file(media.path(), folder / media.path().filename(), fs::copy_options::skip_existing);
        const std::string pack = (WindowsBin / "autorun-pack").string();
        const std::string menu = "menu1=" + (fs::path(AUTORUN_DEMO_DIR) / "menu1.ini").string();
        const std::string about = "about=" + (fs::path(AUTORUN_DEMO_DIR) / "about.ini").string();
        std::vector<char*> argv { const_cast<char*>(pack.c_str()), const_cast<char*>("--media"),
            const_cast<char*>(folder.c_str()), const_cast<char*>("--windows"), const_cast<char*>(menu.c_str()),
            const_cast<char*>(about.c_str()), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, pack.c_str(), &actions, nullptr, argv.data(), environ) == 0)
            waitpid(pid, nullptr, 0);
        posix_spawn_file_actions_destroy(&actions);
        return folder;
    }() };
    return medium.folder;
}

VirtualDisplay& display()
{
    static VirtualDisplay shared;
    return shared;
}

// Milliseconds from the start under Wine to the shown window; throws when it does not
// show, or its window does not go after the kill.
double startUpMilliseconds(const fs::path& program, const std::string& title)
{
    if (!fs::exists(program))
        throw std::runtime_error("missing " + program.string());
    const auto start = std::chrono::steady_clock::now();
    WineProgram running(display(), program, program.parent_path());
    const bool shown = autorun::test::waitForShownWindow(display(), title, WindowTimeout);
    const auto end = std::chrono::steady_clock::now();
    running.kill();
    if (!shown || !autorun::test::waitUntilNoWindowShown(display(), title, WindowTimeout))
        throw std::runtime_error("the window of " + program.string() + " did not show, or did not go");
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void startUpToShownWindow(benchmark::State& state, const fs::path& program, const std::string& title)
{
    try {
        // Untimed: the first start of a run also starts the prefix's wineserver.
        startUpMilliseconds(program, title);
        for (auto _ : state)
            state.SetIterationTime(startUpMilliseconds(program, title) / 1000);
    } catch (const std::exception& error) {
        // No Wine or no Xvfb on this machine: no figure, and the other benches still run.
        state.SkipWithError(error.what());
    }
}

void BM_WindowsPlayerSize(benchmark::State& state)
{
    const fs::path player = WindowsBin / "autorun.exe";
    std::error_code error;
    const auto bytes = fs::file_size(player, error);
    if (error) {
        state.SkipWithError("no autorun.exe");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(bytes);
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WindowsPlayerSize)->Iterations(1);

void BM_WinePlayerDemoToShownWindow(benchmark::State& state)
{
    startUpToShownWindow(state, demoMedium() / "autorun.exe", "Summer Photos 2026");
}
BENCHMARK(BM_WinePlayerDemoToShownWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The player without a package: its start-up less the menu's reading.
void BM_WinePlayerWithoutPackageToShownWindow(benchmark::State& state)
{
    startUpToShownWindow(state, WindowsBin / "autorun.exe", "AutoRun from Qarno");
}
BENCHMARK(BM_WinePlayerWithoutPackageToShownWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_WineBareWindowToShownWindow(benchmark::State& state)
{
    startUpToShownWindow(state, WindowsBin / "autorun-bare-window.exe", "Bare window");
}
BENCHMARK(BM_WineBareWindowToShownWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The goal figure: the demo's start-up over the bare window's, the two started in turn in
// each iteration, so that a change of the machine's load falls on both alike.
void BM_WineDemoOverBareWindow(benchmark::State& state)
{
    double player = 0;
    double bare = 0;
    try {
        startUpMilliseconds(WindowsBin / "autorun-bare-window.exe", "Bare window");
        for (auto _ : state) {
            bare += startUpMilliseconds(WindowsBin / "autorun-bare-window.exe", "Bare window");
            player += startUpMilliseconds(demoMedium() / "autorun.exe", "Summer Photos 2026");
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["player_ms"] = player / iterations;
    state.counters["bare_ms"] = bare / iterations;
    state.counters["ratio"] = player / bare;
}
BENCHMARK(BM_WineDemoOverBareWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

}

BENCHMARK_MAIN();

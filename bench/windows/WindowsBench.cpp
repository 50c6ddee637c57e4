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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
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

// Runs autorun-pack with `arguments` (after the program's name), its output dropped.
void pack(const std::vector<std::string>& arguments)
{
    const std::string packer = (WindowsBin / "autorun-pack").string();
    std::vector<char*> argv { const_cast<char*>(packer.c_str()) };
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, packer.c_str(), &actions, nullptr, argv.data(), environ) == 0)
        waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
}

// A folder of its own for packed menus, with the demo's media; made once.
const fs::path& mediaFolder()
{
    static const RemovedAtExit medium { [] {
        const fs::path folder = fs::temp_directory_path() / ("autorun-bench-windows-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        for (const auto& media : fs::directory_iterator(fs::path(AUTORUN_DEMO_DIR) / "media"))
            fs::copy_file(media.path(), folder / media.path().filename(), fs::copy_options::skip_existing);
        return folder;
    }() };
    return medium.folder;
}

// The demo packed for Windows, with its media, as autorun.exe in the media folder.
const fs::path& demoMedium()
{
    static const fs::path folder = [] {
        const fs::path& media = mediaFolder();
        pack({ "--media", media.string(), "--windows", "menu1=" + (fs::path(AUTORUN_DEMO_DIR) / "menu1.ini").string(),
            "about=" + (fs::path(AUTORUN_DEMO_DIR) / "about.ini").string() });
        return media;
    }();
    return folder;
}

// `menu` packed onto `player` as the only menu of the program `name`.exe in the media folder.
fs::path packedMenu(const std::string& name, const std::string& menu, const fs::path& player = WindowsBin / "autorun.exe")
{
    const fs::path& media = mediaFolder();
    const fs::path menuFile = media / (name + ".ini");
    std::ofstream(menuFile, std::ios::binary) << menu;
    const fs::path program = media / (name + ".exe");
    pack({ "-o", program.string(), "--windows", "--player", player.string(), "menu1=" + menuFile.string() });
    return program;
}

VirtualDisplay& display()
{
    static VirtualDisplay shared;
    return shared;
}

struct Start {
    double milliseconds {};
    double residentMiB {}; // the program's process when its window shows
};

double residentMiBOf(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

// From the start under Wine to the shown window; throws when it does not show, or its
// window does not go after the kill.
Start startOf(const fs::path& program, const std::string& title)
{
    if (!fs::exists(program))
        throw std::runtime_error("missing " + program.string());
    const auto start = std::chrono::steady_clock::now();
    WineProgram running(display(), program, program.parent_path());
    const bool shown = autorun::test::waitForShownWindow(display(), title, WindowTimeout);
    const auto end = std::chrono::steady_clock::now();
    const double resident = residentMiBOf(running.pid());
    running.kill();
    if (!shown || !autorun::test::waitUntilNoWindowShown(display(), title, WindowTimeout))
        throw std::runtime_error("the window of " + program.string() + " did not show, or did not go");
    return { std::chrono::duration<double, std::milli>(end - start).count(), resident };
}

double startUpMilliseconds(const fs::path& program, const std::string& title) { return startOf(program, title).milliseconds; }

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


// Idle figures: each program shows its window, settles, and is then measured over the
// same seconds, one program after the other in each round (they would share the wineserver
// side by side), the rounds repeated so that the machine's load falls on all alike. CPU
// time and wake-ups (the context switches of all threads) of the program's own process and
// of the prefix's wineserver, which serves its every request.
constexpr double idleSettleSeconds = 3;
constexpr double idleMeasuredSeconds = 8;

// A label, five buttons and a 250 ms timer that sets the label to the time, as a plain menu
// with a clock would be.
const char* const buttonsAndClockMenu = "[main]\ncaption=Buttons and clock\nobj_count=7\n"
                                        "[obj_1]\ntype=label\nname=clock\nx=10\ny=10\ncaption=$time$\n"
                                        "[obj_2]\ntype=button\nname=b1\nx=10\ny=40\nw=120\nh=28\ncaption=One\n"
                                        "[obj_3]\ntype=button\nname=b2\nx=10\ny=75\nw=120\nh=28\ncaption=Two\n"
                                        "[obj_4]\ntype=button\nname=b3\nx=10\ny=110\nw=120\nh=28\ncaption=Three\n"
                                        "[obj_5]\ntype=button\nname=b4\nx=10\ny=145\nw=120\nh=28\ncaption=Four\n"
                                        "[obj_6]\ntype=button\nname=b5\nx=10\ny=180\nw=120\nh=28\ncaption=Five\n"
                                        "[obj_7]\ntype=timer\nname=tick\ninterval=250\nrun1=clock.caption=$time$\n";

struct Usage {
    double cpuSeconds {};
    unsigned long long wakeUps {};
};

Usage usageOf(pid_t pid)
{
    Usage usage;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        unsigned long long nanoseconds = 0;
        if (schedstat >> nanoseconds)
            usage.cpuSeconds += static_cast<double>(nanoseconds) * 1e-9;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                usage.wakeUps += std::stoull(line.substr(line.find(':') + 1));
        }
    }
    return usage;
}

// The wineserver of this build's prefix (other prefixes' servers may run beside it); -1
// when none runs.
pid_t wineserverOfPrefix()
{
    const std::string wanted = "WINEPREFIX=" + autorun::test::winePrefix().string();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string command;
        std::getline(std::ifstream(entry.path() / "comm"), command);
        if (command != "wineserver")
            continue;
        std::ifstream environment(entry.path() / "environ", std::ios::binary);
        for (std::string variable; std::getline(environment, variable, '\0');) {
            if (variable == wanted)
                return static_cast<pid_t>(std::stoi(name));
        }
    }
    return -1;
}

struct IdleProgram {
    std::string name;
    fs::path program;
    std::string title;
    std::vector<std::string> arguments {};
    std::vector<double> cpu {};
    std::vector<double> wakeUps {};
};

void measureIdle(IdleProgram& measured)
{
    WineProgram running(display(), measured.program, measured.program.parent_path(), measured.arguments);
    if (!autorun::test::waitForShownWindow(display(), measured.title, WindowTimeout))
        throw std::runtime_error("the window of " + measured.program.string() + " did not show");
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSettleSeconds));
    const pid_t server = wineserverOfPrefix();
    const Usage programBefore = usageOf(running.pid());
    const Usage serverBefore = usageOf(server);
    std::this_thread::sleep_for(std::chrono::duration<double>(idleMeasuredSeconds));
    const Usage programAfter = usageOf(running.pid());
    const Usage serverAfter = usageOf(server);
    running.kill();
    if (!autorun::test::waitUntilNoWindowShown(display(), measured.title, WindowTimeout))
        throw std::runtime_error("the window of " + measured.program.string() + " did not go");
    const double cpu = programAfter.cpuSeconds - programBefore.cpuSeconds + serverAfter.cpuSeconds - serverBefore.cpuSeconds;
    const auto wakeUps = programAfter.wakeUps - programBefore.wakeUps + serverAfter.wakeUps - serverBefore.wakeUps;
    measured.cpu.push_back(cpu / idleMeasuredSeconds * 100);
    measured.wakeUps.push_back(static_cast<double>(wakeUps) / idleMeasuredSeconds);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// Rounds of the anchor (a bare Win32 window whose 250 ms timer sets a static text to the
// time), the demo, and a menu of a label, five buttons and a clock timer; with
// AUTORUN_COMPARE_WINDOWS_PLAYER naming another build's autorun.exe (say, one from before
// a change), the two menus on it too, in the same rounds. Counters: medians of the % of a
// core and the wake-ups a second, and their ratios to the anchor's medians of the
// round's own anchor run, as min/median/max over the rounds.
void BM_WineIdle(benchmark::State& state)
{
    std::vector<IdleProgram> programs;
    try {
        programs.push_back({ "anchor", WindowsBin / "autorun-bare-window.exe", "Bare window", { "clock" } });
        // Under their own names, so that no other medium's files are found beside them.
        const fs::path demo = demoMedium() / "autorun.exe";
        programs.push_back({ "demo", demo, "Summer Photos 2026" });
        programs.push_back({ "buttons", packedMenu("buttons", buttonsAndClockMenu), "Buttons and clock" });
        if (const char* compared = std::getenv("AUTORUN_COMPARE_WINDOWS_PLAYER")) {
            const std::string menu1 = "menu1=" + (fs::path(AUTORUN_DEMO_DIR) / "menu1.ini").string();
            const std::string about = "about=" + (fs::path(AUTORUN_DEMO_DIR) / "about.ini").string();
            const fs::path comparedDemo = mediaFolder() / "compared-demo.exe";
            pack({ "-o", comparedDemo.string(), "--windows", "--player", compared, menu1, about });
            programs.push_back({ "compared_demo", comparedDemo, "Summer Photos 2026" });
            programs.push_back({ "compared_buttons", packedMenu("compared-buttons", buttonsAndClockMenu, compared),
                "Buttons and clock" });
        }
        // Untimed: the first start of a run also starts the prefix's wineserver.
        startUpMilliseconds(programs.front().program, programs.front().title);
        for (auto _ : state) {
            for (IdleProgram& program : programs)
                measureIdle(program);
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    for (const IdleProgram& program : programs) {
        state.counters[program.name + "_cpu_pct"] = median(program.cpu);
        state.counters[program.name + "_wakeups"] = median(program.wakeUps);
        if (&program == &programs.front())
            continue;
        std::vector<double> cpuRatios;
        std::vector<double> wakeUpRatios;
        for (size_t round = 0; round < program.cpu.size(); ++round) {
            cpuRatios.push_back(program.cpu[round] / programs.front().cpu[round]);
            wakeUpRatios.push_back(program.wakeUps[round] / programs.front().wakeUps[round]);
        }
        std::sort(cpuRatios.begin(), cpuRatios.end());
        std::sort(wakeUpRatios.begin(), wakeUpRatios.end());
        std::printf("%-18s cpu x%.2f (%.2f..%.2f)  wake-ups x%.2f (%.2f..%.2f)\n", program.name.c_str(), median(cpuRatios),
            cpuRatios.front(), cpuRatios.back(), median(wakeUpRatios), wakeUpRatios.front(), wakeUpRatios.back());
        state.counters[program.name + "_cpu_ratio"] = median(cpuRatios);
        state.counters[program.name + "_wakeup_ratio"] = median(wakeUpRatios);
    }
}
BENCHMARK(BM_WineIdle)->Unit(benchmark::kSecond)->Iterations(5);


// A plain menu: a label and five buttons, no picture, no sound.
const char* const plainMenu = "[main]\ncaption=Plain menu\nobj_count=6\n"
                              "[obj_1]\ntype=label\nname=l\nx=10\ny=10\ncaption=Choose\n"
                              "[obj_2]\ntype=button\nname=b1\nx=10\ny=40\nw=120\nh=28\ncaption=One\n"
                              "[obj_3]\ntype=button\nname=b2\nx=10\ny=75\nw=120\nh=28\ncaption=Two\n"
                              "[obj_4]\ntype=button\nname=b3\nx=10\ny=110\nw=120\nh=28\ncaption=Three\n"
                              "[obj_5]\ntype=button\nname=b4\nx=10\ny=145\nw=120\nh=28\ncaption=Four\n"
                              "[obj_6]\ntype=button\nname=b5\nx=10\ny=180\nw=120\nh=28\ncaption=Five\n";

// Start-up and memory of the demo and of the plain menu against the bare window, all
// started in turn in each round; with AUTORUN_COMPARE_WINDOWS_PLAYER, both menus on that
// player too. Counters: medians of each program's milliseconds and resident MiB, and the
// medians of the ratios to the same round's bare window (the spread printed).
void BM_WineStartsOverBareWindow(benchmark::State& state)
{
    struct Started {
        std::string name;
        fs::path program;
        std::string title;
        std::vector<double> milliseconds {};
        std::vector<double> residentMiB {};
    };
    std::vector<Started> programs;
    try {
        programs.push_back({ "bare", WindowsBin / "autorun-bare-window.exe", "Bare window" });
        programs.push_back({ "demo", demoMedium() / "autorun.exe", "Summer Photos 2026" });
        programs.push_back({ "plain", packedMenu("plain", plainMenu), "Plain menu" });
        if (const char* compared = std::getenv("AUTORUN_COMPARE_WINDOWS_PLAYER")) {
            const fs::path comparedDemo = mediaFolder() / "compared-demo.exe";
            pack({ "-o", comparedDemo.string(), "--windows", "--player", compared,
                "menu1=" + (fs::path(AUTORUN_DEMO_DIR) / "menu1.ini").string(),
                "about=" + (fs::path(AUTORUN_DEMO_DIR) / "about.ini").string() });
            programs.push_back({ "compared_demo", comparedDemo, "Summer Photos 2026" });
            programs.push_back({ "compared_plain", packedMenu("compared-plain", plainMenu, compared), "Plain menu" });
        }
        // Untimed: the first start of a run also starts the prefix's wineserver.
        startOf(programs.front().program, programs.front().title);
        for (auto _ : state) {
            for (Started& program : programs) {
                const Start start = startOf(program.program, program.title);
                program.milliseconds.push_back(start.milliseconds);
                program.residentMiB.push_back(start.residentMiB);
            }
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    for (const Started& program : programs) {
        state.counters[program.name + "_ms"] = median(program.milliseconds);
        state.counters[program.name + "_MiB"] = median(program.residentMiB);
        if (&program == &programs.front())
            continue;
        std::vector<double> timeRatios;
        std::vector<double> memoryRatios;
        for (size_t round = 0; round < program.milliseconds.size(); ++round) {
            timeRatios.push_back(program.milliseconds[round] / programs.front().milliseconds[round]);
            memoryRatios.push_back(program.residentMiB[round] / programs.front().residentMiB[round]);
        }
        std::sort(timeRatios.begin(), timeRatios.end());
        std::sort(memoryRatios.begin(), memoryRatios.end());
        std::printf("%-16s time x%.2f (%.2f..%.2f)  resident x%.2f (%.2f..%.2f)\n", program.name.c_str(), median(timeRatios),
            timeRatios.front(), timeRatios.back(), median(memoryRatios), memoryRatios.front(), memoryRatios.back());
        state.counters[program.name + "_time_ratio"] = median(timeRatios);
        state.counters[program.name + "_memory_ratio"] = median(memoryRatios);
    }
}
BENCHMARK(BM_WineStartsOverBareWindow)->Unit(benchmark::kSecond)->Iterations(15);

}

BENCHMARK_MAIN();

// The counting loop of four lines (label, condition, assignment, jump) run by the real
// player: its window built from a menu of N labels and buttons, N script variables set,
// the lines read from the menu, expanded against every object and variable, tested
// against the commands (the existence test of a line that could name a file included) and
// followed by the window's repaint. The loop runs in the temporary folder where the test
// for files looks.
//
// Figures: lines per second for N = 0, 100 and 1,000; the ratio of the largest menu to the
// empty one (flat in menu size means 1.0); the ratio to the goal of 1,000,000 lines/s; and
// bash running the same loop (`while ((i < n)); do i=$((i + 1)); done`, three lines per
// round) as an anchor measured in the same run. Rates are of CPU time.
#include "model/TForm1.h"
#include "qt/QtEnvironment.h"
#include "qt/QtToolkit.h"
#include "qt/QtWindow.h"
#include "script/ScriptEngine.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace {

constexpr int rounds = 50000;
constexpr int linesPerRound = 4;
constexpr int repetitions = 7;

// CPU time, not wall time: the machine is shared, and a loop that waits for nothing
// costs exactly its CPU time.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double childrenSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

std::string menuWith(int objects)
{
    std::string menu = "[main]\nobj_count=" + std::to_string(objects) + "\n";
    for (int k = 1; k <= objects; ++k) {
        const std::string n = std::to_string(k);
        const bool label = k % 2 == 1;
        menu += "[obj_" + n + "]\ntype=" + (label ? "label" : "button") + "\nname=o" + n + "\nx="
            + std::to_string(k % 40 * 10) + "\ny=" + std::to_string(k / 40 * 12) + "\ncaption=Object " + n + "\n";
        if (!label)
            menu += "w=80\nh=20\n";
    }
    menu += "[loop]\nrun1=loop:\nrun2=if (i<" + std::to_string(rounds) + ")\nrun3=i=calc(\"i+1\")\nrun4=goto loop\nrun5=$end_if$\n";
    return menu;
}

// The best of a few runs, in lines per second.
double playerLinesPerSecond(const std::string& folder, int objects)
{
    const std::string scratch = folder + "/menu" + std::to_string(objects) + ".$$$";
    const std::string menu = menuWith(objects);
    autorun::QtToolkit toolkit;
    autorun::PlayerEnvironment environment = autorun::processEnvironment(toolkit);
    environment.currentDirectory = folder;
    environment.scratchFile = scratch;
    environment.unpackMenu = [&](autorun::TStreamDirector&, std::string_view) {
        std::ofstream(scratch, std::ios::binary | std::ios::trunc) << menu;
    };
    environment.quitApplication = [] { };
    autorun::TForm1 window(toolkit, environment);
    window.FormCreate();
    autorun::QtToolkit::windowOf(window.window()).show();
    autorun::ScriptEngine& engine = window.engine();
    for (int k = 1; k <= objects; ++k)
        engine.variables().assign("v" + std::to_string(k), std::to_string(k));
    double best = 0;
    // The first run pays for warming caches and the window's first paints: not counted.
    for (int repetition = -1; repetition < repetitions; ++repetition) {
        engine.variables().assign("i", "0");
        const double start = threadSeconds();
        engine.ScriptDoing("loop");
        const double took = threadSeconds() - start;
        if (engine.variables().value(*engine.variables().find("i")) != std::to_string(rounds)) {
            std::fprintf(stderr, "the loop did not count\n");
            std::exit(1);
        }
        if (repetition >= 0)
            best = std::max(best, rounds * linesPerRound / took);
    }
    return best;
}

double bashLinesPerSecond()
{
    constexpr int bashRounds = 100000;
    const std::string command = "bash -c 'i=0; while ((i < " + std::to_string(bashRounds) + ")); do i=$((i + 1)); done'";
    double best = 0;
    for (int repetition = 0; repetition < 3; ++repetition) {
        const double start = childrenSeconds();
        if (std::system(command.c_str()) != 0)
            return 0;
        best = std::max(best, bashRounds * 3 / (childrenSeconds() - start));
    }
    return best;
}

}

int main(int argc, char* argv[])
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(path);

    std::vector<std::pair<int, double>> figures;
    for (const int objects : { 0, 100, 1000 })
        figures.emplace_back(objects, playerLinesPerSecond(path, objects));
    std::filesystem::current_path(previous);
    const double bash = bashLinesPerSecond();

    std::printf("%-44s %14s %10s\n", "counting loop", "lines/s", "us/line");
    for (const auto& [objects, rate] : figures)
        std::printf("player, %4d objects and %4d variables     %14.0f %10.3f\n", objects, objects, rate, 1e6 / rate);
    std::printf("bash (anchor)                                %14.0f %10.3f\n", bash, 1e6 / bash);
    const double largest = figures.back().second;
    std::printf("1,000 objects against none (flat = 1.00):    %.2f\n", figures.front().second / largest);
    std::printf("against the goal of 1,000,000 lines/s:       %.2fx the goal\n", largest / 1e6);
    std::printf("against bash:                                %.1fx as fast\n", largest / bash);
    return 0;
}

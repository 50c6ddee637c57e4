// What an idle player costs: CPU time and wake-ups per second of programs that sit with
// their window open, all started together and measured over the same seconds once their
// start-up is over:
// - the anchor, a bare Qt label that a 250 ms timer sets to the time of day;
// - a menu whose 250 ms timer runs a script that changes nothing (it sets a variable and
//   a caption to the text it has);
// - the demo without its music (its clock label, set every 250 ms, changes once a second);
// - the demo with its MIDI music, whose cost is the synthesizer's (after its 42 s tune has
//   ended, with `--settle 60` (the pass, its load and the notes dying away), what is left is
//   the cost of a device that has played);
// - the demo without music whose start script played one click sound: the audio device
//   has opened, played and gone quiet.
// Wake-ups are the context switches of all the program's threads.
//
// `--compare PLAYER` (repeatable) adds the demo with music and the one with a click sound
// on another build's player (say, one from before a change), measured side by side with
// this build's; `--settle SECONDS` measures
// after that many seconds instead of 3 (the demo's tune takes 42 s a pass).
#include "ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

constexpr double defaultSettleSeconds = 3;
constexpr double measuredSeconds = 10;

const char* const quietTimerMenu = "[main]\nobj_count=2\ncaption=Idle\n"
                                   "[obj_1]\ntype=label\nname=label_1\nx=10\ny=10\ncaption=Same\n"
                                   "[obj_2]\ntype=timer\nname=tick\ninterval=250\n"
                                   "run1=x=calc(\"1+1\")\nrun2=label_1.caption=Same\n";

unsigned long long contextSwitches(pid_t pid)
{
    unsigned long long total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "status");
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::stoull(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

struct Program {
    const char* name;
    std::string path;
    std::unique_ptr<bench::ChildProcess> child {};
    double cpu {};
    unsigned long long switches {};
};

}

int main(int argc, char** argv)
{
    std::vector<std::string> comparedPlayers;
    double settleSeconds = defaultSettleSeconds;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--compare")
            comparedPlayers.push_back(argv[i + 1]);
        else if (std::string(argv[i]) == "--settle")
            settleSeconds = std::stod(argv[i + 1]);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string folder = (std::filesystem::temp_directory_path() / "autorun-bench-idle").string();
    std::filesystem::create_directories(folder + "/runtime");
    chmod((folder + "/runtime").c_str(), 0700);
    std::vector<Program> programs;
    programs.push_back({ "bare Qt label, 250 ms timer (anchor)", AUTORUN_IDLE_LABEL });
    programs.push_back({ "menu, 250 ms timer changing nothing", bench::packMenu(folder, "quiet", quietTimerMenu) });
    programs.push_back({ "demo without music", bench::packMenu(folder, "silent", bench::demoMenu("", false)) });
    programs.push_back({ "demo with its MIDI music", bench::packMenu(folder, "music", bench::demoMenu("", true)) });
    const std::string oneClick = bench::demoMenu("run1=beep(\"click.wav\")\n", false);
    programs.push_back({ "demo without music, one click sound", bench::packMenu(folder, "click", oneClick) });
    // Named by the compared players' order: "compared 1", ...
    static std::vector<std::string> comparedNames;
    for (size_t i = 0; i < comparedPlayers.size(); ++i) {
        comparedNames.push_back("music, on compared player " + std::to_string(i + 1));
        comparedNames.push_back("one click, on compared player " + std::to_string(i + 1));
    }
    for (size_t i = 0; i < comparedPlayers.size(); ++i) {
        const std::string name = "compared" + std::to_string(i + 1);
        programs.push_back({ comparedNames[2 * i].c_str(), bench::packMenuOnto(comparedPlayers[i], folder, name, bench::demoMenu("", true)) });
        programs.push_back({ comparedNames[2 * i + 1].c_str(), bench::packMenuOnto(comparedPlayers[i], folder, name + "-click", oneClick) });
    }

    // Each player its own temporary folder: side by side, they would share the scratch file.
    for (size_t i = 0; i < programs.size(); ++i) {
        const std::string temp = folder + "/temp" + std::to_string(i);
        std::filesystem::create_directories(temp);
        programs[i].child = std::make_unique<bench::ChildProcess>(std::vector<std::string> { programs[i].path },
            folder, std::vector<std::string> { "XDG_RUNTIME_DIR=" + folder + "/runtime", "TMPDIR=" + temp });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
    for (Program& program : programs) {
        program.cpu = program.child->cpuSeconds();
        program.switches = contextSwitches(program.child->pid());
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(measuredSeconds));
    for (Program& program : programs) {
        program.cpu = program.child->cpuSeconds() - program.cpu;
        program.switches = contextSwitches(program.child->pid()) - program.switches;
        program.child->kill();
    }
    std::filesystem::remove_all(folder);

    const double anchor = programs.front().cpu;
    std::printf("idle over %.0f s after %.0f s, side by side  %% of a core  wake-ups/s  ratio\n", measuredSeconds, settleSeconds);
    for (const Program& program : programs)
        std::printf("%-40s %9.3f %11.1f %6.2f\n", program.name, program.cpu / measuredSeconds * 100,
            static_cast<double>(program.switches) / measuredSeconds, program.cpu / anchor);
    std::printf("goals: the quiet timer menu at most 1.2x the anchor, the demo without music 1.5x,\n"
                "an idle menu whose sound has ended 1.5x\n");
    return 0;
}

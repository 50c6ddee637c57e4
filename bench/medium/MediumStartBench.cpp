// Start-up of a laid-out medium through its launcher, whole process: the menu's start
// script is "close", so each run loads the bundle's libraries, builds and paints the window
// and ends. Three ways, interleaved round by round so that the machine's drift hits all
// alike:
//   executable   the medium as an ext4 stick or CD: the launcher runs the bundled loader
//                on the player in place;
//   no x bits    as a FAT stick mounted showexec: the loader runs from the runtime folder,
//                where the first start put it, and starts the player in place (the figure
//                of interest, against executable);
//   copied       AUTORUN_ASSUME_NOEXEC=1, what a noexec mount needs: the bundle is copied to
//                a temporary folder first (from the page cache here; a real stick is slower).
// Prints the median of each and the ratios to the executable start. With "--before PACK
// PLAYER" another build's packer and player lay out the same menu too, and its two in-place
// ways run interleaved with these ("before"), for the ratio of this build's start to it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int WarmUpRounds = 2;
constexpr int Rounds = 41;

const char* const MenuText = "[main]\ncaption=Bench\nrun1=close\nobj_count=2\n"
                             "[obj_1]\ntype=label\nname=title\ncaption=Medium start\n"
                             "[obj_2]\ntype=button\nname=go\ny=30\nw=80\nh=24\ncaption=Go\n";

// The processor time of the last run, its processes and everything they waited for: on a
// shared machine it drifts less than the clock.
double lastProcessorMilliseconds = 0;

int run(const std::vector<std::string>& command, const std::vector<std::string>& environment, const fs::path& folder)
{
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    const auto milliseconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3; };
    lastProcessorMilliseconds = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Way {
    const char* name;
    fs::path medium;
    bool assumeNoexec;
    std::vector<double> milliseconds {};
    std::vector<double> processor {};
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}

// Lays out the bench's menu with `pack` and `player` into `laidOut`; false on failure.
bool layOut(const std::string& pack, const std::string& player, const fs::path& work, const fs::path& laidOut)
{
    return run({ pack, "--media", laidOut.string(), "--player", player, "menu1=" + (work / "menu1.ini").string() }, { "PATH=/usr/bin:/bin" }, work) == 0;
}

// The medium copied to `target`, with or without execute bits.
void placeCopy(const fs::path& laidOut, const fs::path& target, bool programBits)
{
    fs::copy(laidOut, target, fs::copy_options::recursive);
    if (programBits)
        return;
    for (const auto& file : fs::recursive_directory_iterator(target)) {
        if (file.is_regular_file())
            fs::permissions(file.path(), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::remove);
    }
}

uint64_t folderBytes(const fs::path& folder)
{
    uint64_t bytes = 0;
    for (const auto& file : fs::recursive_directory_iterator(folder)) {
        if (file.is_regular_file())
            bytes += file.file_size();
    }
    return bytes;
}

int main(int argc, char** argv)
{
    const bool withBefore = argc == 4 && std::string(argv[1]) == "--before";
    if (argc != 1 && !withBefore) {
        std::fprintf(stderr, "usage: bench_medium [--before PACK PLAYER]\n");
        return 2;
    }
    char pattern[] = "/tmp/autorun-bench-medium-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = pattern;
    std::ofstream(work / "menu1.ini") << MenuText;
    const fs::path laidOut = work / "laid-out";
    if (!layOut(AUTORUN_PACK, AUTORUN_PLAYER, work, laidOut) || (withBefore && !layOut(argv[2], argv[3], work, work / "before"))) {
        std::fprintf(stderr, "autorun-pack --media failed\n");
        fs::remove_all(work);
        return 1;
    }
    placeCopy(laidOut, work / "executable", true);
    placeCopy(laidOut, work / "no-x-bits", false);
    fs::create_directories(work / "tmp");

    std::vector<Way> ways { { "executable", work / "executable", false }, { "no x bits, in place", work / "no-x-bits", false },
        { "copied (noexec)", work / "executable", true } };
    if (withBefore) {
        placeCopy(work / "before", work / "before-executable", true);
        placeCopy(work / "before", work / "before-no-x-bits", false);
        ways.push_back({ "before: executable", work / "before-executable", false });
        ways.push_back({ "before: no x bits", work / "before-no-x-bits", false });
    }
    const uint64_t bundleBytes = folderBytes(laidOut / ".autorun-lib");
    const uint64_t beforeBytes = withBefore ? folderBytes(work / "before" / ".autorun-lib") : 0;
    // A desktop session's runtime folder, where a medium without execute bits keeps its loader.
    fs::create_directories(work / "runtime");
    fs::permissions(work / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    const std::vector<std::string> environment { "PATH=/usr/bin:/bin", "HOME=" + work.string(), "TMPDIR=" + (work / "tmp").string(),
        "XDG_RUNTIME_DIR=" + (work / "runtime").string(), "QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy" };
    for (int round = 0; round < WarmUpRounds + Rounds; ++round) {
        for (Way& way : ways) {
            std::vector<std::string> variables = environment;
            if (way.assumeNoexec)
                variables.push_back("AUTORUN_ASSUME_NOEXEC=1");
            const auto start = std::chrono::steady_clock::now();
            const int status = run({ "/bin/sh", (way.medium / "autorun.sh").string() }, variables, way.medium);
            const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (status != 0) {
                std::fprintf(stderr, "%s: the launcher ended with %d\n", way.name, status);
                fs::remove_all(work);
                return 1;
            }
            if (round >= WarmUpRounds) {
                way.milliseconds.push_back(elapsed);
                way.processor.push_back(lastProcessorMilliseconds);
            }
        }
    }
    fs::remove_all(work);

    const double anchor = median(ways[0].milliseconds);
    std::printf("medium start-up, median of %d interleaved runs (page cache warm)\n", Rounds);
    const double processorAnchor = median(ways[0].processor);
    for (const Way& way : ways) {
        std::printf("  %-22s %8.1f ms  %.2fx   processor %6.1f ms  %.2fx\n", way.name, median(way.milliseconds), median(way.milliseconds) / anchor,
            median(way.processor), median(way.processor) / processorAnchor);
    }
    std::printf("ratio no x bits / executable: %.2fx (goal: at most 1.1x)\n", median(ways[1].milliseconds) / anchor);
    std::printf("bundle: %.1f MB\n", static_cast<double>(bundleBytes) / 1e6);
    if (withBefore) {
        std::printf("before: bundle %.1f MB; executable %.2fx, no x bits %.2fx of before (processor: %.2fx, %.2fx; goal: at most 1.05x)\n",
            static_cast<double>(beforeBytes) / 1e6, anchor / median(ways[3].milliseconds),
            median(ways[1].milliseconds) / median(ways[4].milliseconds), processorAnchor / median(ways[3].processor),
            median(ways[1].processor) / median(ways[4].processor));
    }
    return 0;
}

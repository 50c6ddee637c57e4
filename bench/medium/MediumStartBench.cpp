// Start-up of a laid-out medium through its launcher, whole process: the menu's start
// script is "close", so each run loads the bundle's libraries, builds and paints the window
// and ends. Three ways, interleaved round by round so that the machine's drift hits all
// alike:
//   executable   the medium as an ext4 stick or CD: the launcher runs the player itself;
//   no x bits    as a FAT stick mounted showexec: the player starts in place through the
//                system's dynamic loader (the figure of interest, against executable);
//   copied       AUTORUN_ASSUME_NOEXEC=1, what a noexec mount needs: the bundle is copied to
//                a temporary folder first (from the page cache here; a real stick is slower).
// Prints the median of each and the ratios to the executable start.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int WarmUpRounds = 2;
constexpr int Rounds = 21;

const char* const MenuText = "[main]\ncaption=Bench\nrun1=close\nobj_count=2\n"
                             "[obj_1]\ntype=label\nname=title\ncaption=Medium start\n"
                             "[obj_2]\ntype=button\nname=go\ny=30\nw=80\nh=24\ncaption=Go\n";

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
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Way {
    const char* name;
    fs::path medium;
    bool assumeNoexec;
    std::vector<double> milliseconds;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}

int main()
{
    char pattern[] = "/tmp/autorun-bench-medium-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = pattern;
    std::ofstream(work / "menu1.ini") << MenuText;
    const fs::path laidOut = work / "laid-out";
    if (run({ AUTORUN_PACK, "--media", laidOut.string(), "--player", AUTORUN_PLAYER, "menu1=" + (work / "menu1.ini").string() },
            { "PATH=/usr/bin:/bin" }, work)
        != 0) {
        std::fprintf(stderr, "autorun-pack --media failed\n");
        fs::remove_all(work);
        return 1;
    }
    fs::copy(laidOut, work / "executable", fs::copy_options::recursive);
    fs::copy(laidOut, work / "no-x-bits", fs::copy_options::recursive);
    for (const auto& file : fs::recursive_directory_iterator(work / "no-x-bits")) {
        if (file.is_regular_file())
            fs::permissions(file.path(), fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::remove);
    }
    fs::create_directories(work / "tmp");

    std::vector<Way> ways { { "executable", work / "executable", false, {} }, { "no x bits, in place", work / "no-x-bits", false, {} },
        { "copied (noexec)", work / "executable", true, {} } };
    const std::vector<std::string> environment { "PATH=/usr/bin:/bin", "HOME=" + work.string(), "TMPDIR=" + (work / "tmp").string(),
        "QT_QPA_PLATFORM=offscreen", "SDL_AUDIODRIVER=dummy" };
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
            if (round >= WarmUpRounds)
                way.milliseconds.push_back(elapsed);
        }
    }
    fs::remove_all(work);

    const double anchor = median(ways[0].milliseconds);
    std::printf("medium start-up, median of %d interleaved runs (page cache warm)\n", Rounds);
    for (const Way& way : ways)
        std::printf("  %-22s %8.1f ms  %.2fx\n", way.name, median(way.milliseconds), median(way.milliseconds) / anchor);
    std::printf("ratio no x bits / executable: %.2fx (goal: at most 1.1x)\n", median(ways[1].milliseconds) / anchor);
    return 0;
}

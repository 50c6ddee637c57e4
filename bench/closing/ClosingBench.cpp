// How long the player takes to end once its script said "close": the packed demo whose
// script stamps a file and then closes, with its MIDI background music against the same demo
// without music, measured interleaved in the same run. The time runs from the stamp to the
// moment the process has ended.
//
// Two moments: the start script closes at once, while the music is still loading the
// synthesizer's soundfont (and the window paints once before the event loop ends); a timer
// closes after two seconds, while the music plays, as when a user closes the menu. And a
// menu without music closed by a button with a click sound, against the same button
// without one: the first click sound of a run.
#include "ChildProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Closing at start; two thirds as many of the slow runs that wait two seconds, enough for a
// steady median of a few milliseconds.
constexpr int runs = 15;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double steadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Whether the events read from `watch` include the stamp moved into place.
bool stampArrived(int watch)
{
    alignas(inotify_event) char buffer[4096];
    bool arrived = false;
    for (ssize_t length; (length = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            arrived = arrived || (event->len > 0 && std::string_view(event->name) == "closing.stamp");
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return arrived;
}

// Milliseconds from the stamp to the end of the process; negative when it went wrong. Both
// moments are seen as they happen, the stamp's rename into place by inotify and the end by
// the process's pidfd: a file's modification time is only as fine as the kernel's tick
// (4 ms here), as coarse as the figure itself.
double closingMilliseconds(const std::string& player, const std::string& folder)
{
    std::filesystem::remove(folder + "/closing.stamp");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_MOVED_TO) < 0)
        return -1;
    bench::ChildProcess child({ player }, folder);
    const int end = static_cast<int>(::syscall(SYS_pidfd_open, child.pid(), 0));
    double stamped = 0;
    double ended = 0;
    const double deadline = steadySeconds() + 20;
    while (end >= 0 && ended == 0 && steadySeconds() < deadline) {
        pollfd events[] = { { watch, POLLIN, 0 }, { end, POLLIN, 0 } };
        if (::poll(events, 2, 100) <= 0)
            continue;
        const double now = steadySeconds();
        if ((events[0].revents & POLLIN) && stampArrived(watch) && stamped == 0)
            stamped = now;
        if (events[1].revents & POLLIN)
            ended = now;
    }
    ::close(watch);
    if (end >= 0)
        ::close(end);
    if (!child.waitForEnd(ended > 0 ? 5 : 0))
        return -1;
    return stamped > 0 && ended > 0 ? (ended - stamped) * 1000 : -1;
}

// The demo with one more object: a timer that runs `script` after `interval` milliseconds.
std::string withTimer(std::string menu, int interval, const std::string& script)
{
    const std::string count = "obj_count=18";
    menu.replace(menu.find(count), count.size(), "obj_count=19");
    return menu + "\n[obj_19]\ntype=timer\nname=closer\ninterval=" + std::to_string(interval) + "\n" + script;
}

// A small menu without music whose timer clicks, after a second, a button that closes the
// window; with a click sound on the button or without.
std::string clickClosingMenu(bool sound)
{
    return std::string("[main]\ncaption=click closing\nw=200\nh=100\nobj_count=2\n"
                       "[obj_1]\ntype=button\nname=btn_close\nx=10\ny=10\nw=80\nh=30\ncaption=Close\n")
        + (sound ? "music=click.wav\n" : "")
        + "run1=close\n"
          "[obj_2]\ntype=timer\nname=clicker\ninterval=1000\n"
          "run1=copy_file(\"stamp.source\",\"closing.stamp\")\nrun2=btn_close.click\n";
}

// One way of closing, packed onto one player: with the sound and without (the anchor).
struct Build {
    std::string withMusic;
    std::string silent;
    std::vector<double> music {};
    std::vector<double> without {};
};

struct Row {
    const char* name;
    int runs;
    std::string menuWithMusic;
    std::string menuSilent;
    std::vector<Build> builds {};
};

}

// `--baseline PLAYER`: the same rows packed onto another build's player too (an earlier
// version), measured interleaved with this build's in the same runs.
int main(int argc, char* argv[])
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string baseline;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--baseline")
            baseline = std::filesystem::absolute(argv[i + 1]).string();
    }
    const std::string folder = (std::filesystem::temp_directory_path() / "autorun-bench-closing").string();
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/stamp.source") << "x";
    const std::string script = "run1=copy_file(\"stamp.source\",\"closing.stamp\")\nrun2=close\n";
    std::vector<Row> rows;
    rows.push_back({ "closing at start, music loading", runs, bench::demoMenu(script, true), bench::demoMenu(script, false) });
    rows.push_back({ "closing after 2 s, music playing", runs * 2 / 3, withTimer(bench::demoMenu("", true), 2000, script),
        withTimer(bench::demoMenu("", false), 2000, script) });
    rows.push_back({ "a button with a click sound closes", runs * 2 / 3, clickClosingMenu(true), clickClosingMenu(false) });
    int packed = 0;
    for (Row& row : rows) {
        const std::string name = std::to_string(++packed);
        row.builds.push_back({ bench::packMenu(folder, name + "-music", row.menuWithMusic),
            bench::packMenu(folder, name + "-silent", row.menuSilent) });
        if (!baseline.empty())
            row.builds.push_back({ bench::packMenuOnto(baseline, folder, name + "-music-baseline", row.menuWithMusic),
                bench::packMenuOnto(baseline, folder, name + "-silent-baseline", row.menuSilent) });
    }

    for (Row& row : rows) {
        for (int run = 0; run < row.runs; ++run) {
            for (Build& build : row.builds) {
                build.music.push_back(closingMilliseconds(build.withMusic, folder));
                build.without.push_back(closingMilliseconds(build.silent, folder));
            }
        }
    }
    std::filesystem::remove_all(folder);
    std::printf("%-46s %12s %14s %8s\n", "median of interleaved runs, ms", "with sound", "without (anchor)", "ratio");
    int status = 0;
    for (const Row& row : rows) {
        for (size_t b = 0; b < row.builds.size(); ++b) {
            const Build& build = row.builds[b];
            const std::string name = std::string(row.name) + (b == 0 ? "" : " (baseline)");
            if (*std::min_element(build.music.begin(), build.music.end()) < 0
                || *std::min_element(build.without.begin(), build.without.end()) < 0) {
                std::fprintf(stderr, "%s: a player did not stamp or did not end\n", name.c_str());
                status = 1;
                continue;
            }
            const double with = median(build.music);
            const double without = median(build.without);
            std::printf("%-46s %12.1f %14.1f %8.2f\n", name.c_str(), with, without, with / without);
        }
    }
    std::printf("goal: with the music or the click sound at most 1.2x without\n");
    return status;
}

#pragma once

// The real player under hostile menus and a hostile machine: packed with the real packer,
// started with fork and exec so that limits and signal dispositions can be set for it
// alone, and watched through /proc while it runs.

#include "support/BuiltPrograms.h"
#include "support/Files.h"

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace autorun::hostile {

using test::buildBin;

// A temporary folder that is the player's current directory (and, unless told otherwise,
// its temp folder).
class PlayerFolder {
public:
    const std::string& root() const { return m_root; }
    std::string path(const std::string& name) const { return m_root + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Names in the folder (not recursive), sorted.
    std::vector<std::string> names() const;

    // Packs the menus (UTF-8 text, converted by the packer) onto a copy of the player named
    // "autorun"; false with the packer's output in `error` when the packer fails.
    bool pack(const std::vector<std::pair<std::string, std::string>>& menus, std::string& error) const;

private:
    test::TemporaryFolder m_folder { "autorun-hostile" };
    std::string m_root { m_folder.path().string() };
};

struct StartOptions {
    // Added to (or replacing in) the test's own environment; QT_QPA_PLATFORM=offscreen,
    // SDL_AUDIODRIVER=dummy and TMPDIR=<folder> are set unless overridden here.
    std::map<std::string, std::string> environment;
    // RLIMIT_FSIZE for the player alone, with SIGXFSZ ignored so that a write past it fails
    // with EFBIG instead of killing the process.
    std::optional<rlim_t> fileSizeLimit;
    std::string executable = "autorun";
    // Arguments after the program's name.
    std::vector<std::string> arguments;
    // The standard error a pipe whose reading end is closed (a trace nobody reads), and no
    // core file for a player ended by a signal.
    bool errorIntoClosedPipe { false };
    bool noCoreDump { false };
    // Signals the player starts with ignored, as a launcher may leave them, and signals it
    // starts with at their default whatever the test was started with.
    std::vector<int> ignoredSignals;
    std::vector<int> defaultSignals;
    // The current directory the player starts in; empty: the folder's root.
    std::string directory;
};

struct ProcessSample {
    char state { '?' };
    long rssKiB { 0 };
    long long cpuTicks { 0 }; // user + system, in clock ticks
};

// One running player. The destructor kills a player that is still running.
class PlayerRun {
public:
    PlayerRun(const PlayerFolder& folder, const StartOptions& options = {});
    ~PlayerRun();
    PlayerRun(const PlayerRun&) = delete;
    PlayerRun& operator=(const PlayerRun&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Waits up to `timeout` for the end; true when it ended (status in exitCode/signal).
    bool waitForExit(std::chrono::milliseconds timeout);
    bool running();
    bool exitedNormally() const { return m_exited && m_signal == 0; }
    int exitCode() const { return m_exitCode; }
    int signal() const { return m_signal; }
    std::chrono::milliseconds elapsed() const;
    // Time from start to the end (or to now while running), and the largest resident size
    // seen by running() and waitForExit().
    std::chrono::milliseconds runTime() const;
    long peakRssKiB() const { return m_peakRssKiB; }
    std::optional<ProcessSample> sample() const;
    // Sends SIGTERM, then SIGKILL when it does not go.
    void stop();
    std::string stderrText() const;

private:
    void reap(int status);

    const PlayerFolder& m_folder;
    pid_t m_pid { -1 };
    bool m_exited { false };
    int m_exitCode { -1 };
    int m_signal { 0 };
    std::chrono::steady_clock::time_point m_start;
    std::string m_stderrPath;
    long m_peakRssKiB { 0 };
    std::optional<std::chrono::milliseconds> m_runTime;
};

// Polls every run until all have ended or `timeout` has passed, so that each one's peak
// memory and end time are seen while they run side by side.
void waitForAll(const std::vector<PlayerRun*>& runs, std::chrono::milliseconds timeout);

// Waits `settle` and reports whether the player, still alive, then sits idle in its event
// loop: sleeping, and using little processor time over the following `window`.
struct IdleReport {
    bool alive { false };
    bool idle { false };
    long rssKiB { 0 };
    long long ticksInWindow { 0 };
    std::string describe() const;
};
IdleReport watchIdle(PlayerRun& run, std::chrono::milliseconds settle, std::chrono::milliseconds window);
// The same for several players side by side, over one shared window.
std::vector<IdleReport> watchIdle(
    const std::vector<PlayerRun*>& runs, std::chrono::milliseconds settle, std::chrono::milliseconds window);

// Whether the process's writable memory holds `text` as UTF-16 (the form in which a shown
// message box keeps it). Empty when the memory cannot be read.
std::optional<bool> memoryHoldsUtf16(pid_t pid, const std::string& utf8Text);

// Waits until every player has ended or, where its entry of `boxTexts` is not empty, waits in
// a box holding that text; at most `timeout`. A loaded machine may take several times what a
// player needs, and a player still on its way to its box is busy, not one that spins.
void waitUntilSettled(const std::vector<PlayerRun*>& runs, const std::vector<std::string>& boxTexts, std::chrono::milliseconds timeout);

// Checks that the player's box holds `text`, or says that its memory cannot be read.
void expectBoxHolds(const PlayerRun& run, const std::string& text);

// A [obj_K] section of a timer that creates the folder "alive" at each tick: its folder
// shows that the event loop is serving events while a box waits.
std::string aliveTimerSection(int tag, int intervalMs = 150);

}

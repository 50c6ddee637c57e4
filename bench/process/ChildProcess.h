#pragma once

// Whole-process measurements for the benches: a program started in a folder, its CPU time
// read while it runs, its end waited for with a deadline; and a menu packed onto the real
// player by the real packer.
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

class ChildProcess {
public:
    // Starts `command` in `directory` with the environment of this process plus `extra`
    // ("NAME=value" entries).
    ChildProcess(const std::vector<std::string>& command, const std::string& directory,
        const std::vector<std::string>& extra = {});
    ~ChildProcess(); // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // CPU time of every thread alive now, in seconds; nanosecond resolution.
    double cpuSeconds() const;
    // Waits for the end; false when the deadline passed (the child is then killed).
    bool waitForEnd(double timeoutSeconds);
    void kill();

private:
    pid_t m_pid { -1 };
};

// Seconds on the realtime clock, the clock file times are in.
double realtimeSeconds();
// The modification time of a file, in realtime seconds; 0 when there is none.
double modificationSeconds(const std::string& path);

// `menu` packed onto the player as "menu1" into `folder`/`name`, with the demo's media
// beside it; the packed player's path.
std::string packMenu(const std::string& folder, const std::string& name, const std::string& menu);
// The same onto another build's player (an earlier version, to compare with).
std::string packMenuOnto(const std::string& player, const std::string& folder, const std::string& name,
    const std::string& menu);
// The demo's start menu with `startScript` for the start script of [main] and, unless
// `music`, no background music.
std::string demoMenu(const std::string& startScript, bool music);

}

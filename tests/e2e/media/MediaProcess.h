#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace autorun::test {

// A started program; killed and reaped on destruction if still running.
class Process {
public:
    // Starts `argv` in `folder` with exactly `environment` (no inherited variables), its
    // output to `log`.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
        const std::filesystem::path& folder, const std::filesystem::path& log);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return m_pid; }
    bool isRunning();
    // Waits up to `seconds` for the exit; its status (128 + signal for a signal), or -1 when
    // still running.
    int waitForExit(double seconds);

private:
    pid_t m_pid { -1 };
    bool m_reaped { false };
    int m_status { -1 };
};

// Runs a program to its end in the current environment; exit status and output.
struct Finished {
    int status { -1 };
    std::string output;
};
Finished runToEnd(const std::vector<std::string>& argv);

// The files a process has mapped (from /proc/PID/maps), without duplicates.
std::vector<std::string> mappedFiles(pid_t pid);

// The processes whose parent is `pid`.
std::vector<pid_t> childrenOf(pid_t pid);

// Whether a living process `pid` exists (not a zombie).
bool isAlive(pid_t pid);

// A fresh folder in the temp folder, removed with its content.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::string readText(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, const std::string& text);

}

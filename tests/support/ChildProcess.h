#pragma once

// Programs the tests start: run to their end with their output collected, or started and
// watched. Each starts with standard input from /dev/null and every signal at its default,
// as a desktop starts a program (a test run in the background of a shell inherits ignored
// INT and QUIT, which a shell script then cannot trap). POSIX only.

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace autorun::test {

// How a program that ran to its end ended.
struct Finished {
    int exitCode { -1 }; // 128 + the signal's number when a signal ended it
    std::string out;     // with Output::Merged, both streams in the order written
    std::string err;
};

enum class Output { Separate, Merged };

// Runs `program` with `arguments` (no shell) in `folder`, in the test's own environment, and
// waits for its end. Throws std::runtime_error when it cannot be started.
Finished runProgram(const std::string& program, const std::vector<std::string>& arguments,
    const std::filesystem::path& folder, Output output = Output::Separate);
// A whole command line run in the test's current folder, both streams merged in `out`.
Finished runToEnd(const std::vector<std::string>& argv);

// A started program; killed and reaped on destruction if still running.
class Process {
public:
    // Starts `argv` in `folder` with exactly `environment` (no inherited variables), both
    // its output streams to `log`. Throws std::runtime_error when it cannot be started.
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
        const std::filesystem::path& folder, const std::filesystem::path& log);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return m_pid; }
    bool isRunning();
    // Waits up to `seconds` for the end; its status (128 + signal for a signal), or -1 when
    // still running.
    int waitForExit(double seconds);

private:
    pid_t m_pid { -1 };
    bool m_reaped { false };
    int m_status { -1 };
};

}

/*
 * Starts child processes through posix_spawn and turns their raw wait status into one number.
 * Every start goes through spawn, which sets up the streams, the folder and the signals.
 * runProgram and runToEnd wait for the end and read the output back from temporary files, while
 * Process keeps the pid and polls it. A pid may be reaped only once, so Process remembers that it
 * has done so, together with the status.
 */
#include "ChildProcess.h"

#include "Files.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace autorun::test {

namespace fs = std::filesystem;

namespace {

// The pointers borrow from `strings`, which must stay alive and unchanged while they are used. The
// closing null is what ends an argument or environment list for posix_spawn.
std::vector<char*> pointersOf(const std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (const std::string& text : strings)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// A program ended by SIGKILL, signal 9, gives 128 + 9 = 137, as a shell reports it.
int statusOf(int raw)
{
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return 128 + WTERMSIG(raw);
    return -1;
}

// Standard output to `out`, standard error to `err` (or with it when `err` is empty).
pid_t spawn(const std::vector<std::string>& argv, char* const* environment, const fs::path& folder,
    const fs::path& out, const fs::path& err)
{
    // The actions run in the child in the order added. Stream 1 must be open before it is
    // duplicated onto 2, and the change of folder comes last so that relative output paths still
    // refer to the caller's folder.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err.empty())
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> arguments = pointersOf(argv);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, arguments[0], &actions, &attributes, arguments.data(), environment);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Checked only after both spawn objects are destroyed, so the exception does not leak them.
    if (error != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

Finished runIn(const std::vector<std::string>& argv, const fs::path& folder, Output output)
{
    // The output goes to a folder of its own, so the program never sees it among its files.
    const TemporaryFolder capture("autorun-run");
    const fs::path out = capture.path() / "out";
    // An empty path makes spawn duplicate the output stream. Both streams then share one file
    // position, which keeps their writes in order.
    const fs::path err = output == Output::Merged ? fs::path() : capture.path() / "err";
    const pid_t pid = spawn(argv, environ, folder, out, err);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    // The files are read after the child has been waited for and before `capture` removes them.
    return { statusOf(raw), readFile(out), err.empty() ? std::string() : readFile(err) };
}

}

Finished runProgram(const std::string& program, const std::vector<std::string>& arguments, const fs::path& folder,
    Output output)
{
    std::vector<std::string> argv { program };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runIn(argv, folder, output);
}

Finished runToEnd(const std::vector<std::string>& argv)
{
    return runIn(argv, {}, Output::Merged);
}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
    const fs::path& folder, const fs::path& log)
{
    std::vector<char*> variables = pointersOf(environment);
    m_pid = spawn(argv, variables.data(), folder, log, {});
}

Process::~Process()
{
    // SIGKILL cannot be caught, so the wait is normally short; it is there to reap the child and
    // not leave a zombie.
    if (!m_reaped && m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        waitForExit(10);
    }
}

bool Process::isRunning()
{
    // -1 alone does not prove that the child is running, as statusOf can return it too, so the
    // reaped flag decides.
    return waitForExit(0) < 0 && !m_reaped;
}

int Process::waitForExit(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!m_reaped) {
        int raw = 0;
        // With WNOHANG, waitpid returns 0 while the child runs. It is asked before the deadline is
        // checked, so a wait of 0 seconds still polls once.
        if (::waitpid(m_pid, &raw, WNOHANG) == m_pid) {
            m_reaped = true;
            m_status = statusOf(raw);
            break;
        }
        if (std::chrono::steady_clock::now() >= end)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return m_status;
}

}

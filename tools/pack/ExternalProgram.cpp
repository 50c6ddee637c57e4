/*
 * Runs other programs through posix_spawnp, with an argument vector instead of a shell command
 * line, and waits for them to end. One function turns a nonzero exit into an exception, the other
 * collects standard output through a pipe and leaves the exit status to its caller. A separate
 * walk over PATH lets a caller ask for a tool before starting it.
 */
#include "ExternalProgram.h"

#include "core/Exception.h"
#include "package/NativeFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace autorun::pack {

void runExternalProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    // The pointers borrow the callers' strings, which outlive the call; the closing null marks the
    // end of the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns its error number instead of setting errno.
    if (const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); error != 0)
        raise("cannot run %s: %s", { program, systemReason(error) });
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            raise("cannot wait for %s: %s", { program, systemReason(errno) });
    }
    // WEXITSTATUS means something only after a normal exit, so death by a signal is tested first
    // and fails too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string command = program;
        for (const std::string& argument : arguments)
            command += " " + argument;
        raise("%s failed", { command });
    }
}

std::string externalProgramOutput(const std::string& program, const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 makes as its
    // standard output stays open.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        raise("cannot run %s: %s", { program, systemReason(errno) });
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    // The parent's write end is closed by now, as the read loop would otherwise never see the end
    // of the output.
    if (error != 0) {
        ::close(pipeEnds[0]);
        raise("cannot run %s: %s", { program, systemReason(error) });
    }
    std::string output;
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0)
            output.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);
    // Waiting comes after the pipe is drained: a child blocked on a full pipe would never exit.
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return output;
}

bool hasExternalProgram(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (true) {
        // Without a further colon, find gives npos, cut to the size to mark the last folder. For
        // "/usr/bin:/bin", colon is 8, then 9 characters go, and "/bin" gives 4, its size.
        const size_t colon = std::min(folders.find(':'), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(0, colon)) / program;
        if (colon > 0 && ::access(candidate.c_str(), X_OK) == 0)
            return true;
        if (colon == folders.size())
            return false;
        folders.remove_prefix(colon + 1);
    }
}

}

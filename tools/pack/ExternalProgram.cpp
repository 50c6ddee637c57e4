/*
 * Starts helper programs directly, with no shell to interpret their arguments, and turns each
 * failure to start, wait or finish with status 0 into an exception. The PATH lookup is separate,
 * so a caller can ask for a helper before relying on it.
 */
#include "ExternalProgram.h"

#include "core/Exception.h"
#include "package/NativeFile.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace autorun::pack {

void runExternalProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    // Points into the caller's strings, which stay alive during the spawn; the list must end with
    // a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ); error != 0)
        raise("cannot run %s: %s", { program, systemReason(error) });
    int status = 0;
    // A signal can interrupt the wait, which is then repeated.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            raise("cannot wait for %s: %s", { program, systemReason(errno) });
    }
    // Death by a signal counts as failure too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::string command = program;
        for (const std::string& argument : arguments)
            command += " " + argument;
        raise("%s failed", { command });
    }
}

bool hasExternalProgram(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (true) {
        // Without another colon, the rest of the text is the last folder.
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

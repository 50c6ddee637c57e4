/*
 * Starts a program with posix_spawn, samples its CPU time from /proc and reaps it, and builds
 * packed menus to run this way. One process id carries the state: it is positive from a successful
 * spawn until the child is reaped, then -1, which turns waiting and killing into no-ops. The
 * packing half edits the demo's menu text, writes it beside the media and runs the packer as such
 * a child.
 */
#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace bench {

ChildProcess::ChildProcess(const std::vector<std::string>& command, const std::string& directory,
    const std::vector<std::string>& extra)
{
    // The extra entries come first, so a lookup that takes the first match, as getenv does,
    // prefers them to inherited ones of the same name.
    std::vector<std::string> environment(extra);
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    // These pointers reach into the strings of environment, so it must be complete before they are
    // taken and stay unchanged until the spawn.
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    // The call returns an error number on failure and may leave the id unspecified, hence the
    // reset to -1.
    if (posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() { kill(); }

double ChildProcess::cpuSeconds() const
{
    // The first field of each thread's schedstat is its time on a CPU in nanoseconds.
    const std::string tasks = "/proc/" + std::to_string(m_pid) + "/task";
    double total = 0;
    std::error_code error;
    // A missing task folder sets error and gives an empty loop, so the sum is 0. Threads that have
    // ended drop out, so a later reading can be lower.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream in(task.path() / "schedstat");
        unsigned long long nanoseconds = 0;
        if (in >> nanoseconds)
            total += static_cast<double>(nanoseconds) * 1e-9;
    }
    return total;
}

bool ChildProcess::waitForEnd(double timeoutSeconds)
{
    if (m_pid <= 0)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // The child is reaped and its id may be reused, so a later kill() must not signal it.
            m_pid = -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill();
    return false;
}

void ChildProcess::kill()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    // Reaping waits until the process is really gone and leaves no zombie.
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

double realtimeSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double modificationSeconds(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return 0;
    return static_cast<double>(status.st_mtim.tv_sec) + static_cast<double>(status.st_mtim.tv_nsec) * 1e-9;
}

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

}

std::string demoMenu(const std::string& startScript, bool music)
{
    std::string menu = fileText(AUTORUN_DEMO_DIR "/menu1.ini");
    // The [main] section's own lines "runN=" go; the new start script takes their place.
    const size_t main = menu.find("[main]\n") + 7;
    // The newline before the next section's header, or the text's end.
    const size_t end = std::min(menu.find("\n[", main), menu.size());
    std::string section;
    for (size_t line = main; line < end;) {
        // One past the newline, so a kept line brings its own. In "[main]\nrun1=a\nx=1\n[b]" end
        // is 17: the line at 7 is dropped, "x=1\n" at 14 is kept, and the rest resumes at 18.
        const size_t next = std::min(menu.find('\n', line), end) + 1;
        if (menu.compare(line, 3, "run") != 0)
            section += menu.substr(line, next - line);
        line = next;
    }
    std::string result = menu.substr(0, main) + startScript + section + menu.substr(std::min(end + 1, menu.size()));
    if (!music)
        result.replace(result.find("music=music.mid"), 15, "music=");
    return result;
}

std::string packMenu(const std::string& folder, const std::string& name, const std::string& menu)
{
    return packMenuOnto(AUTORUN_PLAYER, folder, name, menu);
}

std::string packMenuOnto(const std::string& player, const std::string& folder, const std::string& name,
    const std::string& menu)
{
    const std::string menuFile = folder + "/" + name + ".ini";
    // The temporary stream closes with this statement, so the text is on file before the packer
    // starts.
    std::ofstream(menuFile, std::ios::binary) << menu;
    std::error_code error;
    for (const auto& media : std::filesystem::directory_iterator(AUTORUN_DEMO_DIR "/media", error))
        std::filesystem::copy_file(media.path(), folder + "/" + media.path().filename().string(),
            std::filesystem::copy_options::skip_existing, error);
    const std::string output = folder + "/" + name;
    ChildProcess pack({ AUTORUN_PACK, "-o", output, "--player", player, "menu1=" + menuFile }, folder);
    pack.waitForEnd(60);
    return output;
}

}

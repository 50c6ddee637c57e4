#include "MediaProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace autorun::test {

namespace {

std::vector<char*> pointersOf(const std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (const std::string& text : strings)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

int statusOf(int raw)
{
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return 128 + WTERMSIG(raw);
    return -1;
}

pid_t spawn(const std::vector<std::string>& argv, char* const* environment, const std::filesystem::path& folder,
    const std::filesystem::path& log)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // A test run in the background of a shell inherits ignored INT and QUIT, which a shell
    // script then cannot trap: the programs start with every signal as a desktop gives it.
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
    if (error != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

}

Process::Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
    const std::filesystem::path& folder, const std::filesystem::path& log)
{
    std::vector<char*> variables = pointersOf(environment);
    m_pid = spawn(argv, variables.data(), folder, log);
}

Process::~Process()
{
    if (!m_reaped && m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        waitForExit(10);
    }
}

bool Process::isRunning()
{
    return waitForExit(0) < 0 && !m_reaped;
}

int Process::waitForExit(double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!m_reaped) {
        int raw = 0;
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

Finished runToEnd(const std::vector<std::string>& argv)
{
    TestFolder folder;
    const std::filesystem::path log = folder.path() / "output";
    const pid_t pid = spawn(argv, environ, std::filesystem::current_path(), log);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return { statusOf(raw), readText(log) };
}

std::vector<std::string> mappedFiles(pid_t pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        const size_t slash = line.find('/');
        if (slash != std::string::npos)
            files.insert(line.substr(slash));
    }
    return { files.begin(), files.end() };
}

std::vector<pid_t> childrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // The command name in parentheses may hold spaces: the fields after it are fixed.
        const std::string stat = readText(entry.path() / "stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        fields >> state >> parent;
        if (parent == pid)
            children.push_back(std::stoi(name));
    }
    return children;
}

bool isAlive(pid_t pid)
{
    const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

TestFolder::TestFolder()
{
    std::random_device seed;
    do {
        m_path = std::filesystem::temp_directory_path() / ("autorun-media-e2e-" + std::to_string(seed()));
    } while (!std::filesystem::create_directory(m_path));
}

TestFolder::~TestFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string readText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}

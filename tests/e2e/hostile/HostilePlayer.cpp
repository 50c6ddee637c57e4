/*
 * Packs menus into a folder, starts the packed player with fork and exec, and follows it from
 * outside until it ends or is stopped. A folder packs first; a run then starts in its constructor
 * and keeps a reference to that folder, which must outlive it. Control passes through running(),
 * which samples memory, collects the exit status without blocking and so feeds the waiting,
 * stopping and idle checks. The free functions poll many runs in one thread, so a run's end and
 * peak memory are known only as finely as it is polled. Whether a message box is up is judged by
 * searching the player's memory for its text.
 */
#include "HostilePlayer.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace autorun::hostile {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void PlayerFolder::write(const std::string& name, const std::string& bytes) const
{
    test::writeFile(path(name), bytes);
}

std::string PlayerFolder::read(const std::string& name) const
{
    return test::readFile(path(name));
}

bool PlayerFolder::exists(const std::string& name) const
{
    std::error_code ignored;
    // Looks at the entry itself, not at what it points to, so a dangling link also counts as
    // existing. A failed lookup gives an unknown status, which reads as false instead of throwing.
    return fs::exists(fs::symlink_status(path(name), ignored));
}

std::vector<std::string> PlayerFolder::names() const
{
    return test::folderNames(m_root);
}

bool PlayerFolder::pack(const std::vector<std::pair<std::string, std::string>>& menus, std::string& error) const
{
    std::vector<std::string> arguments { test::builtProgram("autorun-pack"), "-o", path("autorun"), "--player",
        test::builtProgram("autorun-player") };
    for (const auto& [name, text] : menus) {
        // Each menu's source stays in the folder as name.ini after packing, so names() lists it
        // too.
        write(name + ".ini", text);
        arguments.push_back(name + "=" + path(name + ".ini"));
    }
    const test::Finished packer = test::runToEnd(arguments);
    error = packer.out;
    return packer.exitCode == 0;
}

PlayerRun::PlayerRun(const PlayerFolder& folder, const StartOptions& options)
    : m_folder(folder), m_start(std::chrono::steady_clock::now())
{
    std::map<std::string, std::string> environment;
    // The map lets later values replace earlier ones: first the inherited environment, then the
    // fixed test settings, then the caller's options. An entry without "=" is dropped.
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    environment["QT_QPA_PLATFORM"] = "offscreen";
    environment["SDL_AUDIODRIVER"] = "dummy";
    environment["TMPDIR"] = folder.root();
    for (const auto& [name, value] : options.environment)
        environment[name] = value;
    std::vector<std::string> texts;
    for (const auto& [name, value] : environment)
        texts.push_back(name + "=" + value);
    // These pointers refer into the strings of texts, so that vector must be complete before they
    // are taken and must live until execve. Building everything before fork also means that the
    // child allocates no memory, which could deadlock if another thread held the allocator's lock.
    std::vector<char*> envp;
    for (std::string& text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    // An absolute executable is used as it stands; any other name is looked up in the folder, so
    // "autorun" becomes root/autorun. The name must not be empty, because front() needs a
    // character.
    const std::string program = options.executable.front() == '/' ? options.executable : folder.path(options.executable);
    std::vector<char*> argv { const_cast<char*>(program.c_str()) };
    for (const std::string& argument : options.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The trace lies beside the folder, not in it, so names() does not list it. The path depends
    // on the folder alone, so runs alive at the same time need folders of their own to keep their
    // traces apart.
    m_stderrPath = folder.root() + ".stderr";
    int errorFd = ::open(m_stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (options.errorIntoClosedPipe) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            ::close(ends[0]);
            ::close(errorFd);
            // With the reading end closed, the player's writes to standard error fail with EPIPE
            // or raise SIGPIPE. The file opened above stays empty, and so does stderrText().
            errorFd = ends[1];
        }
    }
    const rlimit noCore { 0, 0 };
    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const std::string directory = options.directory.empty() ? folder.root() : options.directory;
    const bool limit = options.fileSizeLimit.has_value();
    const rlimit fileSize { limit ? *options.fileSizeLimit : RLIM_INFINITY, limit ? *options.fileSizeLimit : RLIM_INFINITY };

    m_pid = ::fork();
    // The child gets a process group of its own, so signals sent to the test's group from the
    // terminal do not reach it. The descriptors made by dup2 lose close-on-exec and survive
    // execve, while the originals vanish there.
    if (m_pid == 0) {
        ::setpgid(0, 0);
        ::dup2(nullFd, 0);
        ::dup2(nullFd, 1);
        ::dup2(errorFd >= 0 ? errorFd : nullFd, 2);
        if (limit) {
            ::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
        }
        if (options.noCoreDump)
            ::setrlimit(RLIMIT_CORE, &noCore);
        // Ignored signals stay ignored across execve. A signal named in both lists ends up at its
        // default, because the second loop runs later.
        for (const int signal : options.ignoredSignals)
            ::signal(signal, SIG_IGN);
        for (const int signal : options.defaultSignals)
            ::signal(signal, SIG_DFL);
        // Exit code 126 means that the directory could not be entered, 127 that the program could
        // not be executed. Neither shows in started(), which tells only that fork worked. _exit
        // keeps the child from flushing the test's buffered output a second time.
        if (::chdir(directory.c_str()) != 0)
            ::_exit(126);
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    if (errorFd >= 0)
        ::close(errorFd);
    if (nullFd >= 0)
        ::close(nullFd);
}

PlayerRun::~PlayerRun()
{
    if (m_pid > 0 && !m_exited)
        stop();
    ::unlink(m_stderrPath.c_str());
}

// Runs once per player, as waitpid hands out the status a single time. The run time is taken when
// the end is noticed, so it can be late by one polling interval. After a signal the exit code
// keeps its -1.
void PlayerRun::reap(int status)
{
    m_exited = true;
    m_runTime = elapsed();
    if (WIFEXITED(status))
        m_exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        m_signal = WTERMSIG(status);
}

bool PlayerRun::running()
{
    if (m_pid <= 0 || m_exited)
        return false;
    // Sampled before waitpid, because the /proc entry disappears once the process is reaped. A
    // player that has ended but is not yet reaped shows no resident size, and max keeps the
    // earlier peak.
    if (const auto now = sample())
        m_peakRssKiB = std::max(m_peakRssKiB, now->rssKiB);
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
        reap(status);
    return !m_exited;
}

bool PlayerRun::waitForExit(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    // False here means that fork failed and there was never a process to wait for. Even a timeout
    // of zero polls once.
    return m_pid > 0;
}

std::chrono::milliseconds PlayerRun::elapsed() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start);
}

std::chrono::milliseconds PlayerRun::runTime() const
{
    return m_runTime ? *m_runTime : elapsed();
}

void waitForAll(const std::vector<PlayerRun*>& runs, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        bool any = false;
        // running() stands on the left so that it is called for every run; the other way round,
        // the first live run would cut off the polling of those after it.
        for (PlayerRun* run : runs)
            any = run->running() || any;
        if (!any || std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(20ms);
    }
}

std::optional<ProcessSample> PlayerRun::sample() const
{
    if (m_pid <= 0 || m_exited)
        return std::nullopt;
    ProcessSample result;
    std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The command name may hold blanks and parentheses: the fields start after the last ")".
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    // Skips ") " so that field[0] is the state, the third field of stat. User and system time are
    // the 14th and 15th, hence indices 11 and 12 and the minimum of 13 words.
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> field;
    for (std::string word; fields >> word;)
        field.push_back(word);
    if (field.size() < 13)
        return std::nullopt;
    result.state = field[0][0];
    result.cpuTicks = std::stoll(field[11]) + std::stoll(field[12]); // utime, stime
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            result.rssKiB = std::stol(line.substr(6));
    }
    return result;
}

void PlayerRun::stop()
{
    if (!running())
        return;
    ::kill(m_pid, SIGTERM);
    if (!waitForExit(3s)) {
        ::kill(m_pid, SIGKILL);
        // SIGKILL cannot be caught; this wait collects the status so that no zombie is left
        // behind.
        waitForExit(5s);
    }
}

std::string PlayerRun::stderrText() const
{
    std::ifstream in(m_stderrPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string IdleReport::describe() const
{
    return std::string(alive ? "alive" : "gone") + (idle ? ", idle" : ", busy") + ", RSS " + std::to_string(rssKiB)
        + " KiB, " + std::to_string(ticksInWindow) + " ticks of processor time";
}

IdleReport watchIdle(PlayerRun& run, std::chrono::milliseconds settle, std::chrono::milliseconds window)
{
    return watchIdle(std::vector<PlayerRun*> { &run }, settle, window).front();
}

std::vector<IdleReport> watchIdle(
    const std::vector<PlayerRun*>& runs, std::chrono::milliseconds settle, std::chrono::milliseconds window)
{
    std::vector<IdleReport> reports(runs.size());
    std::this_thread::sleep_for(settle);
    std::vector<std::optional<ProcessSample>> before;
    for (PlayerRun* run : runs)
        before.push_back(run->running() ? run->sample() : std::nullopt);
    std::this_thread::sleep_for(window);
    const long long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    // With 100 ticks per second and a window of 1000 ms, 100 * 1000 / 1000 / 4 allows 25 ticks.
    // The division is whole-numbered, so a very short window allows none.
    const long long allowed = ticksPerSecond * window.count() / 1000 / 4; // a quarter of one core
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto after = runs[i]->running() ? runs[i]->sample() : std::nullopt;
        // A player that ended before or during the window keeps its default report, neither alive
        // nor idle. Reports stay in the order of the runs.
        if (!before[i] || !after)
            continue;
        IdleReport& report = reports[i];
        report.alive = true;
        report.rssKiB = after->rssKiB;
        report.ticksInWindow = after->cpuTicks - before[i]->cpuTicks;
        // A running state is accepted too, since a brief wake-up may coincide with the sample; the
        // ticks used decide then.
        report.idle = (after->state == 'S' || after->state == 'R') && report.ticksInWindow <= allowed;
    }
    return reports;
}

void waitUntilSettled(const std::vector<PlayerRun*>& runs, const std::vector<std::string>& boxTexts, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (bool settled = false; !settled && std::chrono::steady_clock::now() < deadline;) {
        settled = true;
        for (size_t i = 0; i < runs.size(); ++i) {
            // A live player with no expected text keeps the wait going until it ends, and so does
            // one whose memory cannot be read. Once one run is unsettled, the costly memory search
            // is skipped for the rest of the round, but running() is still called for each.
            // boxTexts needs an entry for every run.
            if (runs[i]->running())
                settled = settled && !boxTexts[i].empty() && memoryHoldsUtf16(runs[i]->pid(), boxTexts[i]).value_or(false);
        }
        std::this_thread::sleep_for(100ms);
    }
}

void expectBoxHolds(const PlayerRun& run, const std::string& text)
{
    const std::optional<bool> shown = memoryHoldsUtf16(run.pid(), text);
    if (shown) {
        EXPECT_TRUE(*shown) << "no box holds \"" << text << "\"";
    } else {
        std::printf("the player's memory cannot be read: its box is not checked\n");
    }
}

std::optional<bool> memoryHoldsUtf16(pid_t pid, const std::string& utf8Text)
{
    // Only ASCII texts are looked for: their UTF-16 form is each byte followed by a zero.
    std::string wanted;
    // "Out" becomes the bytes 4F 00 75 00 74 00, the little-endian form.
    for (const char c : utf8Text) {
        wanted += c;
        wanted += '\0';
    }
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    const int memory = ::open(("/proc/" + std::to_string(pid) + "/mem").c_str(), O_RDONLY | O_CLOEXEC);
    if (!maps || memory < 0) {
        if (memory >= 0)
            ::close(memory);
        return std::nullopt;
    }
    bool readAny = false;
    std::string block;
    for (std::string line; std::getline(maps, line);) {
        unsigned long long from = 0;
        unsigned long long to = 0;
        char permissions[5] {};
        if (std::sscanf(line.c_str(), "%llx-%llx %4s", &from, &to, permissions) != 3)
            continue;
        // Skips mappings that are not both readable and writable, and those above 512 MiB, which
        // bounds the buffer below. A text held only in such a mapping is not found.
        if (permissions[0] != 'r' || permissions[1] != 'w' || to - from > (1ull << 29))
            continue;
        block.resize(to - from);
        const ssize_t got = ::pread(memory, block.data(), block.size(), static_cast<off_t>(from));
        if (got <= 0)
            continue;
        readAny = true;
        // The view is cut to the bytes just read: after a short read, the rest of the reused
        // buffer may still hold an earlier mapping's contents.
        if (std::string_view(block.data(), static_cast<size_t>(got)).find(wanted) != std::string_view::npos) {
            ::close(memory);
            return true;
        }
    }
    ::close(memory);
    // Tells "could not look" from "looked and did not find", so that a caller does not fail a
    // player whose memory is closed to the test.
    if (!readAny)
        return std::nullopt;
    return false;
}

std::string aliveTimerSection(int tag, int intervalMs)
{
    return "[obj_" + std::to_string(tag) + "]\ntype=timer\nname=watch\ninterval=" + std::to_string(intervalMs)
        + "\nenabled=1\nrun1=create_dir(\"alive\")\n";
}

}

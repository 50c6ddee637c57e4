#include "WineRunner.h"

#include "support/Files.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace autorun::test {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto DisplayStartTimeout = std::chrono::seconds(20);
constexpr auto PrefixTimeout = std::chrono::seconds(290);

// The array exec-style calls expect: pointers into `texts` with a null at the end. It owns no
// characters, so `texts` must outlive it and stay unchanged while it is in use; taking a non-const
// reference keeps temporaries out.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

std::vector<std::string> processEnvironment()
{
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry)
        result.emplace_back(*entry);
    return result;
}

// `base` with the variables of `changes` ("NAME=value") put in place of their namesakes.
std::vector<std::string> withVariables(std::vector<std::string> base, const std::vector<std::string>& changes)
{
    for (const std::string& change : changes) {
        // The prefix keeps the '=', so "DISPLAY=:5" replaces "DISPLAY=:0" but leaves a variable
        // such as "DISPLAY_X" alone. Only the first '=' counts: "WINEDLLOVERRIDES=mscoree,mshtml="
        // gives "WINEDLLOVERRIDES=". Each change must hold a '=', since without one the prefix is
        // empty and matches every entry.
        const std::string prefix = change.substr(0, change.find('=') + 1);
        std::erase_if(base, [&](const std::string& entry) { return entry.starts_with(prefix); });
        base.push_back(change);
    }
    return base;
}

struct SpawnOptions {
    std::filesystem::path folder;
    std::vector<std::string> environment;
    int outputFd { -1 }; // stdout; -1: /dev/null
    int errorFd { -1 };  // stderr; -1: /dev/null
};

pid_t spawn(std::vector<std::string> argv, const SpawnOptions& options)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (options.outputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.outputFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (options.errorFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, options.errorFd, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!options.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    std::vector<std::string> environment = options.environment.empty() ? processEnvironment() : options.environment;
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, pointers(argv).data(), pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(failed));
    return pid;
}

// What happens to a program that outlasts its deadline: Kill also reaps it, so its pid must not be
// used afterwards; LeaveRunning keeps the pid valid for another wait.
enum class AtDeadline {
    Kill,
    LeaveRunning,
};

// The exit status (-1 for a signal), or nullopt when the program was still running at the
// deadline.
std::optional<int> exitOf(pid_t pid, std::chrono::milliseconds timeout, AtDeadline atDeadline = AtDeadline::Kill)
{
    const auto deadline = Clock::now() + timeout;
    int status = 0;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // waitpid fails when there is no such child to wait for, for example one already reaped;
        // waiting longer would not change that.
        if (done < 0)
            return std::nullopt;
        if (Clock::now() > deadline) {
            if (atDeadline == AtDeadline::LeaveRunning)
                return std::nullopt;
            ::kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait is short; it removes the zombie that
            // would otherwise stay until the test program ends.
            waitpid(pid, &status, 0);
            return std::nullopt;
        }
        // A child's end raises no event we could wait on without a handler of SIGCHLD,
        // which would be the test program's for all its tests; a short nap is enough here.
        usleep(20'000);
    }
}

// Folds the outcomes into one number for callers that only compare with 0: a signal, a timeout and
// a failed wait all give -1. A program still running at the deadline is killed.
int waitFor(pid_t pid, std::chrono::milliseconds timeout)
{
    return exitOf(pid, timeout).value_or(-1);
}

// The property's bytes whatever its type, so both UTF-8 and older text types are read. The length
// asked for is counted in units of four bytes: 1024 of them give at most 4096 bytes, and a longer
// text is cut there.
std::string property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t name)
{
    const auto cookie = xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // A property that does not exist comes back with format 0, and one of 16- or 32-bit items is
    // no text; both read as empty, as does a window that is gone.
    if (!reply || reply->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
        static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

// The second argument 0 lets the server create the atom when no client has named it yet, so the
// result does not depend on which client came first.
xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

class XConnection {
public:
    explicit XConnection(const VirtualDisplay& display)
        : m_connection(xcb_connect(display.name().c_str(), nullptr))
    {
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            throw std::runtime_error("cannot connect to the X server " + display.name());
        }
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_netWmName = atom(m_connection, "_NET_WM_NAME");
    }
    // xcb_flush only hands the requests to the socket: a server that reads the hang-up
    // first drops what it had not read yet, a close request among them. A reply proves
    // that every request before it was read.
    ~XConnection()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        xcb_disconnect(m_connection);
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    // Map and title changes of top-level windows from here on raise events.
    void watch()
    {
        // The root is subscribed before the present windows are listed. A window created in
        // between is then in the list or raises a create event; in the other order it could be
        // missed by both.
        const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &rootMask);
        for (xcb_window_t window : topLevels())
            watchTitle(window);
        xcb_flush(m_connection);
    }
    void watchTitle(xcb_window_t window)
    {
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
    }

    // The root's direct children, shown or not, from the bottom of the stack to the top; empty
    // when the query fails.
    std::vector<xcb_window_t> topLevels()
    {
        const auto cookie = xcb_query_tree(m_connection, m_root);
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(xcb_query_tree_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply)
            return {};
        const xcb_window_t* children = xcb_query_tree_children(reply.get());
        return { children, children + xcb_query_tree_children_length(reply.get()) };
    }

    std::vector<std::string> shownTitles()
    {
        std::vector<std::string> titles;
        for (const auto& [window, title] : shownWindows())
            titles.push_back(title);
        return titles;
    }

    // Width and height without the X border; nullopt when the window was destroyed since it was
    // listed.
    std::optional<std::pair<int, int>> size(xcb_window_t window)
    {
        const auto cookie = xcb_get_geometry(m_connection, window);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(xcb_get_geometry_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply)
            return std::nullopt;
        return std::pair<int, int> { reply->width, reply->height };
    }

    // The colour 0xRRGGBB of a pixel of the window; nullopt when the server gives none (a
    // point outside the window).
    std::optional<uint32_t> pixel(xcb_window_t window, int x, int y)
    {
        const auto cookie = xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x),
            static_cast<int16_t>(y), 1, 1, ~0u);
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(xcb_get_image_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply || xcb_get_image_data_length(reply.get()) < 4)
            return std::nullopt;
        const uint8_t* data = xcb_get_image_data(reply.get());
        // Xvfb's 24-bit visual: blue, green, red, padding.
        return static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[1]) << 8 | data[0];
    }

    std::optional<std::pair<int, int>> origin(xcb_window_t window)
    {
        const auto cookie = xcb_translate_coordinates(m_connection, window, m_root, 0, 0);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
            xcb_translate_coordinates_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply)
            return std::nullopt;
        return std::pair<int, int> { reply->dst_x, reply->dst_y };
    }

    // Asks the window to close through the window manager's protocol.
    void sendDelete(xcb_window_t window)
    {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom(m_connection, "WM_PROTOCOLS");
        event.data.data32[0] = atom(m_connection, "WM_DELETE_WINDOW");
        event.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the message to the client that created the
        // window, which is the one that answers the close protocol.
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        // Requests wait in a local buffer, and disconnecting does not send them; closeWindow drops
        // the connection right after this call, so without the flush the message would be lost.
        xcb_flush(m_connection);
    }

    // Windows that are viewable and have a title, with _NET_WM_NAME preferred and the older
    // WM_NAME as the fallback. Untitled windows are left out, so they count as not shown for the
    // functions that look windows up by title.
    std::vector<std::pair<xcb_window_t, std::string>> shownWindows()
    {
        std::vector<std::pair<xcb_window_t, std::string>> titles;
        for (xcb_window_t window : topLevels()) {
            const auto cookie = xcb_get_window_attributes(m_connection, window);
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(m_connection, cookie, nullptr), &std::free);
            // No reply means the window vanished after the list was taken, which is ordinary while
            // programs start and end.
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            std::string title = property(m_connection, window, m_netWmName);
            if (title.empty())
                title = property(m_connection, window, XCB_ATOM_WM_NAME);
            if (!title.empty())
                titles.emplace_back(window, title);
        }
        return titles;
    }

    // Waits for the next event up to the deadline; false at the deadline or on a broken
    // connection. Windows that appear are watched for their titles.
    bool waitForEvent(Clock::time_point deadline)
    {
        while (true) {
            // The queue is emptied before sleeping on the socket: waiting for replies may already
            // have read events into xcb's memory, and poll would not wake for those.
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                // The mask strips the top bit, which marks events sent by another client. A title
                // set before the new window was watched raises no event, but the caller reads the
                // titles again after this returns and so still sees it.
                if ((event->response_type & 0x7F) == XCB_CREATE_NOTIFY)
                    watchTitle(reinterpret_cast<xcb_create_notify_event_t*>(event)->window);
                std::free(event);
                xcb_flush(m_connection);
                return true;
            }
            if (xcb_connection_has_error(m_connection))
                return false;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return false;
            // Waking up proves only that bytes arrived, perhaps not a whole event, so the loop
            // goes back to the queue and works out the remaining time again.
            pollfd descriptor { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
            poll(&descriptor, 1, static_cast<int>(left));
        }
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root { 0 };
    xcb_atom_t m_netWmName { XCB_ATOM_NONE };
};

}

namespace {

// Starts an Xvfb on display `number`; -displayfd: it writes the number when it is ready.
// -noreset: a server whose last client leaves (the check that it takes clients) would
// otherwise reset, and a client connecting meanwhile is refused.
// The server's pid and ":N", or a pid of -1 when it named no display in time (the display
// is taken, or the server failed).
std::pair<pid_t, std::string> startXvfb(unsigned number)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // The write end must survive the exec: a plain duplicate without close-on-exec.
    const int inherited = dup(pipeFds[1]);
    pid_t pid = -1;
    try {
        pid = spawn({ "Xvfb", ":" + std::to_string(number), "-displayfd", std::to_string(inherited), "-nolisten", "tcp", "-noreset",
                        "-screen", "0", "1024x768x24" },
            {});
    } catch (...) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        close(inherited);
        throw;
    }
    // With the parent's copies of the write end closed, a server that exits early ends the pipe
    // and read returns 0 at once, instead of the wait running to the deadline.
    close(pipeFds[1]);
    close(inherited);
    std::string written;
    const auto deadline = Clock::now() + DisplayStartTimeout;
    // The number may arrive in pieces, and "12" could be the start of "12345", so only the closing
    // newline shows that it is complete. "12345" and a newline become ":12345".
    while (written.empty() || written.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd descriptor { pipeFds[0], POLLIN, 0 };
        char buffer[16];
        if (left <= 0 || poll(&descriptor, 1, static_cast<int>(left)) <= 0)
            break;
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        written.append(buffer, static_cast<size_t>(got));
    }
    close(pipeFds[0]);
    if (written.empty() || written.back() != '\n') {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return { -1, {} };
    }
    written.pop_back();
    return { pid, ":" + written };
}

// xcb_connect goes through the whole connection setup, so the lack of an error shows that the
// server answered and admitted a client, not merely that its socket exists.
bool acceptsClients(const std::string& display)
{
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool connected = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return connected;
}

}

VirtualDisplay::VirtualDisplay()
{
    // A display of its own, drawn at random far above the low numbers that other X servers
    // take: a server that finds no lock file of a running one (some clean-ups remove them)
    // takes over that one's socket, and the low free number that -displayfd alone would pick
    // is where that happens. One that takes no clients is replaced by a new one.
    std::random_device seed;
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Draws from 1000 to 30999. A number already taken makes startXvfb return a pid of -1, and
        // the next attempt draws again.
        auto [pid, name] = startXvfb(1000 + seed() % 30000);
        if (pid > 0 && acceptsClients(name)) {
            m_pid = pid;
            m_name = name;
            return;
        }
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    throw std::runtime_error("Xvfb gave no display that takes clients");
}

// SIGTERM lets the server remove its socket and lock file before it ends; one that has not ended
// after ten seconds is killed by waitFor.
VirtualDisplay::~VirtualDisplay()
{
    ::kill(m_pid, SIGTERM);
    waitFor(m_pid, std::chrono::seconds(10));
}

namespace {

// A prefix of this test program's own, made from the build's and removed with the program.
// Programs of one prefix share one wineserver and one Windows desktop, whose process stays
// on the X display it was started on: when that display's test ends, the programs of other
// tests lose their desktop, and ended with code 1 on an X error about a window already
// gone. The copy links the build prefix's files, which Wine only reads (its system DLLs),
// and copies its registry, which the server writes back.
class PrivatePrefix {
public:
    explicit PrivatePrefix(const std::filesystem::path& base)
        : m_path(base.parent_path() / "wine-prefixes" / std::to_string(getpid()))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path.parent_path());
        if (waitFor(spawn({ "cp", "-al", base.string(), m_path.string() }, {}), PrefixTimeout) != 0)
            throw std::runtime_error("cannot copy the Wine prefix " + base.string());
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            if (entry.path().extension() != ".reg")
                continue;
            std::filesystem::remove(entry.path());
            std::filesystem::copy_file(base / entry.path().filename(), entry.path());
        }
    }
    ~PrivatePrefix()
    {
        // The server lingers a little after its last program; ended first, it leaves nothing
        // of the copy open.
        const std::vector<std::string> environment = withVariables(processEnvironment(), { "WINEPREFIX=" + m_path.string() });
        waitFor(spawn({ "wineserver", "-k" }, { .folder = {}, .environment = environment }), std::chrono::seconds(20));
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    PrivatePrefix(const PrivatePrefix&) = delete;
    PrivatePrefix& operator=(const PrivatePrefix&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}

std::filesystem::path winePrefix()
{
    // Made once per process: the script returns at once for a ready prefix, but a bench
    // that starts a program per iteration need not ask each time.
    static const PrivatePrefix prefix = [] {
        if (buildBin().empty())
            throw std::runtime_error("AUTORUN_BUILD_BIN is not set");
        const std::filesystem::path path = buildBin().parent_path() / "wine-prefix";
        if (waitFor(spawn({ AUTORUN_MAKE_WINE_PREFIX, path.string() }, {}), PrefixTimeout) != 0)
            throw std::runtime_error("make-wine-prefix could not make " + path.string());
        return PrivatePrefix(path);
    }();
    return prefix.path();
}

std::vector<std::string> wineEnvironment(const VirtualDisplay& display)
{
    // WINEDEBUG=-all silences Wine's log, and the empty override disables mscoree and mshtml, so
    // Wine does not open its offers to install Mono and Gecko, windows the tests did not ask for.
    return withVariables(processEnvironment(),
        { "DISPLAY=" + display.name(), "WINEPREFIX=" + winePrefix().string(), "WINEDEBUG=-all",
            "WINEDLLOVERRIDES=mscoree,mshtml=" });
}

WineProgram::WineProgram(const VirtualDisplay& display, const std::filesystem::path& program,
    const std::filesystem::path& folder, const std::vector<std::string>& arguments, WindowTexts texts)
{
    std::vector<std::string> argv { "wine", program.string() };
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = wineEnvironment(display);
    int traceFd = -1;
    if (texts == WindowTexts::Traced) {
        std::string name = (std::filesystem::temp_directory_path() / "autorun-wine-trace.XXXXXX").string();
        traceFd = mkstemp(name.data());
        if (traceFd < 0)
            throw std::runtime_error("cannot make a trace file: " + std::string(std::strerror(errno)));
        m_trace = name;
        // The window channel names each text set, in Wine's own escaped form.
        environment = withVariables(std::move(environment), { "WINEDEBUG=-all,+win" });
    }
    m_pid = spawn(argv, { folder, environment, -1, traceFd });
    if (traceFd >= 0)
        close(traceFd);
}

WineProgram::~WineProgram()
{
    kill();
    if (!m_trace.empty()) {
        std::error_code ignored;
        std::filesystem::remove(m_trace, ignored);
    }
}

namespace {

void appendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Wine's form of a wide string, from after its opening quote: backslash escapes, other
// characters outside printable ASCII as four hexadecimal digits. Nothing for a line that
// breaks off.
std::optional<std::string> unescapedWineText(std::string_view quoted)
{
    std::string out;
    for (size_t i = 0; i < quoted.size(); ++i) {
        const char c = quoted[i];
        if (c == '"')
            return out;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= quoted.size())
            return std::nullopt;
        switch (quoted[i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default:
            if (std::isxdigit(static_cast<unsigned char>(quoted[i])) && i + 4 <= quoted.size()) {
                appendUtf8(out, static_cast<unsigned>(std::stoul(std::string(quoted.substr(i, 4)), nullptr, 16)));
                i += 3;
            } else {
                out += quoted[i];
            }
        }
    }
    return std::nullopt;
}

}

std::vector<std::string> WineProgram::windowTexts() const
{
    std::vector<std::string> texts;
    if (m_trace.empty())
        return texts;
    const std::string trace = readFile(m_trace.string());
    constexpr std::string_view marker = "trace:win:set_window_text L\"";
    for (size_t at = trace.find(marker); at != std::string::npos; at = trace.find(marker, at + 1)) {
        const size_t end = trace.find('\n', at);
        const std::string_view line = std::string_view(trace).substr(at + marker.size(), end == std::string::npos ? std::string::npos : end - at - marker.size());
        if (std::optional<std::string> text = unescapedWineText(line))
            texts.push_back(*std::move(text));
    }
    return texts;
}

bool waitForWindowText(const WineProgram& program, const std::string& part, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (true) {
        for (const std::string& text : program.windowTexts()) {
            if (text.find(part) != std::string::npos)
                return true;
        }
        if (Clock::now() > deadline)
            return false;
        usleep(50'000);
    }
}

void WineProgram::kill()
{
    // The guard matters beyond saving work: signalling pid -1 would reach every process the user
    // may signal. It also makes a second call, or the destructor after a finished program, do
    // nothing.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

// The status is handed out once: after it the pid counts as gone and later calls give nullopt. At
// the deadline the program keeps running and may be waited for again.
std::optional<int> WineProgram::waitForExit(std::chrono::milliseconds timeout)
{
    if (m_pid <= 0)
        return std::nullopt;
    const std::optional<int> status = exitOf(m_pid, timeout, AtDeadline::LeaveRunning);
    if (status)
        m_pid = -1;
    return status;
}

namespace {

// What `read` (a member of XConnection) tells of the shown window titled `title`.
std::optional<std::pair<int, int>> readShownWindow(const VirtualDisplay& display, const std::string& title,
    std::optional<std::pair<int, int>> (XConnection::*read)(xcb_window_t))
{
    XConnection connection(display);
    for (const auto& [window, shown] : connection.shownWindows()) {
        if (shown == title)
            return (connection.*read)(window);
    }
    return std::nullopt;
}

}

std::optional<std::pair<int, int>> shownWindowSize(const VirtualDisplay& display, const std::string& title)
{
    return readShownWindow(display, title, &XConnection::size);
}

std::optional<std::pair<int, int>> shownWindowOrigin(const VirtualDisplay& display, const std::string& title)
{
    return readShownWindow(display, title, &XConnection::origin);
}

std::optional<uint32_t> pixelInWindow(const VirtualDisplay& display, const std::string& title, int x, int y)
{
    XConnection connection(display);
    for (const auto& [window, shown] : connection.shownWindows()) {
        if (shown == title)
            return connection.pixel(window, x, y);
    }
    return std::nullopt;
}

bool closeWindow(const VirtualDisplay& display, const std::string& title)
{
    XConnection connection(display);
    for (const auto& [window, shown] : connection.shownWindows()) {
        if (shown == title) {
            connection.sendDelete(window);
            return true;
        }
    }
    return false;
}

// Sends the close request again in each round of up to a second, since a window may not be shown
// yet or may not act on the first one; whether a window was found is ignored. The last round may
// run past the deadline by up to about a second, and the program is left running on nullopt.
std::optional<int> closeAndWaitForExit(const VirtualDisplay& display, WineProgram& program,
    const std::string& title, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        closeWindow(display, title);
        if (const std::optional<int> status = program.waitForExit(std::chrono::seconds(1)))
            return status;
    }
    return std::nullopt;
}

std::vector<std::string> shownWindowTitles(const VirtualDisplay& display)
{
    XConnection connection(display);
    return connection.shownTitles();
}

namespace {

enum class Shown {
    Yes,
    No,
};

// An empty title stands for any titled window, so with Shown::No it waits until none is left.
bool waitForWindowState(const VirtualDisplay& display, const std::string& title, Shown wanted, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    XConnection connection(display);
    // Watching starts before the first look at the titles; a change between the look and the wait
    // then still raises an event.
    connection.watch();
    while (true) {
        const std::vector<std::string> titles = connection.shownTitles();
        const bool shown = std::any_of(titles.begin(), titles.end(),
            [&](const std::string& candidate) { return title.empty() || candidate == title; });
        if (shown == (wanted == Shown::Yes))
            return true;
        if (!connection.waitForEvent(deadline))
            return false;
    }
}

}

bool waitForShownWindow(const VirtualDisplay& display, const std::string& title, std::chrono::milliseconds timeout)
{
    return waitForWindowState(display, title, Shown::Yes, timeout);
}

bool waitUntilNoWindowShown(const VirtualDisplay& display, const std::string& title, std::chrono::milliseconds timeout)
{
    return waitForWindowState(display, title, Shown::No, timeout);
}

bool moveInWindow(const VirtualDisplay& display, const std::string& title, int x, int y)
{
    const std::vector<std::string> argv { "xdotool", "search", "--onlyvisible", "--name", "^" + title + "$", "mousemove",
        "--window", "%1", std::to_string(x), std::to_string(y) };
    return waitFor(spawn(argv, { .folder = {}, .environment = withVariables(processEnvironment(), { "DISPLAY=" + display.name() }) }),
               std::chrono::seconds(30))
        == 0;
}

// Presses and releases the left button at a point counted from the window's upper left corner. The
// title is used as a regular expression anchored at both ends, so "About" does not match "About
// this disc", and characters special to such expressions have their special meaning. "%1" is the
// first window found.
bool clickInWindow(const VirtualDisplay& display, const std::string& title, int x, int y)
{
    // --sync is not given: a window that is not shown fails at once instead of waiting.
    const std::vector<std::string> argv { "xdotool", "search", "--onlyvisible", "--name", "^" + title + "$", "mousemove",
        "--window", "%1", std::to_string(x), std::to_string(y), "click", "1" };
    return waitFor(spawn(argv, { .folder = {}, .environment = withVariables(processEnvironment(), { "DISPLAY=" + display.name() }) }),
               std::chrono::seconds(30))
        == 0;
}

namespace {

bool xdotoolInWindow(const VirtualDisplay& display, const std::string& title, std::vector<std::string> action)
{
    std::vector<std::string> argv { "xdotool", "search", "--onlyvisible", "--name", "^" + title + "$", "windowfocus", "--sync", "%1" };
    argv.insert(argv.end(), action.begin(), action.end());
    return waitFor(spawn(argv, { .folder = {}, .environment = withVariables(processEnvironment(), { "DISPLAY=" + display.name() }) }),
               std::chrono::seconds(30))
        == 0;
}

}

bool typeInWindow(const VirtualDisplay& display, const std::string& title, const std::string& text)
{
    return xdotoolInWindow(display, title, { "type", "--delay", "30", text });
}

bool pressKeysInWindow(const VirtualDisplay& display, const std::string& title, const std::vector<std::string>& keys)
{
    std::vector<std::string> action { "key", "--delay", "30" };
    action.insert(action.end(), keys.begin(), keys.end());
    return xdotoolInWindow(display, title, action);
}

bool waitForPath(const std::filesystem::path& path, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!std::filesystem::exists(path)) {
        if (Clock::now() > deadline)
            return false;
        usleep(20'000);
    }
    return true;
}

bool saveScreenshot(const VirtualDisplay& display, const std::filesystem::path& file)
{
    return waitFor(spawn({ "import", "-display", display.name(), "-window", "root", "-depth", "8", file.string() }, {}), std::chrono::seconds(30)) == 0;
}

}

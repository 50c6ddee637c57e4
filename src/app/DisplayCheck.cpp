/*
 * Finds out by trial connections to local sockets whether a window can be opened. Each probe's
 * outcome travels as text: an empty reason means reachable or left to Qt, and chooseDisplay turns
 * the X11 and Wayland reasons into a platform request, a problem or neither.
 */
#include "app/DisplayCheck.h"

#include <cstdlib>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace autorun {

namespace {

// Whether a server listens on the local socket `path`; with `abstract`, in the abstract
// name space, where X servers listen too (and a sandbox without /tmp still reaches them).
bool answers(const std::string& path, bool abstract = false)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // An abstract name starts with a zero byte, which the zeroed address already holds, so the
    // name is copied in one place later.
    const size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    // Abstract names are compared over their whole length, so no closing zero is counted for them:
    // "/tmp/.X11-unix/X0" gives 17 characters plus the leading zero, as a file path 17 plus the
    // closing one.
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    const bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(socket);
    return connected;
}

// Why the X server of `display` cannot be reached, or empty when it can or when only Qt can
// tell (a display on another host, reached over TCP).
std::string x11Problem(const std::string& display)
{
    std::string local = display;
    if (local.starts_with("unix:"))
        local.erase(0, 4);
    if (!local.starts_with(":"))
        return {};
    // ":0.1" gives "0", dropping the screen; without a dot the count wraps to a huge value and
    // substr takes all that remains.
    const std::string number = local.substr(1, local.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
        return {};
    const std::string socket = "/tmp/.X11-unix/X" + number;
    if (answers(socket) || answers(socket, true))
        return {};
    return "no X server answers on DISPLAY=" + display;
}

std::string waylandProblem(const std::string& display, const std::optional<std::string>& runtimeFolder)
{
    // An absolute WAYLAND_DISPLAY is the socket's own path and needs no runtime folder.
    if (display.starts_with("/"))
        return answers(display) ? std::string() : "no Wayland compositor answers at WAYLAND_DISPLAY=" + display;
    if (!runtimeFolder || runtimeFolder->empty())
        return "WAYLAND_DISPLAY=" + display + " is set, but XDG_RUNTIME_DIR, the folder of its socket, is not";
    return answers(*runtimeFolder + "/" + display) ? std::string() : "no Wayland compositor answers at WAYLAND_DISPLAY=" + display;
}

}

DisplayChoice chooseDisplay(const EnvironmentLookup& environment)
{
    // A variable set to an empty string counts as not set.
    const auto set = [&](const char* name) {
        const auto value = environment(name);
        return value && !value->empty() ? value : std::nullopt;
    };
    if (set("QT_QPA_PLATFORM"))
        return {};
    const auto x11 = set("DISPLAY");
    const auto wayland = set("WAYLAND_DISPLAY");
    const std::string x11Reason = x11 ? x11Problem(*x11) : "DISPLAY is not set";
    const std::string waylandReason = wayland ? waylandProblem(*wayland, set("XDG_RUNTIME_DIR")) : "WAYLAND_DISPLAY is not set";
    // X11 wins even when a compositor answers too; an empty platform leaves the choice to Qt.
    if (x11Reason.empty())
        return {};
    if (waylandReason.empty())
        return { "wayland", {} };
    return { {}, "there is no display to show the menu on (" + x11Reason + ", and " + waylandReason
            + "); start the menu from a desktop session" };
}

DisplayChoice chooseDisplay()
{
    return chooseDisplay([](const std::string& name) -> std::optional<std::string> {
        // getenv's null must become nullopt here, as a std::string cannot be built from it.
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

}

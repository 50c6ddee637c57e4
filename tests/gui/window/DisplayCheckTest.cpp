// Where the player's window can go, told before Qt starts: real sockets stand in for an X
// server (in the abstract name space, where X servers listen too) and a Wayland compositor.
#include "app/DisplayCheck.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace autorun {
namespace {

// A socket that listens at `path` (abstract: in the abstract name space) for its life.
class Listener {
public:
    Listener(const std::string& path, bool abstract)
    {
        m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
        m_listening = ::bind(m_socket, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(m_socket, 4) == 0;
    }
    ~Listener() { ::close(m_socket); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    bool listening() const { return m_listening; }

private:
    int m_socket { -1 };
    bool m_listening { false };
};

TEST(DisplayCheck, TellsWhereTheWindowCanGoOrWhyNowhere)
{
    test::TemporaryFolder runtime;
    std::random_device seed;
    const std::string display = std::to_string(40000 + seed() % 20000);
    Listener x11("/tmp/.X11-unix/X" + display, true);
    Listener wayland((runtime.path() / "wayland-7").string(), false);
    ASSERT_TRUE(x11.listening());
    ASSERT_TRUE(wayland.listening());
    const std::string nobody = std::to_string(40000 + (std::stoi(display) - 40000 + 1) % 20000);

    struct Row {
        const char* title;
        std::map<std::string, std::string> environment;
        std::string platform;
        std::string problem; // a part of it; empty: none
    };
    const std::string folder = runtime.path().string();
    const Row rows[] = {
        { "QT_QPA_PLATFORM is taken as it stands", { { "QT_QPA_PLATFORM", "offscreen" } }, "", "" },
        { "an X server that answers", { { "DISPLAY", ":" + display } }, "", "" },
        { "a screen of it", { { "DISPLAY", ":" + display + ".0" } }, "", "" },
        { "a display on another host is Qt's to try", { { "DISPLAY", "host:0" } }, "", "" },
        { "X wins over Wayland", { { "DISPLAY", ":" + display }, { "WAYLAND_DISPLAY", "wayland-7" }, { "XDG_RUNTIME_DIR", folder } }, "", "" },
        { "Wayland alone", { { "WAYLAND_DISPLAY", "wayland-7" }, { "XDG_RUNTIME_DIR", folder } }, "wayland", "" },
        { "Wayland by its path", { { "WAYLAND_DISPLAY", folder + "/wayland-7" } }, "wayland", "" },
        { "an X server that is gone, and Wayland", { { "DISPLAY", ":" + nobody }, { "WAYLAND_DISPLAY", "wayland-7" }, { "XDG_RUNTIME_DIR", folder } },
            "wayland", "" },
        { "nothing set", {}, "", "DISPLAY is not set, and WAYLAND_DISPLAY is not set" },
        { "an empty DISPLAY", { { "DISPLAY", "" } }, "", "DISPLAY is not set" },
        { "no X server there", { { "DISPLAY", ":" + nobody } }, "", "no X server answers on DISPLAY=:" + nobody },
        { "no compositor there", { { "WAYLAND_DISPLAY", "wayland-8" }, { "XDG_RUNTIME_DIR", folder } }, "",
            "no Wayland compositor answers at WAYLAND_DISPLAY=wayland-8" },
        { "no runtime folder", { { "WAYLAND_DISPLAY", "wayland-7" } }, "", "XDG_RUNTIME_DIR, the folder of its socket, is not" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        const DisplayChoice choice = chooseDisplay([&](const std::string& name) -> std::optional<std::string> {
            const auto found = row.environment.find(name);
            return found == row.environment.end() ? std::nullopt : std::optional<std::string>(found->second);
        });
        EXPECT_EQ(choice.platform, row.platform);
        if (row.problem.empty()) {
            EXPECT_EQ(choice.problem, "");
        } else {
            EXPECT_NE(choice.problem.find(row.problem), std::string::npos) << choice.problem;
            EXPECT_NE(choice.problem.find("start the menu from a desktop session"), std::string::npos) << choice.problem;
        }
    }
}

}
}

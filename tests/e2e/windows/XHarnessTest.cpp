#include "WineRunner.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>

// The harness that closes the Windows player's window connects, sends its request and
// hangs up, again and again. Every request must reach the server before the hang-up, or a
// close is lost and a test waits for a player that was never asked to end.

namespace {

using namespace autorun::test;
using Clock = std::chrono::steady_clock;

// A plain top-level window, titled and shown, on a connection of its own that counts the
// close requests it is sent.
class CountingWindow {
public:
    CountingWindow(const VirtualDisplay& display, const std::string& title)
        : m_connection(xcb_connect(display.name().c_str(), nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            throw std::runtime_error("cannot connect to " + display.name());
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 10, 10, 100, 60, 0,
            XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
            static_cast<uint32_t>(title.size()), title.data());
        xcb_map_window(m_connection, m_window);
        roundTrip();
    }
    ~CountingWindow() { xcb_disconnect(m_connection); }
    CountingWindow(const CountingWindow&) = delete;
    CountingWindow& operator=(const CountingWindow&) = delete;

    // Counts the client messages that arrive until `expected` have or the deadline passes.
    int closeRequestsReceived(int expected, std::chrono::milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        int received = 0;
        while (received < expected) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE)
                    ++received;
                std::free(event);
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (received >= expected || left <= 0 || xcb_connection_has_error(m_connection))
                break;
            pollfd descriptor { xcb_get_file_descriptor(m_connection), POLLIN, 0 };
            poll(&descriptor, 1, static_cast<int>(left));
        }
        return received;
    }

private:
    void roundTrip() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t* m_connection;
    xcb_window_t m_window { 0 };
};

TEST(XHarness, EveryCloseRequestReachesTheWindowBeforeTheHarnessHangsUp)
{
    VirtualDisplay display;
    CountingWindow window(display, "harness target");
    constexpr int Rounds = 300;
    for (int round = 0; round < Rounds; ++round)
        ASSERT_TRUE(closeWindow(display, "harness target")) << "round " << round;
    EXPECT_EQ(window.closeRequestsReceived(Rounds, std::chrono::seconds(20)), Rounds);
}

}

#pragma once

#include "support/BuiltPrograms.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// Windows programs under Wine on a private X server, for the tests and the bench of the
// Windows player. Every wait has a deadline: a program that never shows its window fails
// the test instead of hanging it.
namespace autorun::test {

// An Xvfb of its own, ended with the object.
class VirtualDisplay {
public:
    // Throws std::runtime_error when Xvfb cannot be started or names no display in time.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return m_name; } // ":N"

private:
    pid_t m_pid { -1 };
    std::string m_name;
};

// The Wine prefix of this test program: a copy, made on first use and removed at the
// program's end, of the build's prefix <build>/wine-prefix, which make-wine-prefix makes
// once and keeps ("wineboot -i" takes seconds) under a lock that tests running in parallel
// wait on. A prefix of its own gives the program its own wineserver and Windows desktop.
// Throws when either cannot be made.
std::filesystem::path winePrefix();

// The environment a Windows program gets: the display, the prefix, quiet Wine, and no
// installer dialogs for the .NET and HTML runtimes.
std::vector<std::string> wineEnvironment(const VirtualDisplay& display);

// A Windows program started under Wine in `folder`; killed, if still running, with the
// object.
// WindowTexts::Traced: Wine traces every text the program gives a window of its own (a
// title, a message box's text, a button's caption), which windowTexts() reads back.
enum class WindowTexts {
    Untraced,
    Traced,
};

class WineProgram {
public:
    WineProgram(const VirtualDisplay& display, const std::filesystem::path& program,
        const std::filesystem::path& folder, const std::vector<std::string>& arguments = {},
        WindowTexts texts = WindowTexts::Untraced);
    ~WineProgram();
    WineProgram(const WineProgram&) = delete;
    WineProgram& operator=(const WineProgram&) = delete;

    // Ends the program (SIGKILL) and waits for it.
    void kill();
    // The process Wine runs the program in.
    pid_t pid() const { return m_pid; }
    // Waits for the program to end by itself: its exit status, or nullopt when it still
    // runs at the deadline.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    // The texts the program has given its windows so far, in order, as UTF-8; empty unless
    // started with WindowTexts::Traced.
    std::vector<std::string> windowTexts() const;

private:
    pid_t m_pid { -1 };
    std::filesystem::path m_trace;
};

// Waits until some text the program gave a window contains `part`; false at the deadline.
bool waitForWindowText(const WineProgram& program, const std::string& part, std::chrono::milliseconds timeout);

// The titles (UTF-8) of the top-level windows shown on the display.
std::vector<std::string> shownWindowTitles(const VirtualDisplay& display);

// The outer size of the shown window titled `title` (Wine draws the frame inside the X
// window, as no window manager runs); nullopt when none is shown.
std::optional<std::pair<int, int>> shownWindowSize(const VirtualDisplay& display, const std::string& title);

// The screen position of the outer top-left corner of the shown window titled `title`;
// nullopt when none is shown.
std::optional<std::pair<int, int>> shownWindowOrigin(const VirtualDisplay& display, const std::string& title);

// Waits, driven by the X server's events, until a top-level window whose title is `title`
// (UTF-8; empty: any title) is shown. False when none is by the deadline.
bool waitForShownWindow(const VirtualDisplay& display, const std::string& title, std::chrono::milliseconds timeout);

// Waits until no top-level window titled `title` is shown any more (a killed program's
// window goes when the X server has seen its connection close). False at the deadline.
bool waitUntilNoWindowShown(const VirtualDisplay& display, const std::string& title, std::chrono::milliseconds timeout);

// The colour (0xRRGGBB) of the pixel at (x, y) of the shown window titled `title`, counted
// from the window's top-left corner (Wine draws a frame inside it; a frameless menu window's
// corner is its client area's); nullopt when no such window is shown. Another window over
// it would give that window's pixel: one window per display.
std::optional<uint32_t> pixelInWindow(const VirtualDisplay& display, const std::string& title, int x, int y);

// Asks the window titled `title` to close, as its close button does (WM_DELETE_WINDOW,
// which Wine hands to the program as WM_CLOSE). False when no such window is shown.
bool closeWindow(const VirtualDisplay& display, const std::string& title);

// Closes the program's window and waits for the program to end: its exit status, nullopt
// when it does not end by the deadline. Wine passes over a close request that comes before
// the window is wholly set up, so the request is repeated while the program runs.
std::optional<int> closeAndWaitForExit(const VirtualDisplay& display, WineProgram& program,
    const std::string& title, std::chrono::milliseconds timeout);

// Moves the pointer to (x, y) inside the shown window titled `title` (from its outer
// top-left corner) and clicks the left button there, through the X server's test extension
// (xdotool), so the program gets the press and release as from a real mouse. False when no
// such window is shown or xdotool fails.
bool clickInWindow(const VirtualDisplay& display, const std::string& title, int x, int y);

// Moves the pointer to (x, y) inside the shown window titled `title`, as clickInWindow does,
// and clicks nothing. False when no such window is shown or xdotool fails.
bool moveInWindow(const VirtualDisplay& display, const std::string& title, int x, int y);

// Types `text` into the shown window titled `title` through the X server's test extension
// (xdotool), as from a real keyboard; `keys` names keys instead (xdotool's key names, e.g.
// "Return", "Tab"). False when no such window is shown or xdotool fails.
// Only for the tests of tests/e2e/windows/typing, which run alone: all programs of one Wine
// prefix share one Windows desktop, whatever X display they are on, and the desktop gives
// the keys to its foreground window, which may be another test's program.
bool typeInWindow(const VirtualDisplay& display, const std::string& title, const std::string& text);
bool pressKeysInWindow(const VirtualDisplay& display, const std::string& title, const std::vector<std::string>& keys);

// Waits until `path` exists (a file or folder a program's script makes); false at the
// deadline.
bool waitForPath(const std::filesystem::path& path, std::chrono::milliseconds timeout);

// The whole screen, 8 bits a channel, in the format the file name's extension names (a PNG,
// a PPM; ImageMagick's import); false when it failed.
bool saveScreenshot(const VirtualDisplay& display, const std::filesystem::path& file);

}

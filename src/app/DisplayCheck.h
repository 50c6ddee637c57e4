#pragma once

#include <functional>
#include <optional>
#include <string>

namespace autorun {

// The value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// Where the player's window can go, decided before Qt starts: Qt ends a program whose
// display it cannot open with an abort and a hint to reinstall, which tells a user at a
// stick nothing.
struct DisplayChoice {
    std::string platform; // a Qt platform to ask for ("wayland"), or empty: Qt's own choice
    std::string problem; // why no window can be opened, in words; empty when one can
};

// QT_QPA_PLATFORM, when set, is taken as it stands. Otherwise the X server that DISPLAY
// names, and the Wayland compositor of WAYLAND_DISPLAY (in XDG_RUNTIME_DIR), are asked
// whether they answer; on a Wayland session without X the player asks Qt for Wayland.
DisplayChoice chooseDisplay(const EnvironmentLookup& environment);

// chooseDisplay on this process's environment.
DisplayChoice chooseDisplay();

}

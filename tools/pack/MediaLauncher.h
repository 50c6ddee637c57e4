#pragma once

#include <string>
#include <string_view>

namespace autorun::pack {

// The folder beside the launcher that holds the packed player, its libraries and plugins.
constexpr std::string_view MediaBundleFolder = ".autorun-lib";

// The POSIX sh launcher written as both "autorun" and "autorun.sh" at the medium's root.
// `loader` is the bundled dynamic loader through which the player starts, relative to the
// bundle folder ("lib/ld-linux-x86-64.so.2").
std::string mediaLauncherScript(std::string_view loader);

// A program of no dependencies that the launcher runs to learn whether a folder can run
// programs at all: access(2) reports an execute bit that a noexec mount will still refuse.
std::string_view mediaProbeScript();

// The qt.conf beside the packed player: Qt looks for it in the player's own folder and takes
// its plugins from the bundle, whichever Qt the playing machine has installed.
std::string_view mediaQtConf();

}

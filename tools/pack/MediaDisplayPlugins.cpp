/*
 * Compares the files gathered for a medium with a fixed table of display plugins and prints one
 * warning line for each table entry that no bundled file matches. The bundle is only read and
 * nothing is returned, so a missing plugin doesn't stop the packing here.
 */
#include "MediaDisplayPlugins.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>

namespace autorun::pack {

namespace {

struct DisplayPlugin {
    std::string_view prefix; // of the file name in plugins/platforms
    std::string_view desktop;
    std::string_view package; // the Debian package that installs it
    std::string_view without; // what playing is like without it
};

constexpr std::array displayPlugins {
    DisplayPlugin { "libqxcb", "X11", "qt6-base (libqt6gui6)", "the player cannot open its window on an X11 desktop" },
    DisplayPlugin { "libqwayland", "Wayland", "qt6-wayland",
        "on a Wayland desktop the player needs XWayland, and shows nothing where that is missing" },
};

}

void warnAboutDisplayPlugins(const MediaBundle& bundle, std::ostream& errors)
{
    for (const DisplayPlugin& plugin : displayPlugins) {
        // The prefix leaves the rest of the name open, so "libqxcb" accepts the target
        // "plugins/platforms/libqxcb.so". Targets are relative to the bundle, with no leading
        // slash.
        const bool bundled = std::any_of(bundle.plugins.begin(), bundle.plugins.end(), [&](const BundledFile& file) {
            return std::string_view(file.target).starts_with("plugins/platforms/" + std::string(plugin.prefix));
        });
        if (!bundled) {
            errors << "autorun-pack: warning: the medium carries no " << plugin.desktop << " display plugin ("
                   << plugin.prefix << "*.so is not installed here; install " << plugin.package
                   << " before laying out): " << plugin.without << '\n';
        }
    }
}

}

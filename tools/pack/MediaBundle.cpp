#include "MediaBundle.h"

#include "LibrarySearch.h"
#include "MediaExclusions.h"
#include "MediaStandIns.h"

#include "core/Exception.h"
#include "platform/LazyLibraries.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

namespace autorun::pack {

namespace {

// The plugin kinds the player loads: how it reaches the screen (X11, Wayland, or none for
// tests), the picture readers of the menus, keyboard input methods and SVG icons.
struct PluginKind {
    std::string_view folder;
    std::initializer_list<std::string_view> prefixes; // empty: every plugin of the folder
};

// The GL integrations (xcbglintegrations, wayland-graphics-integration-client and the
// platform libqwayland-egl.so) are left out: they would open the machine's graphics driver,
// which is built against the machine's C library, not the bundled one; the player's widgets
// draw into shared memory without them.
const PluginKind PluginKinds[] = {
    { "platforms", { "libqxcb.so", "libqwayland-generic.so", "libqoffscreen.so", "libqminimal.so" } },
    // The menus' formats beyond Qt's own BMP and PNG: JPEG, GIF, ICO, MNG, and SVG for the
    // drawn metafiles. TIFF and WebP would bring libtiff and LERC (Apache-2.0), which no
    // menu reads and whose licence cannot meet the GPL-2-only libemf2svg on one medium.
    { "imageformats", { "libqjpeg.so", "libqgif.so", "libqico.so", "libqmng.so", "libqsvg.so" } },
    { "platforminputcontexts", {} },
    { "iconengines", {} },
    { "wayland-shell-integration", {} },
    { "wayland-decoration-client", {} },
};

bool isWanted(const PluginKind& kind, const std::string& fileName)
{
    if (!fileName.ends_with(".so"))
        return false;
    if (kind.prefixes.size() == 0)
        return true;
    return std::any_of(kind.prefixes.begin(), kind.prefixes.end(), [&](std::string_view prefix) { return fileName.starts_with(prefix); });
}

#ifdef AUTORUN_QT_PLUGIN_DIR
constexpr const char* BuiltQtPluginFolder = AUTORUN_QT_PLUGIN_DIR;
#else
constexpr const char* BuiltQtPluginFolder = "";
#endif

// The plugins of the Qt that the player links to: the Qt it was built against, or the
// Debian layout beside the Qt Core library it loads.
std::string qtPluginFolder(const std::vector<BundledFile>& libraries)
{
    std::error_code error;
    for (const BundledFile& library : libraries) {
        if (!library.target.starts_with("lib/libQt6Core.so"))
            continue;
        const std::filesystem::path core = std::filesystem::canonical(library.source, error);
        for (const std::filesystem::path& folder : { std::filesystem::path(BuiltQtPluginFolder), core.parent_path() / "qt6" / "plugins" }) {
            if (!folder.empty() && std::filesystem::is_directory(folder / "platforms", error))
                return folder.string();
        }
    }
    return {};
}

std::optional<ElfDynamic> dynamicOf(const std::string& path)
{
    return readElfDynamic(path);
}

class Collector {
public:
    Collector(const ElfDynamic& player, const std::string& playerPath)
        : m_search(player, playerPath)
    {
    }

    // Adds what `object` needs, recursively; the names of needed libraries that cannot be
    // found, empty on success. Nothing is added when something is missing.
    std::vector<std::string> addNeeds(const ElfDynamic& object, const std::string& objectPath)
    {
        std::vector<BundledFile> found;
        std::set<std::string> names(m_names);
        std::vector<std::string> missing;
        std::deque<std::pair<ElfDynamic, std::string>> pending { { object, objectPath } };
        while (!pending.empty()) {
            const auto [current, currentPath] = pending.front();
            pending.pop_front();
            for (const std::string& name : current.needed) {
                if (!whyNotBundled(name).empty() || names.contains(name))
                    continue;
                names.insert(name);
                const auto own = m_search.find(name, current, currentPath);
                const auto standIn = standInFor(name);
                const auto path = standIn ? standIn : own;
                const auto dynamic = path ? dynamicOf(*path) : std::nullopt;
                if (!dynamic) {
                    missing.push_back(name);
                    continue;
                }
                found.push_back({ *path, "lib/" + std::filesystem::path(name).filename().string(), *dynamic, standIn ? own.value_or("") : "" });
                pending.emplace_back(*dynamic, *path);
            }
        }
        if (missing.empty()) {
            m_names = std::move(names);
            m_libraries.insert(m_libraries.end(), found.begin(), found.end());
        }
        return missing;
    }

    std::vector<BundledFile>& libraries() { return m_libraries; }

private:
    LibrarySearch m_search;
    std::set<std::string> m_names;
    std::vector<BundledFile> m_libraries;
};

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

}

MediaBundle collectMediaBundle(const std::string& player, std::ostream& errors)
{
    const auto playerDynamic = dynamicOf(player);
    if (!playerDynamic)
        raise("%s is not an ELF program; --media bundles the libraries of a Linux player", { player });
    Collector collector(*playerDynamic, player);
    if (const auto missing = collector.addNeeds(*playerDynamic, player); !missing.empty())
        raise("the player needs %s, which this machine's loader cannot find", { joined(missing) });

    // The player opens its sound and rarer picture libraries by name when a menu first needs
    // them; no DT_NEEDED leads to them. The loader looks for them as for the player's own
    // libraries, through its run path, so they go into lib/ with everything they need.
    for (const std::string_view soname : platform::LazyLibraries) {
        ElfDynamic opened = *playerDynamic;
        opened.needed = { std::string(soname) };
        if (const auto missing = collector.addNeeds(opened, player); !missing.empty())
            errors << "autorun-pack: warning: left out " << soname << ", which the player opens for music or pictures: this machine lacks "
                   << joined(missing) << '\n';
    }

    MediaBundle bundle;
    bundle.loader = playerDynamic->interpreter;
    bundle.pluginFolder = qtPluginFolder(collector.libraries());
    if (bundle.pluginFolder.empty())
        errors << "autorun-pack: warning: no Qt plugin folder found; the medium will need Qt's plugins on the playing machine\n";

    std::error_code error;
    for (const PluginKind& kind : PluginKinds) {
        const std::filesystem::path folder = std::filesystem::path(bundle.pluginFolder) / kind.folder;
        if (bundle.pluginFolder.empty() || !std::filesystem::is_directory(folder, error))
            continue;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_regular_file() && isWanted(kind, entry.path().filename().string()))
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const std::filesystem::path& file : files) {
            const auto dynamic = dynamicOf(file.string());
            if (!dynamic)
                continue;
            if (const auto missing = collector.addNeeds(*dynamic, file.string()); !missing.empty()) {
                errors << "autorun-pack: warning: left out the Qt plugin " << std::string(kind.folder) << '/'
                       << file.filename().string() << ": this machine lacks " << joined(missing) << '\n';
                continue;
            }
            bundle.plugins.push_back({ file.string(), "plugins/" + std::string(kind.folder) + "/" + file.filename().string(), *dynamic, {} });
        }
    }
    bundle.libraries = std::move(collector.libraries());
    for (const BundledFile& library : bundle.libraries) {
        const std::string soname = std::filesystem::path(library.target).filename().string();
        if (const StandIn* row = standInRow(soname); row && !isStandIn(library.source))
            errors << "autorun-pack: warning: the medium carries " << library.source << ", not the stand-in that the build puts in "
                   << "stand-in/ beside autorun-pack: " << row->why << '\n';
    }
    return bundle;
}

}

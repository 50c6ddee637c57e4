#include "Commands.h"

#include "ExternalProgram.h"
#include "MediaBundle.h"
#include "MediaDisplayPlugins.h"
#include "MediaFiles.h"
#include "MediaLauncher.h"
#include "MediaLicenses.h"
#include "MediaStandIns.h"
#include "PackedPlayer.h"

#include "core/Exception.h"
#include "InputFile.h"
#include "package/NativeFile.h"
#include "package/PackageFormat.h"
#include "platform/MetafileFonts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <sys/stat.h>

namespace autorun::pack {

namespace {

namespace fs = std::filesystem;

// The soundfonts the player looks for, in its order.
constexpr std::array SoundFonts {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

// The bundle keeps one flat lib/ folder, so a library that names its own search path gets
// one that leads there; everything else finds it through the player's DT_RPATH, which the
// loader applies to every library and plugin that has no DT_RUNPATH of its own.
std::string bundleRunPath(const BundledFile& file)
{
    // A plugin at plugins/KIND/NAME lies two folders below the bundle and must climb both to reach
    // lib/; a library already lies in lib/.
    return file.target.starts_with("plugins/") ? "$ORIGIN/../../lib" : "$ORIGIN";
}

bool isLoader(const BundledFile& file)
{
    return fs::path(file.target).filename().string().starts_with("ld-linux");
}

// The bundle's loader, relative to the bundle: the file of the player's own loader's name.
std::string bundledLoader(const MediaBundle& bundle)
{
    const std::string name = fs::path(bundle.loader).filename().string();
    const bool bundled = std::any_of(bundle.libraries.begin(), bundle.libraries.end(), [&](const BundledFile& file) { return file.target == "lib/" + name; });
    if (name.empty() || !bundled)
        raise("the player's dynamic loader %s is not among the libraries it needs; --media bundles a player built against the C library", { bundle.loader });
    return "lib/" + name;
}

struct LaidOutFile {
    std::string name; // inside the bundle
    uint64_t bytes { 0 };
};

struct LayoutTotals {
    uint64_t bytes { 0 };
    size_t files { 0 };
    std::vector<LaidOutFile> largest; // the largest files, largest first
};

constexpr size_t LargestShown = 5;

class BundleWriter {
public:
    BundleWriter(const std::string& staging, const std::string& work)
        : m_staging(staging)
        , m_work(work)
    {
    }

    void writePlayer(const std::string& player, const std::vector<MenuEntry>& menus)
    {
        const std::string plain = (fs::path(m_work) / "autorun-player").string();
        writeMediaFile(plain, withoutPackage(readInputFile(player)), FileKind::Program);
        // A build with debug information is twice the size; the medium has no use for it.
        if (hasExternalProgram("strip"))
            runExternalProgram("strip", { "--strip-debug", plain });
        // Patched before the package is appended: patchelf may grow the file at its end.
        runExternalProgram("patchelf", { "--force-rpath", "--set-rpath", "$ORIGIN/lib", "--no-default-lib", plain });
        std::string bytes = readNativeFile(plain);
        bytes += menuPackageOf(menus);
        add("autorun-player", writeMediaFile(target("autorun-player"), bytes, FileKind::Program));
    }

    void writeObject(const BundledFile& file)
    {
        fs::create_directories(fs::path(target(file.target)).parent_path());
        // The loader runs as a program of its own: the launcher starts the player through it.
        if (isLoader(file)) {
            add(file.target, copyMediaFile(file.source, target(file.target), FileKind::Program));
            return;
        }
        // Each library and plugin looks for its needs nowhere but in the bundle: neither in
        // the machine's loader cache nor in its /lib and /usr/lib, so a library that one opens
        // by name (a name service module, a sound plugin) and the bundle lacks fails to open
        // instead of bringing in the machine's, built against the machine's C library.
        const std::string patched = (fs::path(m_work) / fs::path(file.target).filename()).string();
        copyMediaFile(file.source, patched, FileKind::Data);
        std::vector<std::string> arguments { "--no-default-lib" };
        if (file.dynamic.rPath || file.dynamic.runPath)
            arguments.insert(arguments.end(), { "--set-rpath", bundleRunPath(file) });
        arguments.push_back(patched);
        runExternalProgram("patchelf", arguments);
        add(file.target, copyMediaFile(patched, target(file.target), FileKind::Data));
        fs::remove(patched);
    }

    // Makes no folders, so `name` must lie directly in the bundle.
    void writeText(const std::string& name, std::string_view text, FileKind kind)
    {
        add(name, writeMediaFile(target(name), text, kind));
    }

    void copy(const std::string& source, const std::string& name)
    {
        fs::create_directories(fs::path(target(name)).parent_path());
        add(name, copyMediaFile(source, target(name), FileKind::Data));
    }

    const LayoutTotals& totals() const { return m_totals; }

private:
    std::string target(const std::string& name) const { return (fs::path(m_staging) / name).string(); }
    void add(const std::string& name, uint64_t bytes)
    {
        m_totals.bytes += bytes;
        ++m_totals.files;
        auto& largest = m_totals.largest;
        // Finds the first smaller file, so equal sizes keep their order of arrival. Adding 5 to 9,
        // 7, 5, 3, 2 gives 9, 7, 5, 5, 3, 2, and the 2 is dropped again. A file smaller than all
        // five goes to the end and is removed at once.
        const auto place = std::find_if(largest.begin(), largest.end(), [&](const LaidOutFile& file) { return file.bytes < bytes; });
        largest.insert(place, { name, bytes });
        if (largest.size() > LargestShown)
            largest.pop_back();
    }

    std::string m_staging;
    std::string m_work;
    LayoutTotals m_totals;
};

std::string soundFontOnThisMachine()
{
    std::error_code error;
    for (const char* path : SoundFonts) {
        // The link is resolved, so the result names the real file.
        if (fs::exists(path, error))
            return fs::canonical(path, error).string();
    }
    raise("--with-soundfont: this machine has no General MIDI soundfont (%s); install timgm6mb-soundfont or fluid-soundfont-gm", { SoundFonts[0] });
}

// Puts the new bundle in place of the old one, so that a failed run leaves the old medium
// as it was and a successful one leaves nothing of the old bundle.
void replaceBundle(ScratchFolder& staging, const fs::path& bundle)
{
    std::error_code error;
    std::optional<ScratchFolder> old;
    // The link itself is examined, so even a dangling one counts as an old bundle and is moved
    // aside.
    if (fs::exists(fs::symlink_status(bundle, error))) {
        old.emplace(bundle.parent_path().string(), std::string(MediaBundleFolder) + ".old-");
        // Only the unused name is wanted. The old bundle may be a file or a link, which cannot be
        // renamed over a folder.
        fs::remove(old->path());
        if (::rename(bundle.c_str(), old->path().c_str()) != 0)
            raise("Cannot create file \"%s\". %s", { bundle.string(), systemReason(errno) });
    }
    if (::rename(staging.path().c_str(), bundle.c_str()) != 0) {
        // Saved because the rename that brings the old bundle back may change errno.
        const int reason = errno;
        if (old)
            (void)::rename(old->path().c_str(), bundle.c_str());
        raise("Cannot create file \"%s\". %s", { bundle.string(), systemReason(reason) });
    }
    // Reached only with the new bundle in place; the failures above raise before it.
    staging.keep();
}

// The font files libwmf draws WMF pictures with, sorted; none (with a warning) when this
// machine lacks them.
std::vector<fs::path> metafileFonts(std::ostream& errors)
{
    std::vector<fs::path> fonts;
    std::error_code error;
    // With the error code, a missing folder yields no entries instead of an exception, and so ends
    // in the warning below.
    for (const auto& entry : fs::directory_iterator(fs::path(platform::WmfSystemFontFolder), error)) {
        if (entry.path().extension() == platform::WmfFontFileExtension && entry.is_regular_file(error))
            fonts.push_back(entry.path());
    }
    // Folder order is unspecified; sorting makes the copying order repeatable.
    std::sort(fonts.begin(), fonts.end());
    if (fonts.empty()) {
        errors << "autorun-pack: warning: no fonts in " << platform::WmfSystemFontFolder
               << " (fonts-urw-base35); WMF pictures will draw only where the playing machine has them\n";
    }
    return fonts;
}

// Every file of this machine that the bundle carries, for its notices.
std::vector<PackagedFile> bundledFilesOf(const MediaBundle& bundle, const std::string& soundFont, const std::vector<fs::path>& fonts)
{
    std::vector<PackagedFile> files;
    for (const auto* list : { &bundle.libraries, &bundle.plugins }) {
        for (const BundledFile& file : *list) {
            const StandIn* row = isStandIn(file.source) ? standInRow(fs::path(file.target).filename().string()) : nullptr;
            if (row && row->notices == StandInNotices::Project)
                files.push_back({ file.target, file.source, std::string(StandInPackage) });
            else
                files.push_back({ file.target, row && !file.replaced.empty() ? file.replaced : file.source, {} });
        }
    }
    if (!soundFont.empty())
        files.push_back({ "soundfont/default-GM.sf2", soundFont, {} });
    for (const fs::path& font : fonts)
        files.push_back({ (fs::path(platform::WmfBundledFontFolder) / font.filename()).string(), font.string(), {} });
    return files;
}

}

void layOutMedia(const Options& options, std::ostream& out, std::ostream& errors)
{
    if (options.platform == Platform::Windows) {
        layOutWindowsMedia(options, out, errors);
        return;
    }
    if (!hasExternalProgram("patchelf"))
        raise("--media needs patchelf (the Debian package patchelf) to point the player at its bundled libraries");
    const std::string player = playerOf(options);
    const std::vector<MenuEntry> menus = menusOf(options);
    const MediaBundle bundle = collectMediaBundle(player, errors);
    warnAboutDisplayPlugins(bundle, errors);
    const std::string launcher = mediaLauncherScript(bundledLoader(bundle));
    const std::string soundFont = options.withSoundFont ? soundFontOnThisMachine() : std::string();

    const fs::path root = options.mediaFolder;
    std::error_code error;
    fs::create_directories(root, error);
    if (error)
        raise("Cannot create file \"%s\". %s", { root.string(), error.message() });

    ScratchFolder work(fs::temp_directory_path().string(), "autorun-pack-media-");
    ScratchFolder staging(root.string(), std::string(MediaBundleFolder) + ".new-");
    BundleWriter writer(staging.path(), work.path());
    writer.writePlayer(player, menus);
    for (const BundledFile& library : bundle.libraries)
        writer.writeObject(library);
    for (const BundledFile& plugin : bundle.plugins)
        writer.writeObject(plugin);
    writer.writeText("qt.conf", mediaQtConf(), FileKind::Data);
    writer.writeText("probe", mediaProbeScript(), FileKind::Program);
    if (!soundFont.empty())
        writer.copy(soundFont, "soundfont/default-GM.sf2");
    const std::vector<fs::path> fonts = metafileFonts(errors);
    for (const fs::path& font : fonts)
        writer.copy(font.string(), (fs::path(platform::WmfBundledFontFolder) / font.filename()).string());
    (void)::chmod(staging.path().c_str(), 0755); // mkdtemp made it private

    replaceBundle(staging, root / MediaBundleFolder);
    writeMediaLicenses(root.string(), LicensedPlatform::Linux, bundledFilesOf(bundle, soundFont, fonts), errors);
    writeMediaFile((root / "autorun").string(), launcher, FileKind::Program);
    writeMediaFile((root / "autorun.sh").string(), launcher, FileKind::Program);

    out << "autorun-pack: laid out " << root.string() << ": " << bundle.libraries.size() << " libraries, "
        << bundle.plugins.size() << " Qt plugins" << (soundFont.empty() ? "" : ", the soundfont") << "; "
        << megabytes(writer.totals().bytes) << " in " << MediaBundleFolder << '\n';
    out << "autorun-pack: the medium takes " << megabytes(writer.totals().bytes + 2 * launcher.size())
        << "; largest:";
    const char* separator = " ";
    for (const LaidOutFile& file : writer.totals().largest) {
        out << separator << MediaBundleFolder << '/' << file.name << ' ' << megabytes(file.bytes);
        separator = ", ";
    }
    out << '\n';
}

}

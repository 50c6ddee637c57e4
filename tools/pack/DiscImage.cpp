/*
 * Builds the disc image for --iso in stages that depend on their order. The medium's own files are
 * laid out in a temporary folder, then the files of the current folder are joined with them in a
 * manifest, then xorriso maps both folders onto the image's root. One list of left-out paths
 * filters the manifest and is also handed to xorriso, so that both describe the same set of files.
 * The image is written in a temporary folder next to its destination and renamed into place last.
 */
#include "Commands.h"

#include "AutorunInf.h"
#include "ExternalProgram.h"
#include "MediaFiles.h"
#include "ManifestSignature.h"
#include "MediaLauncher.h"
#include "PackedPlayer.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/MediumManifest.h"
#include "package/NativeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>

namespace autorun::pack {

namespace {

namespace fs = std::filesystem;

// What both of a disc's volume labels hold: ISO 9660's d-characters, which Linux shows, in
// at most 32, and Joliet's, which Windows shows, in at most 16.
constexpr size_t LongestLabel = 16;

// The ranges are spelled out, so the locale has no say, and lower case and every non-ASCII byte
// fail.
bool isLabelCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Returns the label unchanged or raises with one reason. A wrong character is reported before a
// wrong length: "My Disc" fails on "y".
std::string checkedLabel(const std::string& label)
{
    const auto wrong = std::find_if_not(label.begin(), label.end(), isLabelCharacter);
    if (label.empty() || wrong != label.end() || label.size() > LongestLabel) {
        std::string why = "it is empty";
        if (wrong != label.end()) {
            // The whole character, not one byte of its UTF-8 form.
            auto end = wrong + 1;
            // UTF-8 continuation bytes have the top bits 10. For the bytes C3 89, the search stops
            // at C3 and this loop takes in 89, so the message quotes a complete letter.
            while (end != label.end() && (static_cast<unsigned char>(*end) & 0xC0) == 0x80)
                ++end;
            why = "\"" + std::string(wrong, end) + "\" is none of them";
        } else if (!label.empty()) {
            why = "it has " + std::to_string(label.size()) + " characters";
        }
        raise("--label \"%s\": a disc's label is 1 to 16 of the capital letters A-Z, the digits 0-9 and \"_\" "
              "(ISO 9660 holds no others, and Joliet, which Windows shows, no more than 16); %s",
            { label, why });
    }
    return label;
}

// The caption of menu1 in the label's characters: letters in capitals, anything else "_".
std::string labelOfCaption(const std::vector<MenuEntry>& menus)
{
    const auto first = std::find_if(menus.begin(), menus.end(), [](const MenuEntry& menu) { return equalsIgnoreCaseAnsi(menu.name, "menu1"); });
    const std::string caption = labelOfMenu(first == menus.end() ? std::string_view() : std::string_view(first->text));
    std::string label;
    for (const char c : caption) {
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        const char kept = isLabelCharacter(upper) ? upper : '_';
        // An "_" is dropped at the start and after another "_", so runs shrink to one: "My  Game:
        // 2" becomes "MY_GAME_2".
        if (label.size() < LongestLabel && !(kept == '_' && (label.empty() || label.back() == '_')))
            label += kept;
    }
    // The cut at 16 characters, or punctuation at the caption's end, can leave an "_" last.
    while (!label.empty() && label.back() == '_')
        label.pop_back();
    // A caption without any Latin letter or digit leaves nothing, and a volume still needs a name.
    return label.empty() ? "AUTORUN" : label;
}

// Every date of the image: SOURCE_DATE_EPOCH as reproducible builds set it, else a fixed one.
std::string imageEpoch()
{
    const char* given = std::getenv("SOURCE_DATE_EPOCH");
    const std::string_view text = given ? given : "";
    // Anything but 1 to 12 digits falls through to the fixed date, as the text goes into a xorriso
    // argument.
    if (!text.empty() && text.size() <= 12 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::string(text);
    return "946684800"; // 2000-01-01 00:00:00 UTC
}

// Compares whole path components, so "/a/bc" is not inside "/a/b", while a folder counts as inside
// itself. The test is on the text alone: links are not resolved, and both paths must be absolute.
bool isInside(const fs::path& path, const fs::path& folder)
{
    const auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

}

void makeDiscImage(const Options& options, std::ostream& out, std::ostream& errors)
{
    if (!hasExternalProgram("xorriso"))
        raise("--iso needs xorriso (the Debian package xorriso) to write the image");
    const std::vector<MenuEntry> menus = menusOf(options);
    const std::string volume = options.label ? checkedLabel(*options.label) : labelOfCaption(menus);
    const fs::path source = fs::current_path();
    const fs::path image = fs::absolute(options.isoImage).lexically_normal();
    // A path ending in a slash has an empty file name and is refused here like an existing folder,
    // before any layout work.
    if (image.filename().empty() || fs::is_directory(image))
        raise("--iso \"%s\": give the image's file name", { options.isoImage });

    // The layout of --media in a folder of our own; the current folder's files join it in the image.
    ScratchFolder work(fs::temp_directory_path().string(), "autorun-pack-iso-");
    const fs::path staging = fs::path(work.path()) / "medium";
    Options layout = options;
    layout.mode = Mode::Media;
    layout.mediaFolder = staging.string();
    layout.platform = Platform::Linux;
    if (options.platform == Platform::Windows)
        layout.player.reset(); // --player names the Windows player
    // Collects what the layouts would print, so that `out` gets only the summary at the end.
    std::ostringstream report;
    layOutMedia(layout, report, errors);
    if (options.platform == Platform::Windows) {
        layout.platform = Platform::Windows;
        layout.player = options.player;
        std::ostringstream again; // the same warnings about the menus' names, once is enough
        layOutWindowsMedia(layout, report, again);
    }

    // In the image's own folder, because rename() cannot cross file systems.
    ScratchFolder beside(image.parent_path().string(), "." + image.filename().string() + ".");
    const fs::path written = fs::path(beside.path()) / "image.iso";
    // Of the current folder, what the layout replaces and what this run writes stays out.
    std::vector<fs::path> leftOut { source / MediaBundleFolder, source / MediumManifestName, source / MediumSignatureName,
        fs::path(beside.path()), image, fs::path(work.path()) };
    // Keeps only paths that lie under the current folder and exist. symlink_status does not follow
    // links, so a dangling link counts as existing.
    std::erase_if(leftOut, [&](const fs::path& path) {
        std::error_code error;
        return !isInside(path, source) || !fs::exists(fs::symlink_status(path, error));
    });

    // The manifest: the current folder's files, and the layout's over them.
    std::vector<std::pair<std::string, std::string>> files; // medium path, root it is read from
    for (const std::string& file : mediumFiles(source.string())) {
        const fs::path path = source / fs::path(std::u8string(file.begin(), file.end()));
        if (std::none_of(leftOut.begin(), leftOut.end(), [&](const fs::path& out) { return isInside(path, out); }))
            files.emplace_back(file, source.string());
    }
    for (const std::string& file : mediumFiles(staging.string())) {
        // A path found in both folders keeps one entry, read from the staging folder, to match the
        // later -map that puts the layout over the current folder.
        std::erase_if(files, [&](const auto& entry) { return entry.first == file; });
        files.emplace_back(file, staging.string());
    }
    std::vector<ManifestEntry> entries;
    uint64_t bytes = 0;
    for (const auto& [file, root] : files) {
        entries.push_back(digestOfFile(root, file));
        bytes += entries.back().size;
    }
    const std::string manifest = manifestText(entries);
    // Written after the staging folder was listed, so the manifest names neither itself nor its
    // signature, yet both reach the image through the staging folder.
    writeMediaFile((staging / MediumManifestName).string(), manifest, FileKind::Data);
    if (options.manifestKey)
        writeMediaFile((staging / MediumSignatureName).string(), signManifest(manifest, *options.manifestKey), FileKind::Data);

    if (!std::getenv("SOURCE_DATE_EPOCH"))
        ::setenv("SOURCE_DATE_EPOCH", imageEpoch().c_str(), 1); // xorriso's volume dates and UUID
    std::vector<std::string> arguments { "-no_rc", "-report_about", "SORRY", "-abort_on", "FAILURE", "-disk_pattern", "off",
        "-iso_rr_pattern", "off", "-outdev", written.string(), "-volid", volume, "-joliet", "on", "-rockridge", "on",
        "-compliance", "joliet_long_names" };
    if (!leftOut.empty()) {
        // xorriso carries out its commands in order, so the exclusions must come before the -map
        // commands. "--" ends the list of paths.
        arguments.push_back("-not_paths");
        for (const fs::path& path : leftOut)
            arguments.push_back(path.string());
        arguments.push_back("--");
    }
    // The order matters: the current folder first, the layout over it, then owner, group,
    // permissions and dates on the joined tree, and -commit last to write it. The fixed values
    // keep the builder's user, group and file times out of the image.
    for (const std::string& argument : std::initializer_list<std::string> { "-map", source.string(), "/", "-map", staging.string(), "/", "-chown_r", "0", "/", "--",
             "-chgrp_r", "0", "/", "--", "-chmod_r", "go-w", "/", "--", "-alter_date_r", "b", "=" + imageEpoch(), "/", "--", "-commit" })
        arguments.push_back(argument);
    runExternalProgram("xorriso", arguments);
    // Replaces an earlier image in one step; until here that one is untouched, so a failure in
    // xorriso leaves it as it was.
    if (::rename(written.c_str(), image.c_str()) != 0)
        raise("Cannot create file \"%s\". %s", { image.string(), systemReason(errno) });

    // Takes the error of file_size, which would otherwise throw after the image is already in
    // place.
    std::error_code error;
    out << "autorun-pack: wrote " << options.isoImage << ": volume " << volume << ", "
        << (options.platform == Platform::Windows ? "Linux and Windows" : "Linux") << ", " << entries.size()
        << " files, " << megabytes(bytes) << " (image " << megabytes(fs::file_size(image, error)) << ")"
        << (options.manifestKey ? "; the manifest is signed" : "") << '\n';
}

}

/*
 * Lays out a media folder for Windows: the packed player, an autorun.inf with the medium's label,
 * and the licenses. The menus are read and the player and autorun.inf are built in memory before
 * the folder is created, so a faulty menu leaves the folder untouched.
 */
#include "Commands.h"

#include "AutorunInf.h"
#include "InputFile.h"
#include "MediaFiles.h"
#include "MediaLicenses.h"
#include "PackedPlayer.h"
#include "WindowsProgram.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "package/PackageFormat.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace autorun::pack {

namespace {

namespace fs = std::filesystem;

// The label Explorer shows: --label, else the caption of the menu the player starts with.
std::string mediumLabel(const Options& options, const std::vector<MenuEntry>& menus)
{
    if (options.label)
        return *options.label;
    // Letter case does not count, so "MENU1" is found too. Without such a menu, labelOfMenu gets
    // an empty text.
    const auto first = std::find_if(menus.begin(), menus.end(),
        [](const MenuEntry& menu) { return equalsIgnoreCaseAnsi(menu.name, "menu1"); });
    return labelOfMenu(first == menus.end() ? std::string_view() : std::string_view(first->text));
}

}

void layOutWindowsMedia(const Options& options, std::ostream& out, std::ostream& errors)
{
    const std::string player = playerOf(options);
    const std::vector<MenuEntry> menus = menusOf(options);
    const std::string inf = autorunInfOf(mediumLabel(options, menus));
    const std::string packed = packedPlayerOf(options, readInputFile(player), menus, errors);

    const fs::path root = options.mediaFolder;
    std::error_code error;
    // A folder that already exists is no error, so a medium can be laid out again in the same
    // place.
    fs::create_directories(root, error);
    if (error)
        raise("Cannot create file \"%s\". %s", { root.string(), error.message() });
    // The player first: an autorun.inf must never name a program that is not there yet.
    const uint64_t bytes = writeMediaFile((root / WindowsPlayerName).string(), packed, FileKind::Program);
    writeMediaFile((root / "autorun.inf").string(), inf, FileKind::Data);
    // Licenses come last, once the player and autorun.inf are written.
    writeMediaLicenses(root.string(), LicensedPlatform::Windows, {}, errors);

    out << "autorun-pack: laid out " << root.string() << " for Windows: " << WindowsPlayerName << ' ' << megabytes(bytes)
        << ", autorun.inf, " << MediaLicenseFolder << "/\n";
}

}

/*
 * Turns the command line into the parts of a packed player: the path of the player to copy, the
 * menus read and converted, and the package bytes that hold them. The menus keep their
 * command-line order from menusOf through menuPackageOf.
 */
#include "PackedPlayer.h"

#include "core/CodePages.h"
#include "package/PackageCodePage.h"

#include "core/Exception.h"
#include "package/PackageFormat.h"

#include <filesystem>

namespace autorun::pack {

std::string playerOf(const Options& options)
{
    if (options.player)
        return *options.player;
    std::error_code error;
    // The link gives the packer's real location, so the player beside it is found whatever the
    // current folder or PATH.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        raise("cannot find the player beside autorun-pack (%s); give --player PLAYER", { error.message() });
    if (options.platform == Platform::Linux)
        return (self.parent_path() / "autorun-player").string();
    const std::filesystem::path windowsPlayer = self.parent_path() / "autorun.exe";
    if (!std::filesystem::exists(windowsPlayer, error))
        raise("--windows: there is no autorun.exe beside autorun-pack (%s); the build makes it where "
              "mingw-w64 is installed (scripts/setup), or give --player autorun.exe",
            { windowsPlayer.string() });
    return windowsPlayer.string();
}

std::vector<MenuEntry> menusOf(const Options& options)
{
    std::vector<MenuEntry> menus;
    for (const std::string& argument : options.menus)
        menus.push_back(readMenu(argument, options.conversion));
    return menus;
}

std::string menuPackageOf(const std::vector<MenuEntry>& menus)
{
    std::vector<PackageEntry> entries;
    entries.reserve(menus.size());
    for (const MenuEntry& menu : menus)
        entries.push_back(PackageEntry { menu.name, menu.text });
    // A Windows-1251 package stays as it always was: only another page is recorded.
    const std::string codePage = std::to_string(menuCodePage().number);
    // The entry goes after the menus, so their places in the package are the same with any code
    // page.
    if (menuCodePage().number != 1251)
        entries.push_back(PackageEntry { CodePageEntryName, codePage });
    return packageOf(entries);
}

}

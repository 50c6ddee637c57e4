#include "Commands.h"

#include "ContainerLayout.h"
#include "MenuSource.h"
#include "OutputFile.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "package/NativeFile.h"

#include <filesystem>
#include <ostream>

namespace autorun::pack {

namespace {

std::string defaultPlayer()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        raise("cannot find the player beside autorun-pack (%s); give --player PLAYER", { error.message() });
    return (self.parent_path() / "autorun-player").string();
}

void warnAboutNames(const std::vector<MenuEntry>& menus, std::ostream& errors)
{
    bool hasFirstMenu = false;
    for (size_t i = 0; i < menus.size(); ++i) {
        hasFirstMenu = hasFirstMenu || equalsIgnoreCaseAnsi(menus[i].name, "menu1");
        for (size_t j = 0; j < i; ++j) {
            if (equalsIgnoreCaseAnsi(menus[i].name, menus[j].name)) {
                errors << "autorun-pack: warning: the menu name \"" << cp1251ToUtf8(menus[i].name)
                       << "\" is given twice; the player only ever finds the first\n";
                break;
            }
        }
    }
    if (!hasFirstMenu)
        errors << "autorun-pack: warning: no menu is named menu1; the player starts with that one and "
                  "shows an empty window without it\n";
}

}

void packMenus(const Options& options, std::ostream& errors)
{
    const std::string player = options.player.value_or(defaultPlayer());
    if (isSameFile(player, options.output))
        raise("the output \"%s\" is the player itself; write the packaged copy to another file", { options.output });

    std::vector<MenuEntry> menus;
    for (const std::string& argument : options.menus)
        menus.push_back(readMenu(argument, options.conversion));
    const std::string playerBytes = readWholeFile(player);
    std::string output(withoutPackage(playerBytes));
    output += packageOf(menus);
    writeExecutableAtomically(options.output, output);
    warnAboutNames(menus, errors);
}

}

/*
 * Packs the menus into a copy of the player. The player and the menus are read and the whole
 * result is built in memory before the output is written, so a faulty menu leaves an existing
 * output untouched.
 */
#include "Commands.h"

#include "OutputFile.h"
#include "PackedPlayer.h"
#include "WindowsProgram.h"

#include "core/Exception.h"
#include "InputFile.h"
#include "package/NativeFile.h"
#include "package/PackageFormat.h"

namespace autorun::pack {

void packMenus(const Options& options, std::ostream& errors)
{
    const std::string player = playerOf(options);
    if (isSameFile(player, options.output))
        raise("the output \"%s\" is the player itself; write the packaged copy to another file", { options.output });

    const std::vector<MenuEntry> menus = menusOf(options);
    const std::string playerBytes = readInputFile(player);
    writeExecutableAtomically(options.output, packedPlayerOf(options, playerBytes, menus, errors));
}

}

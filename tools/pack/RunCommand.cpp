/*
 * Starts the player on the menus of the command line. playerArguments translates the packer's
 * options into the player's, and runMenus puts the program's path before them and replaces the
 * current process with the player.
 */
#include "Commands.h"

#include "MenuSource.h"
#include "PackedPlayer.h"

#include "core/Exception.h"
#include "package/NativeFile.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace autorun::pack {

std::vector<std::string> playerArguments(const Options& options)
{
    std::vector<std::string> arguments;
    for (const std::string& menu : options.menus) {
        const MenuArgument parts = splitMenuArgument(menu);
        arguments.push_back("--menu");
        // A bare FILE is passed on as NAME=FILE too, so the name is settled here.
        arguments.push_back(parts.name + "=" + parts.file);
    }
    if (options.watch)
        arguments.push_back("--watch");
    if (options.trace)
        arguments.push_back("--trace");
    if (options.codePage != 1251) {
        arguments.push_back("--codepage");
        arguments.push_back(std::to_string(options.codePage));
    }
    return arguments;
}

void runMenus(const Options& options)
{
    // AUTORUN_PLAYER names another player, as --player does; a test points it at a stand-in.
    const char* fromEnvironment = std::getenv("AUTORUN_PLAYER");
    const std::string player = fromEnvironment && *fromEnvironment ? std::string(fromEnvironment) : playerOf(options);
    std::vector<std::string> arguments = playerArguments(options);
    arguments.insert(arguments.begin(), player);
    // These pointers lead into the strings of `arguments`, which must stay unchanged until execv.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(player.c_str(), argv.data());
    // execv returns only on failure, so errno still holds its reason here.
    raise("cannot start the player \"%s\". %s", { player, systemReason(errno) });
}

}

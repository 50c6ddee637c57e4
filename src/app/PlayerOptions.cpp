#include "app/PlayerOptions.h"

#include "core/CodePages.h"
#include <algorithm>
#include "core/Cp1251.h"
#include "core/Exception.h"
#include "package/NativeFile.h"

#include <filesystem>
#include <algorithm>
#include <string_view>

namespace autorun {

namespace {

// "--name=value" or "--name value".
bool takeValue(const std::vector<std::string>& arguments, size_t& index, std::string_view name, std::string& value)
{
    const std::string& argument = arguments[index];
    // The '=' must stand right after the name, so "--menu-dir=disc" is not taken for "--menu": the
    // character there is '-'. An empty value, as in "--menu=", counts as given.
    if (argument.size() > name.size() && argument.starts_with(name) && argument[name.size()] == '=') {
        value = argument.substr(name.size() + 1);
        return true;
    }
    if (argument != name)
        return false;
    if (index + 1 >= arguments.size())
        raise("%s needs a value; see --help", { name });
    // Moving the caller's index on keeps the loop in parsePlayerOptions from reading the value
    // again as an argument of its own.
    value = arguments[++index];
    return true;
}

void setMenuDirectory(PlayerOptions& options, std::string directory)
{
    // Repeating a folder is allowed, so "disc/a.ini disc/b.ini" passes. The texts are compared,
    // not the places they lead to.
    if (!options.menuDirectory.empty() && options.menuDirectory != directory)
        raise("one menu folder at a time: \"%s\" and \"%s\"", { options.menuDirectory, directory });
    options.menuDirectory = std::move(directory);
}

}

bool isMenuFileName(std::string_view path)
{
    constexpr std::string_view extension = ".ini";
    // The path must be longer than the extension, so ".ini" alone is no menu file; the test also
    // keeps the subtraction from wrapping below zero.
    return path.size() > extension.size()
        && equalsIgnoreCaseAscii(path.substr(path.size() - extension.size()), extension);
}

PlayerOptions parsePlayerOptions(const std::vector<std::string>& arguments)
{
    PlayerOptions options;
    for (size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        std::string value;
        if (argument == "--help" || argument == "-h")
            options.help = true;
        else if (argument == "--watch")
            options.watch = true;
        else if (argument == "--trace")
            options.trace = true;
        else if (argument.starts_with("--trace=")) {
            options.trace = true;
            std::string_view patterns = std::string_view(argument).substr(std::string_view("--trace=").size());
            while (!patterns.empty()) {
                const size_t comma = std::min(patterns.find(','), patterns.size());
                if (comma > 0)
                    options.traceFilter.emplace_back(patterns.substr(0, comma));
                patterns.remove_prefix(std::min(comma + 1, patterns.size()));
            }
        }
        else if (takeValue(arguments, index, "--codepage", value)) {
            const auto numbers = ansiCodePageNumbers();
            const auto found = std::find_if(numbers.begin(), numbers.end(), [&](uint16_t n) { return value == std::to_string(n); });
            if (found == numbers.end())
                raise("--codepage takes one of 1251, 1250, 1252, 1253, 1254, 1257, 866, not \"%s\"", { value });
            options.codePage = *found;
        } else if (takeValue(arguments, index, "--menu-dir", value))
            setMenuDirectory(options, value);
        else if (takeValue(arguments, index, "--menu", value))
            options.menuArguments.push_back(value);
        else if (argument.starts_with("-") && argument != "-")
            raise("unknown option \"%s\"; see --help", { argument });
        else if (isMenuFileName(argument)) {
            // A menu file stands for its whole folder, started at menu1 as a packed player is.
            const std::string folder = nativePathOf(filesystemPath(argument).parent_path());
            setMenuDirectory(options, folder.empty() ? "." : folder);
        } else {
            std::error_code error;
            if (!std::filesystem::is_directory(filesystemPath(argument), error))
                raise("\"%s\" is neither a menu file (NAME.ini) nor a folder of menus; see --help", { argument });
            setMenuDirectory(options, argument);
        }
    }
    return options;
}

std::string playerUsage()
{
    return "Usage: autorun-player [OPTION]... [DIR | DIR/NAME.ini]\n"
           "Plays the menus packed onto the player. A player without menus previews menu files:\n"
           "\n"
           "  --menu-dir DIR     play the menus of the folder DIR as the packed player would:\n"
           "                     every NAME.ini in it is menu NAME, UTF-8 files are converted as\n"
           "                     autorun-pack converts them, DIR is the program folder, and the\n"
           "                     player starts at menu1\n"
           "  DIR/NAME.ini       the same as --menu-dir DIR (still starting at menu1)\n"
           "  DIR                the same as --menu-dir DIR\n"
           "  --codepage N       the menus are for machines of the ANSI code page N (1250, 1252,\n"
           "                     1253, 1254, 1257, 866), as autorun-pack --codepage N packs them\n"
           "  --menu NAME=FILE   play FILE as menu NAME (repeatable; FILE alone names the menu after\n"
           "                     the file); the current directory stays the program folder\n"
           "  --watch            start the menus again at menu1 whenever a menu file, a file the\n"
           "                     folder held at the last start or a file the menus name (in any\n"
           "                     folder below) changes; what the menus' scripts write and a\n"
           "                     trace written into the folder do not count; with autorun-pack\n"
           "                     beside the player, its checks run at every start\n"
           "  --trace            write every script line before and after the expansion, with its\n"
           "                     menu, section and runN, and what each if came out, to the\n"
           "                     standard error; lines seen before are left out with a count\n"
           "  --trace=PATTERN,...  the same for the objects, sections or menus whose names match\n"
           "                     (* any characters, ? one; letter case ignored), as --trace=btn_*\n"
           "  -h, --help         show this help and exit\n"
           "\n"
           "In a preview, and with --trace, the error boxes keep their text and the standard error\n"
           "names the menu, section and line that each error came from.\n";
}

}

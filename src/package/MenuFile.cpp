#include "package/MenuFile.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/MenuLanguage.h"
#include "core/Utf8Text.h"
#include "package/NativeFile.h"
#include "package/PackageFormat.h"

#include <cerrno>

namespace autorun {

namespace {

// A name from the command line, as menu text: converted like a menu file's text.
std::string entryNameOf(std::string_view name, std::string_view argument)
{
    if (name.empty())
        raise("menu \"%s\": the menu name is empty", { argument });
    std::string converted(name);
    if (isValidUtf8(name)) {
        auto ansi = utf8ToCp1251(name);
        if (!ansi)
            raise("menu name \"%s\" holds a character that Windows-1251 cannot hold", { name });
        converted = std::move(*ansi);
    }
    if (converted.size() > PackageNameCapacity)
        raise("menu name \"%s\" is longer than 128 characters", { name });
    return converted;
}

// "menu1.de.ini" is the German variant of menu1 (core/MenuLanguage.h).
std::string stemOf(const std::string& file)
{
    return menuNameOfStem(nativePathOf(filesystemPath(file).stem()));
}

MenuFile readNamedMenu(const std::string& name, const std::string& file, MenuConversion conversion,
    std::string_view argument, MenuFileReader read)
{
    MenuFile menu;
    menu.name = entryNameOf(name, argument);
    // A device never ends and a FIFO waits for a writer that may never come: whatever reads
    // the menu, both are refused before it is opened.
    const PathKind kind = pathKind(file);
    if (kind == PathKind::Folder)
        raiseCannotOpen(file, systemReason(EISDIR));
    if (kind == PathKind::Other)
        raiseCannotOpen(file, "It is not a regular file (a device, FIFO or socket)");
    const std::string bytes = read ? read(file) : readNativeFile(file);
    menu.text = conversion == MenuConversion::Raw ? bytes : menuTextOf(bytes, file);
    return menu;
}

}

MenuArgument splitMenuArgument(std::string_view argument)
{
    // The first "=" divides, so "a=b=c" is menu "a" from file "b=c".
    const size_t equals = argument.find('=');
    MenuArgument parts;
    parts.file = std::string(equals == std::string_view::npos ? argument : argument.substr(equals + 1));
    parts.name = equals == std::string_view::npos ? stemOf(parts.file) : std::string(argument.substr(0, equals));
    return parts;
}

MenuFile readMenuFile(std::string_view argument, MenuConversion conversion, MenuFileReader read)
{
    const MenuArgument parts = splitMenuArgument(argument);
    if (parts.file.empty())
        raise("menu \"%s\": no file given", { argument });
    return readNamedMenu(parts.name, parts.file, conversion, argument, read);
}

MenuFile readMenuFileNamedAfterIt(const std::string& file, MenuConversion conversion, MenuFileReader read)
{
    // Skips splitMenuArgument, so a "=" in the path stays part of the path.
    return readNamedMenu(stemOf(file), file, conversion, file, read);
}

}

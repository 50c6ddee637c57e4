/*
 * Reads one menu argument through the package library and returns its name, converted text and
 * file path as one entry.
 */
#include "MenuSource.h"

#include "InputFile.h"
#include "package/MenuFile.h"

namespace autorun::pack {

MenuEntry readMenu(std::string_view argument, Conversion conversion)
{
    MenuFile menu = readMenuFile(argument,
        conversion == Conversion::Raw ? MenuConversion::Raw : MenuConversion::Utf8ToWindows1251, readInputFile);
    return MenuEntry { std::move(menu.name), std::move(menu.text), splitMenuArgument(argument).file };
}

}

#include "app/PreviewMenus.h"

#include "app/PlayerOptions.h"
#include "core/Cp1251.h"
#include "core/Exception.h"
#include "core/MenuFiles.h"
#include "package/NativeFile.h"

#include <algorithm>
#include <filesystem>

namespace autorun {

namespace {

// The folder's menu files, sorted by name so that the order does not depend on the file system.
std::vector<std::string> menuFilesOf(const std::string& folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(filesystemPath(folder), error))
        raise("%s: no such folder", { folder });
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(filesystemPath(folder), error)) {
        std::error_code typeError;
        // An entry whose type cannot be read counts as no regular file and is passed over without
        // an error.
        if (entry.is_regular_file(typeError) && isMenuFileName(nativePathOf(entry.path())))
            files.push_back(nativePathOf(entry.path()));
    }
    if (error)
        raise("%s: the folder cannot be read: %s", { folder, error.message() });
    std::sort(files.begin(), files.end());
    return files;
}

// A NAME.ini of the folder, read no further than any menu goes.
std::string readBoundedMenu(const std::string& file)
{
    BoundedFile read = readNativeFileBounded(file, mostPreviewMenuBytes, file);
    if (read.tooLarge)
        raiseCannotOpen(file, "It holds more than any menu");
    return std::move(read.bytes);
}

// Why a file of the folder named NAME.ini is no menu, or nothing when it may be one.
std::string notAMenu(const std::string& file)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(filesystemPath(file), error);
    if (!error && size > mostPreviewMenuBytes)
        return "it holds " + std::to_string(size >> 20) + " MiB, more than any menu";
    return {};
}

}

const MenuFile* PreviewMenus::find(std::string_view name) const
{
    for (const MenuFile& menu : menus) {
        if (equalsIgnoreCaseAnsi(menu.name, name))
            return &menu;
    }
    return nullptr;
}

PreviewMenus readPreviewMenus(const PlayerOptions& options)
{
    PreviewMenus result;
    for (const std::string& argument : options.menuArguments) {
        result.menus.push_back(readMenuFile(argument, MenuConversion::Utf8ToWindows1251));
        const size_t equals = argument.find('=');
        result.files.push_back(equals == std::string::npos ? argument : argument.substr(equals + 1));
    }
    if (!options.menuDirectory.empty()) {
        for (const std::string& file : menuFilesOf(options.menuDirectory)) {
            if (const std::string why = notAMenu(file); !why.empty()) {
                result.leftOut.push_back(file + ": " + why + ", so it is no menu: left out");
                continue;
            }
            MenuFile menu = readMenuFileNamedAfterIt(file, MenuConversion::Utf8ToWindows1251, readBoundedMenu);
            // A zero byte ends a menu where it stands: one near the start is binary data.
            if (menu.text.substr(0, 4096).find('\0') != std::string::npos) {
                result.leftOut.push_back(file + ": it holds binary data (or UTF-16 text), so it is no menu: left out");
                continue;
            }
            result.menus.push_back(std::move(menu));
            result.files.push_back(file);
        }
    }
    if (!result.find("menu1")) {
        if (!options.menuDirectory.empty())
            raise("%s: no menu1.ini in the folder: the player starts at the menu named menu1", { options.menuDirectory });
        raise("no menu named menu1 among the --menu arguments: the player starts at menu1");
    }
    return result;
}

}

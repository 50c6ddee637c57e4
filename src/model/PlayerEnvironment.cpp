#include "model/PlayerEnvironment.h"

#include "core/Exception.h"
#include "package/ExtractPackage.h"
#include "package/ScratchFolder.h"
#include "package/TStreamDirector.h"
#include "package/UnpackMenu.h"

#include <optional>

namespace autorun {

std::string applicationTitleOf(std::string_view executablePath)
{
    const size_t slash = executablePath.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    return std::string(name.substr(0, name.find('.')));
}

void unpackThrough(PlayerEnvironment& environment, std::shared_ptr<ScratchFolder> folder)
{
    environment.scratchFile = folder->filePath();
    environment.unpackMenu = [executable = environment.executablePath, folder](
                                 TStreamDirector& container, std::string_view menuName) {
        folder->raiseIfNotMade();
        UnpackMenu(container, menuName, executable, folder->filePath());
    };
    // The package does not change while the player runs: its names are read once, at the
    // first question, and an unreadable package holds none (its unpack reports it).
    auto names = std::make_shared<std::optional<TStreamDirector>>();
    environment.hasMenu = [executable = environment.executablePath, names](std::string_view menuName) {
        if (!*names) {
            names->emplace();
            try {
                std::string package;
                if (ExtractPackage(executable, package))
                    (*names)->LoadFromStream(package);
            } catch (const Exception&) {
            }
        }
        return (*names)->IndexOfEntry(menuName) >= 0;
    };
    environment.scratchFolder = std::move(folder);
}

}

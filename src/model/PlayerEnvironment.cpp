/*
 * Titles the error box after the executable and ties the unpacking of menus to one scratch folder.
 */
#include "model/PlayerEnvironment.h"

#include "package/ScratchFolder.h"
#include "package/TStreamDirector.h"
#include "package/UnpackMenu.h"

namespace autorun {

std::string applicationTitleOf(std::string_view executablePath)
{
    const size_t slash = executablePath.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    // Without a dot the whole name stays; "/opt/disc.v2.run" gives "disc".
    return std::string(name.substr(0, name.find('.')));
}

void unpackThrough(PlayerEnvironment& environment, std::shared_ptr<ScratchFolder> folder)
{
    environment.scratchFile = folder->filePath();
    // The callback keeps its own copy of executablePath, so the path must be set before this call.
    environment.unpackMenu = [executable = environment.executablePath, folder](
                                 TStreamDirector& container, std::string_view menuName) {
        folder->raiseIfNotMade();
        UnpackMenu(container, menuName, executable, folder->filePath());
    };
    environment.scratchFolder = std::move(folder);
}

}

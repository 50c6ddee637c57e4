#include "model/PlayerEnvironment.h"

#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "package/ScratchFile.h"
#include "package/ScratchFolder.h"
#include "package/TStreamDirector.h"
#include "package/UnpackMenu.h"

namespace autorun {

std::string applicationTitleOf(std::string_view executablePath)
{
    const size_t slash = executablePath.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    return std::string(name.substr(0, name.find('.')));
}

void writeScratchFile(const PlayerEnvironment& environment, std::string_view bytes)
{
    if (environment.scratchFolder)
        environment.scratchFolder->writeFile(bytes);
    else
        writePrivateFile(environment.scratchFile, bytes);
}

bool holdsScratchFile(const PlayerEnvironment& environment)
{
    return environment.scratchFolder ? environment.scratchFolder->holdsFile() : isExistingFile(environment.scratchFile);
}

std::string readScratchFile(const PlayerEnvironment& environment)
{
    if (environment.scratchFolder)
        return environment.scratchFolder->readFile();
    return readWholeFile(environment.scratchFile, NoLimit, fromNativePath(environment.scratchFile)).bytes;
}

void removeScratch(const PlayerEnvironment& environment)
{
    if (environment.scratchFolder)
        environment.scratchFolder->remove();
    else
        removeFile(environment.scratchFile);
}

void unpackThrough(PlayerEnvironment& environment, std::shared_ptr<ScratchFolder> folder)
{
    environment.scratchFile = folder->filePath();
    environment.unpackMenu = [executable = environment.executablePath, folder](
                                 TStreamDirector& container, std::string_view menuName) {
        folder->raiseIfNotMade();
        UnpackMenu(container, menuName, executable, *folder);
    };
    environment.scratchFolder = std::move(folder);
}

}

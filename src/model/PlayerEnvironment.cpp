/*
 * Handles the scratch file that receives a menu's unpacked text, and wires the environment's
 * unpacking to one executable and one folder. The scratch helpers go through the folder when there
 * is one and by path otherwise, so callers need not know which applies.
 */
#include "model/PlayerEnvironment.h"

#include "core/Exception.h"
#include "core/MenuFiles.h"
#include "core/NativePath.h"
#include "package/ExtractPackage.h"
#include "package/ScratchFile.h"
#include "package/ScratchFolder.h"
#include "package/TStreamDirector.h"
#include "package/UnpackMenu.h"

#include <optional>

namespace autorun {

std::string applicationTitleOf(std::string_view executablePath)
{
    const size_t slash = executablePath.find_last_of('/');
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    // "/opt/My.Player.exe" gives "My". A name without a dot is kept whole, and one that starts
    // with a dot gives an empty title.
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
    return readNativeFileBounded(environment.scratchFile, NoLimit, fromNativePath(environment.scratchFile)).bytes;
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
    // The path and the folder are captured by copy: a later change of executablePath does not
    // reach this function, and the folder object lives at least as long as it does.
    environment.unpackMenu = [executable = environment.executablePath, folder](
                                 TStreamDirector& container, std::string_view menuName) {
        folder->raiseIfNotMade();
        UnpackMenu(container, menuName, executable, *folder);
    };
    // The package does not change while the player runs: its names are read once, at the
    // first question, and an unreadable package holds none (its unpack reports it).
    auto names = std::make_shared<std::optional<TStreamDirector>>();
    // The names sit behind a shared pointer, so copies of this function share one reading.
    environment.hasMenu = [executable = environment.executablePath, names](std::string_view menuName) {
        if (!*names) {
            // Filled before the package is read, so that a failed reading is not tried again at
            // every question.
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
    // Moved last, because the steps above still use the folder.
    environment.scratchFolder = std::move(folder);
}

}

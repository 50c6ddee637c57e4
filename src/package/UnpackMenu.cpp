/*
 * Puts one scratch file to two uses: first it carries the whole package to the director, then it
 * holds the single menu entry left for the caller. Both overloads take the same steps and differ
 * only in how they reach the file.
 */
#include "package/UnpackMenu.h"

#include "package/ExtractPackage.h"
#include "package/ScratchFile.h"
#include "package/ScratchFolder.h"
#include "package/TStreamDirector.h"

namespace autorun {

void UnpackMenu(TStreamDirector& sd, std::string_view menuName, const std::string& executablePath,
    const std::string& scratchFile)
{
    std::string package;
    ExtractPackage(executablePath, package); // without a package the scratch file is written empty

    writePrivateFile(scratchFile, package);
    sd.LoadFromFile(scratchFile);

    TStreamEntry entry;
    sd.GetEntry(static_cast<uint32_t>(sd.IndexOfEntry(menuName)), entry);
    // A null Stream becomes empty text, which still has to be written, or the package would stay
    // in the file.
    writePrivateFile(scratchFile, entry.Stream ? std::string_view(*entry.Stream) : std::string_view());
}

void UnpackMenu(TStreamDirector& sd, std::string_view menuName, const std::string& executablePath,
    const ScratchFolder& scratch)
{
    std::string package;
    ExtractPackage(executablePath, package);

    scratch.writeFile(package);
    sd.LoadFromStream(scratch.readFile());

    TStreamEntry entry;
    sd.GetEntry(static_cast<uint32_t>(sd.IndexOfEntry(menuName)), entry);
    scratch.writeFile(entry.Stream ? std::string_view(*entry.Stream) : std::string_view());
}

}

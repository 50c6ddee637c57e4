#include "Commands.h"

#include "ContainerLayout.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "package/ExtractPackage.h"
#include "package/NativeFile.h"
#include "package/TStreamDirector.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>

namespace autorun::pack {

namespace {

void loadPackage(const std::string& file, TStreamDirector& sd)
{
    std::string package;
    if (!ExtractPackage(file, package))
        raise("%s: no menu package found", { file });
    if (!containerLength(package))
        raise("%s: the menu package is damaged (its entries run past its end)", { file });
    sd.LoadFromStream(package);
}

// Why an entry name cannot become a file name inside the folder, or nothing when it can.
const char* unsafeNameReason(std::string_view name)
{
    if (name.empty())
        return "it is empty";
    if (name == "." || name == "..")
        return "it is a folder reference";
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return "it holds \"/\", \"\\\" or a NUL byte";
    return nullptr;
}

}

void listMenus(const Options& options, std::ostream& out)
{
    TStreamDirector sd;
    loadPackage(options.packagedFile, sd);
    for (int i = 0; i < sd.Count(); ++i) {
        TStreamEntry entry;
        sd.GetEntry(static_cast<uint32_t>(i), entry);
        out << i << '\t' << cp1251ToUtf8(entry.Name) << '\t' << (entry.Stream ? entry.Stream->size() : 0) << '\n';
    }
}

void extractMenus(const Options& options, std::ostream& errors)
{
    TStreamDirector sd;
    loadPackage(options.packagedFile, sd);
    for (int i = 0; i < sd.Count(); ++i) {
        TStreamEntry entry;
        sd.GetEntry(static_cast<uint32_t>(i), entry);
        if (const char* reason = unsafeNameReason(entry.Name)) {
            raise("%s: entry %s has the name \"%s\", which cannot be a file name (%s); nothing was extracted",
                { options.packagedFile, std::to_string(i), cp1251ToUtf8(entry.Name), reason });
        }
    }

    const std::filesystem::path folder = filesystemPath(options.extractFolder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        raise("Cannot create file \"%s\". %s", { options.extractFolder, error.message() });

    for (int i = 0; i < sd.Count(); ++i) {
        TStreamEntry entry;
        sd.GetEntry(static_cast<uint32_t>(i), entry);
        if (sd.IndexOfEntry(entry.Name) != i) {
            errors << "autorun-pack: warning: entry " << i << " \"" << cp1251ToUtf8(entry.Name)
                   << "\" repeats the name of an earlier entry (the player never finds it); not extracted\n";
            continue;
        }
        const std::string fileName = cp1251ToUtf8(entry.Name) + ".ini";
        const std::filesystem::path target = folder / filesystemPath(fileName);
        std::ofstream file(target, std::ios::binary | std::ios::trunc);
        if (entry.Stream)
            file.write(entry.Stream->data(), static_cast<std::streamsize>(entry.Stream->size()));
        file.close();
        if (!file)
            raise("Cannot create file \"%s\". %s", { target.string(), systemReason(errno ? errno : EIO) });
    }
}

}

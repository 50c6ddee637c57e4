#include "Commands.h"

#include "MediaFiles.h"

#include "core/Cp1251.h"
#include "core/CodePages.h"
#include "core/Exception.h"
#include "core/MenuLanguage.h"
#include "package/ExtractPackage.h"
#include "package/NativeFile.h"
#include "package/PackageCodePage.h"
#include "package/PackageFormat.h"
#include "package/TStreamDirector.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>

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
    setMenuCodePage(*ansiCodePage(codePageOf(sd))); // the names are in the package's page
}

// Why an entry name cannot become a file name inside the folder, or nothing when it can.
const char* unsafeNameReason(std::string_view name)
{
    if (name.empty())
        return "it is empty";
    if (name == "." || name == "..")
        return "it is a folder reference";
    // The length is given because the set itself contains a NUL, at which a plain C string would
    // end.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
        return "it holds \"/\", \"\\\" or a NUL byte";
    return nullptr;
}

// A name as one field of a --list line: a line break or tab in a name must not start a line
// or a field of its own, so control bytes and the backslash are written as escapes.
struct NameEscape {
    char byte;
    std::string_view text;
};

// The backslash is escaped too, so a name with a real line break and one with the characters "\n"
// are listed differently.
constexpr NameEscape NameEscapes[] = { { '\\', "\\\\" }, { '\n', "\\n" }, { '\t', "\\t" }, { '\r', "\\r" } };

std::string listedName(std::string_view name)
{
    std::string text;
    for (const char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // bytes.
        const auto byte = static_cast<unsigned char>(c);
        const auto* escape = std::find_if(std::begin(NameEscapes), std::end(NameEscapes), [c](const NameEscape& e) { return e.byte == c; });
        if (escape != std::end(NameEscapes)) {
            text += escape->text;
        } else if (byte < 0x20 || byte == 0x7F) {
            // Room for four characters and the NUL: byte 0x1F becomes "\x1F".
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            text += hex;
        } else {
            text += c;
        }
    }
    return text;
}

// A variant goes back to the file name it was packed from ("menu1@de" to "menu1.de.ini"),
// where that name packs as the same variant again.
std::string variantFileStem(const std::string& name)
{
    const std::optional<MenuVariant> variant = menuVariantOf(name);
    if (!variant)
        return name;
    const std::string stem = variant->base + "." + variant->language;
    return menuNameOfStem(stem) == name ? stem : name;
}

}

void listMenus(const Options& options, std::ostream& out)
{
    TStreamDirector sd;
    loadPackage(options.packagedFile, sd);
    for (int i = 0; i < sd.Count(); ++i) {
        TStreamEntry entry;
        sd.GetEntry(static_cast<uint32_t>(i), entry);
        out << i << '\t' << listedName(cp1251ToUtf8(entry.Name)) << '\t' << (entry.Stream ? entry.Stream->size() : 0);
        // A fourth field only for the code page's record and a language variant, so the lines
        // of other menus stay as they were.
        if (entry.Name == CodePageEntryName)
            out << "\tthe menus' code page";
        else if (const std::optional<MenuVariant> variant = menuVariantOf(entry.Name))
            out << "\tthe " << variant->language << " variant of " << listedName(cp1251ToUtf8(variant->base));
        out << '\n';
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

    // The player finds the first entry of a name, its letter case ignored (IndexOfEntry); the
    // names seen so far are kept upper-cased, as asking IndexOfEntry for each entry would
    // walk all entries before it, and a package of 100,000 entries took a minute.
    std::unordered_set<std::string> seen;
    for (int i = 0; i < sd.Count(); ++i) {
        TStreamEntry entry;
        sd.GetEntry(static_cast<uint32_t>(i), entry);
        if (entry.Name == CodePageEntryName)
            continue; // --codepage packs it again
        if (!seen.insert(upperAnsi(entry.Name)).second) {
            errors << "autorun-pack: warning: entry " << i << " \"" << cp1251ToUtf8(entry.Name)
                   << "\" repeats the name of an earlier entry (the player never finds it); not extracted\n";
            continue;
        }
        const std::string fileName = cp1251ToUtf8(variantFileStem(entry.Name)) + ".ini";
        const std::filesystem::path target = folder / filesystemPath(fileName);
        // Written beside and renamed, so a link planted at the name is replaced, not followed.
        writeMediaFile(target.string(), entry.Stream ? std::string_view(*entry.Stream) : std::string_view(), FileKind::Data);
    }
}

}

/*
 * Reads the code page number from a package's own entry and makes that page the process's menu
 * code page. The lookup yields either 1251 or a number that ansiCodePage has accepted, and the
 * adopting step relies on this when it dereferences the page.
 */
#include "package/PackageCodePage.h"

#include "core/CodePages.h"
#include "core/Exception.h"
#include "package/ExtractPackage.h"
#include "package/TStreamDirector.h"

#include <charconv>

namespace autorun {

int codePageOf(const TStreamDirector& container)
{
    TStreamEntry entry;
    container.GetEntry(static_cast<uint32_t>(container.IndexOfEntry(CodePageEntryName)), entry);
    if (!entry.Stream)
        return 1251;
    int number = 0;
    const std::string& text = *entry.Stream;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole entry must be the number: "1252" can pass, while "1252 " or "+1252" falls back to
    // 1251.
    if (error != std::errc() || end != text.data() + text.size() || !ansiCodePage(number))
        return 1251;
    return number;
}

void adoptPackageCodePage(const std::string& executablePath)
{
    try {
        std::string package;
        if (!ExtractPackage(executablePath, package))
            return;
        TStreamDirector container;
        container.LoadFromStream(package);
        setMenuCodePage(*ansiCodePage(codePageOf(container)));
    } catch (const Exception&) {
        // The start-up's own unpack reports an unreadable package.
    }
}

}

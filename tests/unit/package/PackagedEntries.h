#pragma once

#include "package/ExtractPackage.h"
#include "package/TStreamDirector.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace autorun::test {

struct PackagedEntry {
    std::string name;
    std::string data;
    bool operator==(const PackagedEntry&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const PackagedEntry& entry)
{
    return out << '{' << entry.name << ": " << entry.data << '}';
}

// What the player reads from a packaged file: the package found through its trailer, then
// the container's entries in order. Nothing when the file has no package.
inline std::vector<PackagedEntry> packagedEntries(const std::string& path)
{
    std::string package;
    if (!ExtractPackage(path, package))
        return {};
    TStreamDirector sd;
    sd.LoadFromStream(package);
    std::vector<PackagedEntry> entries;
    for (int i = 0; i < sd.Count(); ++i) {
        TStreamEntry entry;
        sd.GetEntry(static_cast<uint32_t>(i), entry);
        entries.push_back({ entry.Name, entry.Stream ? *entry.Stream : "<no data>" });
    }
    return entries;
}

}

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace autorun {

// One entry as handed out: its name as stored and its data, which stays owned by the
// container and valid until the next load. A null Stream means the entry has no data.
struct TStreamEntry {
    std::string Name;
    const std::string* Stream = nullptr;
};

// The menu package container: an ordered list of named byte blocks, laid out as
// package/PackageFormat.h describes.
class TStreamDirector {
public:
    int Count() const;

    // The entry at `index`, or an empty name and no data when `index` is not below Count()
    // (so -1 from IndexOfEntry is out of range).
    void GetEntry(uint32_t index, TStreamEntry& entry) const;

    // The lowest index whose name equals `name` after upper-casing both in Windows-1251;
    // -1 when there is none.
    int IndexOfEntry(std::string_view name) const;

    // Replaces all entries with those of the container at the start of `source`.
    // Raises "Range check error" for a negative count, leaving the entries as they were.
    // Raises "Stream read error" when a data block runs past the end of the source; the
    // entries then keep their names, and the failing entry and all after it have no data.
    void LoadFromStream(std::string_view source);

    // Reads the whole file and loads from it. Raises "Cannot open file \"%s\". %s" when the
    // file cannot be read, and whatever LoadFromStream raises.
    void LoadFromFile(const std::string& nativePath);

private:
    struct Entry {
        std::string name;
        std::string data;
        bool hasData { false };
    };

    // Only the entries whose headers the source holds, at least in part, are stored. A count
    // may promise more headers than the source has bytes for: those entries are all alike (an
    // empty name and size 0), so they are represented by m_count alone instead of being built
    // one by one; a count of two billion over a few bytes then costs nothing.
    std::vector<Entry> m_entries;
    uint32_t m_count { 0 };
    bool m_tailHasData { false };
    std::string m_tailData; // the one empty stream shared by the entries beyond m_entries
};

}

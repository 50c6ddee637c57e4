/*
 * Loads a container of named byte blocks into memory and looks entries up by index or name. A load
 * reads the headers first, then cuts the data blocks from the source in header order, and only
 * then replaces the members. Lookups treat indexes past the stored entries as one shared empty
 * tail.
 */
#include "package/TStreamDirector.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "package/NativeFile.h"
#include "package/PackageFormat.h"

namespace autorun {

int TStreamDirector::Count() const
{
    // The cast cannot overflow: the count was a non-negative int32_t when loaded.
    return static_cast<int>(m_count);
}

void TStreamDirector::GetEntry(uint32_t index, TStreamEntry& entry) const
{
    entry = TStreamEntry {};
    if (index >= m_count)
        return;
    if (index < m_entries.size()) {
        const Entry& stored = m_entries[index];
        entry.Name = stored.name;
        entry.Stream = stored.hasData ? &stored.data : nullptr;
        return;
    }
    // Reached only for a promised entry without a stored header; its name stays empty.
    entry.Stream = m_tailHasData ? &m_tailData : nullptr;
}

int TStreamDirector::IndexOfEntry(std::string_view name) const
{
    const std::string wanted = upperAnsi(name);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (upperAnsi(m_entries[i].name) == wanted)
            return static_cast<int>(i);
    }
    // With 3 stored entries and a count of 5, an empty name that matches none of them gives 3, the
    // first tail index.
    if (wanted.empty() && m_count > m_entries.size())
        return static_cast<int>(m_entries.size());
    return -1;
}

void TStreamDirector::LoadFromStream(std::string_view source)
{
    const int32_t count = containerCount(source);
    if (count < 0)
        raise("Range check error");

    // Built aside and committed at the end, so a source that is one of our own entries'
    // data stays alive while it is read.
    std::vector<Entry> entries;
    std::vector<uint32_t> sizes;
    const size_t held = heldHeaderCount(source, count);
    for (size_t i = 0; i < held; ++i) {
        PackageHeader header = containerHeader(source, i);
        entries.push_back(Entry { std::move(header.name), {}, false });
        sizes.push_back(header.size);
    }
    size_t position = containerDataStart(source, count);

    bool failed = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        // With 10 data bytes and sizes 4 and 8, the first block leaves 6, so the second fails.
        if (sizes[i] > source.size() - position) {
            failed = true;
            break;
        }
        entries[i].data.assign(source.substr(position, sizes[i]));
        entries[i].hasData = true;
        position += sizes[i];
    }

    // This frees the old entries, which `source` may point into, so it must not be read from here
    // on.
    m_entries = std::move(entries);
    m_count = static_cast<uint32_t>(count);
    // Entries past the source's headers have size 0, so their copy succeeds unless an
    // earlier block already failed.
    m_tailHasData = !failed;
    if (failed)
        raise("Stream read error");
}

void TStreamDirector::LoadFromFile(const std::string& nativePath)
{
    const std::string bytes = readNativeFile(nativePath);
    LoadFromStream(bytes);
}

}

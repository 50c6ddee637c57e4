#include "package/TStreamDirector.h"

#include "core/Cp1251.h"
#include "core/Exception.h"
#include "package/NativeFile.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace autorun {

namespace {

constexpr size_t HeaderSize = 136;
constexpr size_t NameCapacity = 128;
constexpr size_t SizeOffset = 132;

uint32_t readUint32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}

int TStreamDirector::Count() const
{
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
    entry.Stream = m_tailHasData ? &m_tailData : nullptr;
}

int TStreamDirector::IndexOfEntry(std::string_view name) const
{
    const std::string wanted = upperAnsi(name);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (upperAnsi(m_entries[i].name) == wanted)
            return static_cast<int>(i);
    }
    if (wanted.empty() && m_count > m_entries.size())
        return static_cast<int>(m_entries.size());
    return -1;
}

void TStreamDirector::LoadFromStream(std::string_view source)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(source.data());
    const auto count = source.size() < 4 ? 0 : static_cast<int32_t>(readUint32(bytes));
    if (count < 0)
        raise("Range check error");

    // Built aside and committed at the end, so a source that is one of our own entries'
    // data stays alive while it is read.
    std::vector<Entry> entries;
    std::vector<uint32_t> sizes;
    size_t position = std::min<size_t>(4, source.size());
    while (entries.size() < static_cast<size_t>(count) && position < source.size()) {
        std::array<unsigned char, HeaderSize> header {}; // what the source lacks stays zero
        const size_t held = std::min(HeaderSize, source.size() - position);
        std::memcpy(header.data(), bytes + position, held);
        position += held;
        const size_t length = std::min<size_t>(header[0], NameCapacity);
        entries.push_back(Entry { std::string(reinterpret_cast<const char*>(header.data() + 1), length), {}, false });
        sizes.push_back(readUint32(header.data() + SizeOffset));
    }

    bool failed = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (sizes[i] > source.size() - position) {
            failed = true;
            break;
        }
        entries[i].data.assign(source.substr(position, sizes[i]));
        entries[i].hasData = true;
        position += sizes[i];
    }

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
    const std::string bytes = readWholeFile(nativePath);
    LoadFromStream(bytes);
}

}

/*
 * Walks a metafile from record to record by the lengths the records claim, checking each length
 * before stepping over it. Both walks succeed only on meeting the end record; running out of data
 * first is a failure.
 */
#include "pictures/formats/MetafileRecords.h"

#include "core/ByteOrder.h"

#include <cstddef>
#include <cstdint>

namespace autorun {

namespace {

uint32_t read32(std::string_view data, size_t at) { return littleEndian(data, at); }

uint16_t read16(std::string_view data, size_t at) { return static_cast<uint16_t>(littleEndian(data, at, 2)); }

}

bool isWellFormedWmf(std::string_view data)
{
    size_t at = 0;
    constexpr uint32_t placeableKey = 0x9AC6CDD7;
    // A placeable WMF puts 22 extra bytes before the standard header, which then starts at 22
    // instead of 0.
    if (data.size() >= 22 && read32(data, 0) == placeableKey)
        at = 22;
    if (data.size() < at + 18)
        return false;
    const uint16_t type = read16(data, at);
    const uint16_t headerWords = read16(data, at + 2);
    if ((type != 1 && type != 2) || headerWords != 9)
        return false;
    at += 18;
    while (at + 6 <= data.size()) {
        const uint64_t words = read32(data, at);
        const uint16_t function = read16(data, at + 4);
        // Lengths count 16-bit words, including the record's own three-word head, so a smaller one
        // is false. The 64-bit sum keeps a huge length from wrapping past the check.
        if (words < 3 || static_cast<uint64_t>(at) + words * 2 > data.size())
            return false;
        if (function == 0)
            return true;
        at += static_cast<size_t>(words * 2);
    }
    return false;
}

bool isWellFormedEmf(std::string_view data)
{
    constexpr uint32_t headerType = 1;
    constexpr uint32_t endType = 14;
    constexpr uint32_t signature = 0x464D4520; // " EMF"
    if (data.size() < 88 || read32(data, 0) != headerType || read32(data, 40) != signature)
        return false;
    // The EMF header is itself a record, so the walk starts on it.
    size_t at = 0;
    while (at + 8 <= data.size()) {
        const uint32_t type = read32(data, at);
        const uint64_t size = read32(data, at + 4);
        // Sizes here are in bytes; the minimum of 8 also keeps a zero size from looping forever.
        if (size < 8 || size % 4 != 0 || static_cast<uint64_t>(at) + size > data.size())
            return false;
        if (type == endType)
            return true;
        at += static_cast<size_t>(size);
    }
    return false;
}

}

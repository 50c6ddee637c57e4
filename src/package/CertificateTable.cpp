/*
 * Finds where a signed PE program keeps its certificate table, from the file's first bytes alone,
 * and blanks the header entry that points to it. The search goes from the DOS header to the PE
 * signature, then the COFF header, then the optional header, whose magic picks one of two layouts.
 * Each offset taken from the file is checked against the bytes held before it is followed. The
 * entry offset that the search returns is what the clearing step works on.
 */
#include "package/CertificateTable.h"

namespace autorun {

namespace {

constexpr size_t PeOffsetField = 0x3C;
constexpr size_t CoffHeaderSize = 20;
constexpr size_t OptionalHeaderSizeField = 16; // inside the COFF header
constexpr uint16_t Pe32Magic = 0x10B;
constexpr uint16_t Pe32PlusMagic = 0x20B;
constexpr size_t SecurityDirectory = 4;
constexpr size_t DirectoryEntrySize = 8;

// Little-endian, for a width of at most 4. It checks no bounds, so the caller must first know that
// the bytes are held. The cast to unsigned char keeps bytes above 0x7F from being sign-extended
// over the higher ones.
uint32_t readUint(std::string_view bytes, size_t offset, size_t width)
{
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i)
        value |= uint32_t(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

// Where the optional header's data directories start, and how many it declares, for the
// two layouts of 32-bit and 64-bit programs.
struct DirectoryLayout {
    uint16_t magic;
    size_t countOffset;
    size_t directoriesOffset;
};

constexpr DirectoryLayout DirectoryLayouts[] = {
    { Pe32Magic, 92, 96 },
    { Pe32PlusMagic, 108, 112 },
};

}

std::optional<CertificateTable> certificateTableOf(std::string_view head, uint64_t fileSize)
{
    if (head.size() < PeOffsetField + 4 || head.substr(0, 2) != "MZ")
        return std::nullopt;
    const size_t pe = readUint(head, PeOffsetField, 4);
    const size_t optional = pe + 4 + CoffHeaderSize;
    // Testing `pe` first keeps the subtraction from wrapping. The 26 bytes needed are the
    // signature, the COFF header and the magic.
    if (pe > head.size() || head.size() - pe < 4 + CoffHeaderSize + 2 || head.substr(pe, 4) != std::string_view("PE\0\0", 4))
        return std::nullopt;
    const size_t optionalSize = readUint(head, pe + 4 + OptionalHeaderSizeField, 2);
    const uint16_t magic = static_cast<uint16_t>(readUint(head, optional, 2));
    for (const DirectoryLayout& layout : DirectoryLayouts) {
        if (layout.magic != magic)
            continue;
        // 96 + 4 * 8 = 128 for 32-bit programs, so their optional header must have at least 136
        // bytes; 144 and 152 for 64-bit ones.
        const size_t entry = layout.directoriesOffset + SecurityDirectory * DirectoryEntrySize;
        if (optionalSize < entry + DirectoryEntrySize || head.size() < optional + entry + DirectoryEntrySize
            || readUint(head, optional + layout.countOffset, 4) <= SecurityDirectory)
            return std::nullopt;
        const uint64_t start = readUint(head, optional + entry, 4);
        const uint64_t size = readUint(head, optional + entry + 4, 4);
        // The sum is taken in 64 bits, so two large 32-bit fields cannot wrap round to match the
        // file size.
        if (size == 0 || start == 0 || start + size != fileSize)
            return std::nullopt;
        return CertificateTable { optional + entry, start, size };
    }
    return std::nullopt;
}

void clearSecurityDirectory(std::string& program, const CertificateTable& table)
{
    // A program cut before the end of the entry is left unchanged; otherwise the length stays the
    // same.
    if (table.directoryOffset + DirectoryEntrySize <= program.size())
        program.replace(static_cast<size_t>(table.directoryOffset), DirectoryEntrySize, DirectoryEntrySize, '\0');
}

}

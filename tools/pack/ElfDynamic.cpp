/*
 * Turns the bytes of an ELF file into the libraries and search paths its loader would use. The
 * whole file is read into memory, its identification bytes choose the 32-bit or 64-bit record
 * layouts, and one template walks the program headers, then the dynamic entries, then the string
 * table. Offsets found in the file are followed through a bounds-checked view, so one that leads
 * past the end gives no record or an empty string.
 */
#include "ElfDynamic.h"

#include "InputFile.h"
#include "package/NativeFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <elf.h>
#include <string_view>

namespace autorun::pack {

namespace {

// Reads fixed-size records from the file's bytes without trusting any offset in them.
class Bytes {
public:
    explicit Bytes(std::string_view data) : m_data(data) { }

    template<typename T>
    std::optional<T> at(uint64_t offset) const
    {
        // The offset is compared first, so the subtraction cannot wrap. In 100 bytes of data, an
        // 8-byte record at offset 96 has 4 bytes left and is refused.
        if (offset > m_data.size() || m_data.size() - offset < sizeof(T))
            return std::nullopt;
        // Copied rather than cast, since the offset need not be aligned for T.
        T value;
        std::memcpy(&value, m_data.data() + offset, sizeof(T));
        return value;
    }

    // The text stops at the first NUL, or at `end` or the end of the data if none comes sooner; an
    // offset at or past that limit gives an empty string.
    std::string stringAt(uint64_t offset, uint64_t end) const
    {
        end = std::min<uint64_t>(end, m_data.size());
        if (offset >= end)
            return {};
        const std::string_view rest = m_data.substr(offset, end - offset);
        return std::string(rest.substr(0, rest.find('\0')));
    }

private:
    // A view only: the string it was made from must outlive this object.
    std::string_view m_data;
};

struct Elf32 {
    using Header = Elf32_Ehdr;
    using ProgramHeader = Elf32_Phdr;
    using Dynamic = Elf32_Dyn;
};

struct Elf64 {
    using Header = Elf64_Ehdr;
    using ProgramHeader = Elf64_Phdr;
    using Dynamic = Elf64_Dyn;
};

// The file offset of a virtual address, through the PT_LOAD segment that maps it.
template<typename Elf>
std::optional<uint64_t> fileOffsetOf(const std::vector<typename Elf::ProgramHeader>& segments, uint64_t address)
{
    for (const auto& segment : segments) {
        // p_filesz bounds the match because memory beyond it has no bytes in the file. With
        // p_vaddr 0x1000 and p_offset 0x400, address 0x1234 lies at file offset 0x634.
        if (segment.p_type == PT_LOAD && address >= segment.p_vaddr && address - segment.p_vaddr < segment.p_filesz)
            return segment.p_offset + (address - segment.p_vaddr);
    }
    return std::nullopt;
}

template<typename Elf>
std::optional<ElfDynamic> readDynamic(const Bytes& bytes, uint8_t elfClass)
{
    const auto header = bytes.at<typename Elf::Header>(0);
    if (!header)
        return std::nullopt;
    ElfDynamic result;
    result.elfClass = elfClass;
    result.machine = header->e_machine;

    std::vector<typename Elf::ProgramHeader> segments;
    for (uint64_t i = 0; i < header->e_phnum; ++i) {
        const auto segment = bytes.at<typename Elf::ProgramHeader>(header->e_phoff + i * sizeof(typename Elf::ProgramHeader));
        if (!segment)
            return std::nullopt;
        segments.push_back(*segment);
    }
    const typename Elf::ProgramHeader* dynamic = nullptr;
    for (const auto& segment : segments) {
        dynamic = segment.p_type == PT_DYNAMIC ? &segment : dynamic;
        if (segment.p_type == PT_INTERP)
            result.interpreter = bytes.stringAt(segment.p_offset, segment.p_offset + segment.p_filesz);
    }
    if (!dynamic)
        return result; // statically linked: needs nothing

    // Names are kept as offsets until the loop ends, because DT_STRTAB may come after the entries
    // that point into its table.
    std::vector<uint64_t> neededOffsets;
    std::optional<uint64_t> runPath, rPath, stringTable;
    uint64_t stringTableSize = 0;
    const uint64_t count = dynamic->p_filesz / sizeof(typename Elf::Dynamic);
    for (uint64_t i = 0; i < count; ++i) {
        const auto entry = bytes.at<typename Elf::Dynamic>(dynamic->p_offset + i * sizeof(typename Elf::Dynamic));
        if (!entry || entry->d_tag == DT_NULL)
            break;
        const uint64_t value = entry->d_un.d_val;
        switch (entry->d_tag) {
        case DT_NEEDED:
            neededOffsets.push_back(value);
            break;
        case DT_RUNPATH:
            runPath = value;
            break;
        case DT_RPATH:
            rPath = value;
            break;
        case DT_STRTAB:
            // DT_STRTAB holds a virtual address, so it is mapped to the file; the name entries
            // hold offsets into that table.
            stringTable = fileOffsetOf<Elf>(segments, value);
            break;
        case DT_STRSZ:
            stringTableSize = value;
            break;
        default:
            break;
        }
    }
    if (!stringTable)
        return std::nullopt;
    // A table at 0x500 of 0x80 bytes ends at 0x580, and a name with offset 0x11 is read from
    // 0x511.
    const uint64_t end = *stringTable + stringTableSize;
    for (const uint64_t offset : neededOffsets)
        result.needed.push_back(bytes.stringAt(*stringTable + offset, end));
    if (rPath)
        result.rPath = bytes.stringAt(*stringTable + *rPath, end);
    if (runPath)
        result.runPath = bytes.stringAt(*stringTable + *runPath, end);
    return result;
}

}

std::optional<ElfDynamic> readElfDynamic(const std::string& path)
{
    const std::string data = readInputFile(path);
    const Bytes bytes(data);
    const auto ident = bytes.at<std::array<unsigned char, EI_NIDENT>>(0);
    // Records are copied without swapping bytes, so big-endian files are turned away here.
    if (!ident || std::memcmp(ident->data(), ELFMAG, SELFMAG) != 0 || (*ident)[EI_DATA] != ELFDATA2LSB)
        return std::nullopt;
    switch ((*ident)[EI_CLASS]) {
    case ELFCLASS32:
        return readDynamic<Elf32>(bytes, ELFCLASS32);
    case ELFCLASS64:
        return readDynamic<Elf64>(bytes, ELFCLASS64);
    default:
        return std::nullopt;
    }
}

}

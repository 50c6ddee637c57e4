/*
 * Parses, finds and builds menu packages. locatePackage works backwards from the file's end, or
 * from the certificate table of a signed program: the trailer gives a size, the size gives the
 * start, and containerLength tells whether the bytes between form a whole container.
 * withoutPackage and unsignedPlayerOf use that result to recover a bare player, to which the
 * output of packageOf can be appended. Sizes are summed in 64 bits, because the 32-bit fields of a
 * damaged file can add up to more than 32 bits hold.
 */
#include "package/PackageFormat.h"

#include "core/ByteOrder.h"
#include "core/Exception.h"
#include "package/CertificateTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace autorun {

namespace {

constexpr size_t CountSize = 4;
constexpr size_t HeaderSize = 136;
constexpr size_t NameOffset = 1;
constexpr size_t PaddingSize = 3;
constexpr size_t SizeOffset = NameOffset + PackageNameCapacity + PaddingSize;
static_assert(SizeOffset + 4 == HeaderSize);

// Spaces, as the packer has always written them; the reader ignores both.
constexpr char NameFiller = ' ';
constexpr char PaddingFiller = ' ';

void appendUint32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// `count` must not be negative, or the cast makes it huge. The largest count gives about 292 GB of
// headers, hence the 64-bit result.
uint64_t headersEnd(int32_t count)
{
    return CountSize + HeaderSize * static_cast<uint64_t>(count);
}

}

int32_t containerCount(std::string_view container)
{
    return container.size() < CountSize ? 0 : static_cast<int32_t>(littleEndian(container, 0));
}

size_t heldHeaderCount(std::string_view container, int32_t count)
{
    if (count <= 0 || container.size() <= CountSize)
        return 0;
    // Rounds up, so a header cut short still counts: 150 bytes hold 146 after the count, which is
    // one full header and 10 bytes of a second, and (146 + 135) / 136 gives 2.
    const uint64_t held = (container.size() - CountSize + HeaderSize - 1) / HeaderSize;
    return static_cast<size_t>(std::min<uint64_t>(held, static_cast<uint64_t>(count)));
}

PackageHeader containerHeader(std::string_view container, size_t index)
{
    std::array<char, HeaderSize> header {};
    // Clamped because substr throws for a start beyond the end; an index past the data then gives
    // a header of zeros, with an empty name and size 0.
    const size_t start = std::min(container.size(), CountSize + HeaderSize * index);
    const std::string_view held = container.substr(start, HeaderSize);
    std::memcpy(header.data(), held.data(), held.size());
    // The length byte can say up to 255; the cap keeps the name from running into the padding and
    // the size field.
    const size_t length = std::min<size_t>(static_cast<unsigned char>(header[0]), PackageNameCapacity);
    return PackageHeader { std::string(header.data() + NameOffset, length), littleEndian({ header.data(), header.size() }, SizeOffset) };
}

size_t containerDataStart(std::string_view container, int32_t count)
{
    return static_cast<size_t>(std::min<uint64_t>(container.size(), headersEnd(count)));
}

std::optional<uint64_t> containerLength(std::string_view container)
{
    if (container.size() < CountSize)
        return std::nullopt;
    const int32_t count = containerCount(container);
    if (count < 0)
        return std::nullopt;
    uint64_t length = headersEnd(count);
    // Must come before the loop, which reads a size field from each header without a check of its
    // own.
    if (length > container.size())
        return std::nullopt;
    for (int32_t i = 0; i < count; ++i) {
        // Checked after each block, so the total stays within 4 GiB of the container's size and
        // cannot wrap. Bytes left over after the last block are accepted here; callers that need
        // an exact fit compare the result.
        length += littleEndian(container, CountSize + HeaderSize * static_cast<size_t>(i) + SizeOffset);
        if (length > container.size())
            return std::nullopt;
    }
    return length;
}

std::optional<uint64_t> packageSizeOfTrailer(std::string_view trailer, uint64_t fileSize)
{
    if (trailer.size() != PackageTrailerSize)
        return std::nullopt;
    // Stored signed: a size of 2 GiB or more is no package.
    const auto size = static_cast<int32_t>(littleEndian(trailer, 0));
    // The signed comparison comes first, so a negative size is refused before the cast to unsigned
    // could make it large.
    if (size < static_cast<int32_t>(PackageTrailerSize) || static_cast<uint64_t>(size) > fileSize)
        return std::nullopt;
    return static_cast<uint64_t>(size);
}

std::optional<LocatedPackage> locatePackage(const FileBytes& read, uint64_t fileSize)
{
    const auto table = certificateTableOf(read(0, static_cast<size_t>(std::min<uint64_t>(fileSize, ProgramHeadSize))), fileSize);
    const uint64_t end = table ? table->start : fileSize;
    // Zeros that a signing tool put before the table; an unsigned file has none.
    const size_t padded = table ? static_cast<size_t>(std::min<uint64_t>(end, CertificateTableAlignment - 1)) : 0;
    // For an unsigned file this asks for no bytes at the very end, so a reader must accept an
    // empty range there.
    const std::string tail = read(end - padded, padded);
    std::optional<LocatedPackage> first;
    // Example: a table at 1000 and a package of 300 bytes ending at 997, followed by three zeros.
    // The trailer is 2C 01 00 00, so the places ending at 1000 and 999 read as 0, the one at 998
    // reads as 1, and all are too small. The one at 997 reads as 300, and the package starts at
    // 697.
    for (size_t padding = 0; padding <= padded; ++padding) {
        // The byte newly skipped must be a zero; any other value belongs to the content, so no
        // place further back is tried.
        if (padding > 0 && tail[padded - padding] != '\0')
            break;
        const uint64_t packageEnd = end - padding;
        if (packageEnd < PackageTrailerSize)
            break;
        const auto size = packageSizeOfTrailer(read(packageEnd - PackageTrailerSize, PackageTrailerSize), packageEnd);
        if (!size)
            continue;
        LocatedPackage located { packageEnd - *size, read(packageEnd - *size, static_cast<size_t>(*size) - PackageTrailerSize) };
        // The container must fill the space before the trailer exactly. An empty result from
        // containerLength compares unequal, so it also counts as not whole.
        located.whole = containerLength(located.container) == located.container.size();
        if (located.whole)
            return located;
        // Before a signature the zeros leave the trailer's place open, and a small package's
        // trailer ends in zeros itself: only a whole container there is taken for one.
        if (!first && !table)
            first = std::move(located);
    }
    return first;
}

namespace {

FileBytes readerOf(std::string_view bytes)
{
    // The lambda holds only a view, so the bytes must outlive the reader.
    return [bytes](uint64_t offset, size_t size) { return std::string(bytes.substr(static_cast<size_t>(offset), size)); };
}

}

std::string_view withoutPackage(std::string_view executable)
{
    const auto located = locatePackage(readerOf(executable), executable.size());
    if (!located || !located->whole)
        return executable;
    return executable.substr(0, static_cast<size_t>(located->start));
}

std::string unsignedPlayerOf(std::string_view executable)
{
    std::string player(withoutPackage(executable));
    // Looked for in `executable`, not in `player`: the table must end at the file's end, which no
    // longer holds once the package and signature are cut off.
    if (const auto table = certificateTableOf(executable.substr(0, ProgramHeadSize), executable.size())) {
        // With a package removed, the player already ends before the table; the minimum then keeps
        // resize from growing it again.
        player.resize(std::min<size_t>(player.size(), static_cast<size_t>(table->start)));
        clearSecurityDirectory(player, *table);
    }
    return player;
}

std::string packageOf(std::span<const PackageEntry> entries)
{
    // The limit is that of a signed 32-bit number, since packageSizeOfTrailer reads the trailer as
    // one.
    constexpr uint64_t limit = std::numeric_limits<int32_t>::max();
    // Covers the trailer too: one entry of 10 bytes gives 4 + 136 + 10 + 4 = 154, the number
    // written at the end.
    uint64_t total = CountSize + HeaderSize * entries.size() + PackageTrailerSize;
    for (const PackageEntry& entry : entries) {
        total += entry.data.size();
        if (entry.data.size() > std::numeric_limits<uint32_t>::max() || total > limit)
            raise("the menus are too large for a package (at most 2 GiB in all)");
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(total));
    appendUint32(bytes, static_cast<uint32_t>(entries.size()));
    for (const PackageEntry& entry : entries) {
        // A longer name is cut silently, which keeps the length byte at 128 or less and the header
        // at its fixed size.
        const std::string_view name = entry.name.substr(0, PackageNameCapacity);
        bytes.push_back(static_cast<char>(name.size()));
        bytes.append(name);
        bytes.append(PackageNameCapacity - name.size(), NameFiller);
        bytes.append(PaddingSize, PaddingFiller);
        appendUint32(bytes, static_cast<uint32_t>(entry.data.size()));
    }
    for (const PackageEntry& entry : entries)
        bytes.append(entry.data);
    appendUint32(bytes, static_cast<uint32_t>(total));
    return bytes;
}

}

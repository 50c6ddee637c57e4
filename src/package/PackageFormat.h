#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The one place that knows the bytes of the menu package that the packer appends to the
// player and the player reads back. Its integers are 32-bit little-endian:
//
//   container   a count, then that many entry headers, then the entries' data blocks in
//               header order
//   header      136 bytes: a name length byte, 128 name bytes, 3 padding bytes, the
//               data block's size
//   trailer     after the container, the size of container and trailer together, so that
//               the package is found from the end of the file
//
// The readers take any bytes; the player reads a damaged container as far as it goes.
namespace autorun {

// The longest entry name a header holds.
inline constexpr size_t PackageNameCapacity = 128;

// One header as read: the name cut to the length byte (at most PackageNameCapacity bytes)
// and the data block's size.
struct PackageHeader {
    std::string name;
    uint32_t size { 0 };
};

// The count at the start of `container`, negative as stored; 0 when the source is shorter
// than the count.
int32_t containerCount(std::string_view container);

// How many headers of a container of `count` entries `container` holds at least one byte of.
size_t heldHeaderCount(std::string_view container, int32_t count);

// The header of entry `index` (below heldHeaderCount), its missing bytes read as zeros.
PackageHeader containerHeader(std::string_view container, size_t index);

// Where the first data block of a container of `count` (not negative) entries starts, or
// the end of `container` when its headers run past it.
size_t containerDataStart(std::string_view container, int32_t count);

// The number of bytes that a container at the start of `container` occupies (count, headers
// and data blocks), or nothing when its count is negative or its headers or blocks run past
// the end. This tells a container that is whole, as the packer writes it, from bytes that
// only look like one.
std::optional<uint64_t> containerLength(std::string_view container);

inline constexpr size_t PackageTrailerSize = 4;

// The size that the trailer `trailer` (PackageTrailerSize bytes) at the end of a file of
// `fileSize` bytes gives to its package, trailer included; nothing when it is impossible
// (below the trailer's own size or beyond the file's).
std::optional<uint64_t> packageSizeOfTrailer(std::string_view trailer, uint64_t fileSize);

// The bytes of a file from `offset`, `size` of them (both within the file); raises when they
// cannot be read.
using FileBytes = std::function<std::string(uint64_t offset, size_t size)>;

// A package found in a file: where it starts, its container (without the trailer), and
// whether the container is whole (containerLength) rather than bytes that only look like one.
struct LocatedPackage {
    uint64_t start { 0 };
    std::string container;
    bool whole { false };
};

// The package of a file of `fileSize` bytes: the trailer is its last 4 bytes, or, in a signed
// Windows program, the last 4 before the certificate table and the zeros that align it
// (CertificateTable.h): of the places the alignment leaves possible, the first that holds a
// whole container. Nothing when no trailer is possible (in a signed program: no whole
// container).
std::optional<LocatedPackage> locatePackage(const FileBytes& read, uint64_t fileSize);

// `executable` without a package at its end: a valid trailer before which lies a whole
// container that ends exactly at the trailer (in a signed program, the signature goes too).
// A plain player is returned as it is, even when its last bytes happen to read as a trailer.
std::string_view withoutPackage(std::string_view executable);

// What a new package is appended to: `executable` without its package and without a
// signature, whose security directory entry is cleared, so the copy can be signed anew.
std::string unsignedPlayerOf(std::string_view executable);

// One entry to write: its name (at most PackageNameCapacity bytes, Windows-1251) and data.
struct PackageEntry {
    std::string_view name;
    std::string_view data;
};

// The package of `entries` in their order, trailer included, to be appended to the player.
// Names are padded with spaces, as is the padding. Raises when the package would not fit
// the 32-bit fields (2 GiB in all).
std::string packageOf(std::span<const PackageEntry> entries);

}

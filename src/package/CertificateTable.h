#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An Authenticode signature of a Windows program lies in a certificate table appended to the
// file, after everything it signs; the PE header's security directory (data directory 4)
// gives the table's file offset and size. A packed player that is signed afterwards so has
// its package before the table, and the signing tool pads the signed bytes with zeros to a
// multiple of 8 before it. These read where the table is, for the package readers and the
// packer.
namespace autorun {

// How many of a file's first bytes hold every header that certificateTableOf reads.
inline constexpr size_t ProgramHeadSize = 4096;

// The signing tools align the table to this many bytes, padding with zeros before it.
inline constexpr size_t CertificateTableAlignment = 8;

struct CertificateTable {
    uint64_t directoryOffset { 0 }; // where in the file the security directory entry lies
    uint64_t start { 0 }; // the table's first byte
    uint64_t size { 0 };
};

// The certificate table of the Windows program whose first bytes are `head` (at most
// ProgramHeadSize), when the file of `fileSize` bytes ends with it. Nothing for a file that
// is no PE program, carries no signature, or has bytes after its table (a package appended
// after signing, as older packers did, stays at the file's end).
std::optional<CertificateTable> certificateTableOf(std::string_view head, uint64_t fileSize);

// Clears the security directory entry of `table` in `program` (the program's bytes up to at
// least the entry), so that a copy cut before the table is an unsigned program again.
void clearSecurityDirectory(std::string& program, const CertificateTable& table);

}

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace autorun {

// The number of bytes that a container at the start of `package` occupies (count, headers
// and data blocks), or nothing when its count is negative or its headers or blocks run past
// the end. The player reads damaged containers as far as they go; this tells a package that
// is whole, as the packer writes it, from bytes that only look like one.
std::optional<uint64_t> containerLength(std::string_view package);

// Whether the executable carries a whole menu package at its end: a plain player's last
// bytes may read as a size trailer by chance. An unreadable file counts as carrying one, so
// that the player goes on to report it as before.
bool carriesMenuPackage(const std::string& executablePath);

}

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MenuSource.h"
#include "package/ContainerLength.h"

namespace autorun::pack {

// The packer acts only on containers that are whole (the player's preview tells a package
// from a plain player the same way).
using autorun::containerLength;

// The player's own bytes: `executable` without a package that sits at its end, a package
// being a valid trailer before which lies a container that ends exactly at the trailer.
std::string_view withoutPackage(std::string_view executable);

// The package of `menus` with its trailer: count, all headers (length byte, name, spaces up
// to 128, three spaces of padding, size), then the data blocks, then the 4-byte size.
// Raises when it would not fit the format's 32-bit fields.
std::string packageOf(const std::vector<MenuEntry>& menus);

}

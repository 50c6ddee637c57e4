#pragma once

#include "package/PackageFormat.h"

#include <string>

namespace autorun {

// Whether the executable carries a whole menu package at its end (containerLength): a plain
// player's last bytes may read as a size trailer by chance. An unreadable file counts as
// carrying one, so that the player goes on to report it as before.
bool carriesMenuPackage(const std::string& executablePath);

}

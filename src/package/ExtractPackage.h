#pragma once

#include <string>

namespace autorun {

// Copies the menu package appended to an executable (everything between the package's first
// byte and the 4-byte size trailer, which in a signed Windows program lies before its
// certificate table: locatePackage) into `destination`. False, with `destination` unchanged,
// when the file does not exist or its trailer is impossible (below 4 or beyond the file's
// size); a trailer of 4 gives an empty package. Raises "Cannot open file \"%s\". %s" when
// the file exists but cannot be read. `executablePath` is native (UTF-8).
bool ExtractPackage(const std::string& executablePath, std::string& destination);

}

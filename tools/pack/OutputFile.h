#pragma once

#include <string>
#include <string_view>

namespace autorun::pack {

// Writes `bytes` to a temporary file in `path`'s folder and renames it over `path`, so that
// readers never see a half-written file and a failure leaves an existing `path` as it was.
// The file is made executable (0777 less the umask), as a linker would leave it.
// Raises autorun::Exception naming the path and the system's reason.
void writeExecutableAtomically(const std::string& path, std::string_view bytes);

// Whether two paths name the same existing file (the same device and inode).
bool isSameFile(const std::string& a, const std::string& b);

}

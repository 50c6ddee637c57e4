#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace autorun::test {

// The folder of the built programs: AUTORUN_BUILD_BIN, which every test program sets for
// itself; empty when it was unset.
std::filesystem::path buildBin();
// The built program `name` (such as "autorun-pack") in that folder, as an absolute path.
std::string builtProgram(std::string_view name);

}

/*
 * Locates the built programs; with AUTORUN_BUILD_BIN unset, a program's name resolves against the
 * current folder.
 */
#include "BuiltPrograms.h"

#include <cstdlib>

namespace autorun::test {

std::filesystem::path buildBin()
{
    const char* bin = std::getenv("AUTORUN_BUILD_BIN");
    return bin ? std::filesystem::path(bin) : std::filesystem::path();
}

std::string builtProgram(std::string_view name)
{
    return std::filesystem::absolute(buildBin() / name).string();
}

}

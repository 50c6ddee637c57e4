#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace autorun::pack {

// What the dynamic loader reads from a shared object or executable to find its libraries.
struct ElfDynamic {
    uint8_t elfClass { 0 }; // ELFCLASS32 or ELFCLASS64
    uint16_t machine { 0 };
    std::vector<std::string> needed; // DT_NEEDED, in order
    std::optional<std::string> rPath; // DT_RPATH
    std::optional<std::string> runPath; // DT_RUNPATH, which makes the loader ignore DT_RPATH
    std::string interpreter; // PT_INTERP: the dynamic loader a program names; empty for a library
};

// The dynamic section of the ELF file at `path`, read from its program headers as the
// loader does; nothing when the file is not a little-endian ELF object (a linker script
// named like a library, a static archive). Raises autorun::Exception when it cannot be read.
std::optional<ElfDynamic> readElfDynamic(const std::string& path);

}

#pragma once

#include "ElfDynamic.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace autorun::pack {

// Finds the files that the dynamic loader of this machine maps for a library name, in the
// loader's order: the object's DT_RPATH (when it has no DT_RUNPATH) and the executable's,
// its DT_RUNPATH, the folders of /etc/ld.so.conf, then the default folders. The caller's
// LD_LIBRARY_PATH is left out on purpose: what is bundled must not depend on the shell
// that ran the packer.
class LibrarySearch {
public:
    // `executable` is the program whose libraries are looked for; only files of its ELF
    // class and machine are taken.
    LibrarySearch(const ElfDynamic& executable, const std::string& executablePath);

    // The path of `name` as needed by `object` (read from `objectPath`), or nothing.
    std::optional<std::string> find(std::string_view name, const ElfDynamic& object, const std::string& objectPath) const;

    const std::vector<std::string>& systemFolders() const { return m_systemFolders; }

private:
    bool fits(const std::string& path) const;

    ElfDynamic m_executable;
    std::string m_executablePath;
    std::vector<std::string> m_systemFolders;
};

// The folders of a DT_RPATH or DT_RUNPATH text, with $ORIGIN (and ${ORIGIN}) replaced by
// the folder of the object that carries it; empty entries dropped.
std::vector<std::string> searchPathFolders(std::string_view path, const std::string& objectPath);

}

/*
 * Finds the program's file on Linux through links under /proc, and gives an empty path elsewhere.
 * ownExecutablePath looks up the mapping that holds its own code and reads that mapping's link;
 * when either step fails it falls back to the process's executable link.
 */
#include "package/OwnExecutable.h"

#include <charconv>
#include <cstdint>
#include <fstream>

#ifdef __linux__
#include <limits.h>
#include <unistd.h>
#endif

namespace autorun {

namespace {

#ifdef __linux__
std::string linkTarget(const std::string& link)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    // readlink cuts a long target without an error and adds no terminator, so a completely filled
    // buffer counts as cut and gives nothing.
    if (length <= 0 || static_cast<size_t>(length) >= target.size())
        return {};
    target.resize(static_cast<size_t>(length));
    return target;
}

// The "start-end" range of /proc/self/maps that holds `address`.
std::string mappingOf(uintptr_t address)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const size_t dash = line.find('-');
        const size_t space = line.find(' ');
        if (dash == std::string::npos || space == std::string::npos || dash > space)
            continue;
        uintptr_t start = 0;
        uintptr_t end = 0;
        const char* text = line.data();
        // The bounds are hexadecimal without a prefix: "00400000-00452000 r-xp" parses to 0x400000
        // and 0x452000.
        if (std::from_chars(text, text + dash, start, 16).ec != std::errc {}
            || std::from_chars(text + dash + 1, text + space, end, 16).ec != std::errc {})
            continue;
        // The end is exclusive: 0x452000 itself belongs to the next mapping, if there is one.
        if (address >= start && address < end)
            return line.substr(0, space);
    }
    return {};
}
#endif

}

std::string processExecutablePath()
{
#ifdef __linux__
    return linkTarget("/proc/self/exe");
#else
    return {};
#endif
}

std::string ownExecutablePath()
{
#ifdef __linux__
    // The link of the mapping that holds this very function names the program's file
    // exactly, also when the loader mapped it; reading the link needs no privilege.
    const std::string range = mappingOf(reinterpret_cast<uintptr_t>(&ownExecutablePath));
    if (!range.empty()) {
        if (std::string path = linkTarget("/proc/self/map_files/" + range); !path.empty() && path.front() == '/')
            return path;
    }
    return processExecutablePath();
#else
    return {};
#endif
}

}

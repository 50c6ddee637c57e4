#pragma once

// Reads the texts of a Windows program's version resource as Explorer's properties show
// them, independently of the packer: the VS_VERSION_INFO tree is found by its key and walked
// by the lengths its nodes give.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace autorun::test {

struct VersionInfo {
    std::map<std::string, std::string> texts; // ASCII keys and values (other letters as '?')
    uint32_t productVersionMs { 0 };
    uint32_t productVersionLs { 0 };
    size_t length { 0 }; // the root's own length field
};

namespace version {

inline uint32_t unit(std::string_view bytes, size_t at, size_t width = 2)
{
    uint32_t value = 0;
    for (size_t i = 0; i < width && at + i < bytes.size(); ++i)
        value |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

inline std::string wide(std::string_view bytes, size_t& at, size_t end)
{
    std::string text;
    for (; at + 1 < end && unit(bytes, at) != 0; at += 2)
        text += unit(bytes, at) < 0x80 ? static_cast<char>(unit(bytes, at)) : '?';
    at += 2;
    return text;
}

inline size_t align(size_t at)
{
    return (at + 3) / 4 * 4;
}

// Walks the node at `start`; every String leaf goes into `info`.
inline void walk(std::string_view bytes, size_t start, VersionInfo& info, int depth)
{
    const size_t end = start + unit(bytes, start);
    const size_t valueLength = unit(bytes, start + 2);
    const bool text = unit(bytes, start + 4) == 1;
    size_t at = start + 6;
    const std::string key = wide(bytes, at, end);
    at = align(at);
    if (depth == 3 && text) {
        size_t value = at;
        info.texts[key] = wide(bytes, value, std::min(end, at + 2 * valueLength));
        return;
    }
    if (depth == 0) {
        info.productVersionMs = unit(bytes, at + 16, 4);
        info.productVersionLs = unit(bytes, at + 20, 4);
    }
    at = align(at + (text ? 2 * valueLength : valueLength));
    while (at + 6 < end && unit(bytes, at) > 0) {
        const size_t child = at;
        walk(bytes, child, info, depth + 1);
        at = align(child + unit(bytes, child));
    }
}

}

inline std::optional<VersionInfo> versionInfoOf(std::string_view program)
{
    const std::string key = std::string("V\0S\0_\0V\0E\0R\0S\0I\0O\0N\0_\0I\0N\0F\0O\0\0\0", 32);
    const size_t found = program.find(key);
    if (found == std::string_view::npos || found < 6)
        return std::nullopt;
    VersionInfo info;
    info.length = version::unit(program, found - 6);
    version::walk(program, found - 6, info, 0);
    return info;
}

}

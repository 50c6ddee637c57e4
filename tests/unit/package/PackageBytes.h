#pragma once

#include "support/Bytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds container bytes by hand, field by field, so the tests state the layout themselves
// instead of trusting a writer that shares the reader's assumptions.
namespace autorun::test {

// One 136-byte header. `lengthByte` < 0 means the name's own length.
inline std::string header(std::string_view name, uint32_t size, int lengthByte = -1, char filler = ' ')
{
    std::string bytes;
    bytes.push_back(static_cast<char>(lengthByte < 0 ? name.size() : lengthByte));
    bytes.append(name.substr(0, 128));
    bytes.resize(129, filler);
    bytes.append("\x01\x02\x03"); // padding: arbitrary bytes that must be ignored
    bytes.append(le32(size));
    return bytes;
}

struct Menu {
    std::string name;
    std::string data;
};

// count, all headers, then all data blocks.
inline std::string container(const std::vector<Menu>& menus)
{
    std::string bytes = le32(static_cast<uint32_t>(menus.size()));
    for (const Menu& menu : menus)
        bytes += header(menu.name, static_cast<uint32_t>(menu.data.size()));
    for (const Menu& menu : menus)
        bytes += menu.data;
    return bytes;
}

// `player`, then the package, then the trailer counting package plus trailer.
inline std::string executableWith(std::string_view player, std::string_view package)
{
    std::string bytes(player);
    bytes += package;
    bytes += le32(static_cast<uint32_t>(package.size() + 4));
    return bytes;
}

}

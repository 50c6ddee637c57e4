/*
 * Writes a menu package and cuts one off the end of an executable. A package is a menu count, one
 * fixed header per menu, all the texts in the same order, and a trailer with the total length.
 * That trailer lets withoutPackage find the start by reading backwards from the end.
 */
#include "ContainerLayout.h"

#include "core/Exception.h"

#include <limits>

namespace autorun::pack {

namespace {

// A length byte, 128 name bytes, 3 of padding and 4 of size: 1 + 128 + 3 + 4 = 136.
constexpr uint64_t HeaderSize = 136;
constexpr size_t NameCapacity = 128;
constexpr size_t SizeOffset = 132;

uint32_t readUint32(std::string_view bytes, size_t offset)
{
    // Unsigned, because a signed byte from 0x80 up would spread its sign over the higher bits.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void appendUint32(std::string& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}

std::string_view withoutPackage(std::string_view executable)
{
    if (executable.size() < 4)
        return executable;
    const auto trailer = static_cast<int32_t>(readUint32(executable, executable.size() - 4));
    // The trailer counts its own 4 bytes, so a smaller or negative number is ordinary program
    // data.
    if (trailer < 4 || static_cast<uint64_t>(trailer) > executable.size())
        return executable;
    const size_t start = executable.size() - static_cast<size_t>(trailer);
    const std::string_view package = executable.substr(start, static_cast<size_t>(trailer) - 4);
    if (containerLength(package) != package.size())
        return executable;
    return executable.substr(0, start);
}

std::string packageOf(const std::vector<MenuEntry>& menus)
{
    constexpr uint64_t limit = std::numeric_limits<int32_t>::max();
    // One menu of 10 bytes gives 4 + 136 + 10 + 4 = 154.
    uint64_t total = 4 + HeaderSize * menus.size() + 4;
    for (const MenuEntry& menu : menus) {
        total += menu.text.size();
        if (menu.text.size() > std::numeric_limits<uint32_t>::max() || total > limit)
            raise("the menus are too large for a package (at most 2 GiB in all)");
    }
    std::string bytes;
    bytes.reserve(static_cast<size_t>(total));
    appendUint32(bytes, static_cast<uint32_t>(menus.size()));
    for (const MenuEntry& menu : menus) {
        // Cutting at 128 bytes keeps the padding count below from wrapping around.
        const std::string_view name = std::string_view(menu.name).substr(0, NameCapacity);
        bytes.push_back(static_cast<char>(name.size()));
        bytes.append(name);
        bytes.append(NameCapacity - name.size(), ' ');
        bytes.append(3, ' ');
        appendUint32(bytes, static_cast<uint32_t>(menu.text.size()));
    }
    for (const MenuEntry& menu : menus)
        bytes.append(menu.text);
    appendUint32(bytes, static_cast<uint32_t>(total));
    return bytes;
}

}

/*
 * Makes one pass over the icon directory, scoring every entry by its distance from 32x32 and then
 * by colour depth. Only the directory is read, not the pictures it points to.
 */
#include "pictures/formats/IconEntry.h"

#include "core/ByteOrder.h"

#include <cstddef>
#include <cstdlib>

namespace autorun {

namespace {

constexpr int systemIconSide = 32;
constexpr size_t directorySize = 6;
constexpr size_t entrySize = 16;

int byteAt(std::string_view data, size_t at)
{
    return static_cast<unsigned char>(data[at]);
}

}

int preferredIconEntry(std::string_view data)
{
    if (data.size() < directorySize)
        return 0;
    const int count = static_cast<int>(littleEndian(data, 4, 2));
    int best = 0;
    int bestDistance = 0;
    int bestDepth = 0;
    // The count is only a claim: an entry must also fit whole, so 40 bytes yield at most two.
    for (int i = 0; i < count && directorySize + static_cast<size_t>(i + 1) * entrySize <= data.size(); ++i) {
        const size_t at = directorySize + static_cast<size_t>(i) * entrySize;
        // A width or height of 0 stands for 256.
        const int width = byteAt(data, at) == 0 ? 256 : byteAt(data, at);
        const int height = byteAt(data, at + 1) == 0 ? 256 : byteAt(data, at + 1);
        const int colors = byteAt(data, at + 2);
        int depth = static_cast<int>(littleEndian(data, at + 6, 2));
        if (depth == 0)
            depth = colors == 0 ? 8 : colors <= 2 ? 1 : colors <= 16 ? 4 : 8;
        const int distance = std::abs(width - systemIconSide) + std::abs(height - systemIconSide);
        // 48x48 and 16x16 both score 32, so the deeper one wins; at equal depth the earlier stays.
        // The first entry replaces the starting zeros unconditionally.
        if (i == 0 || distance < bestDistance || (distance == bestDistance && depth > bestDepth)) {
            best = i;
            bestDistance = distance;
            bestDepth = depth;
        }
    }
    return best;
}

}

#include "pictures/pcx/PcxReader.h"

#include "core/ByteOrder.h"
#include "core/Exception.h"

#include <algorithm>
#include <array>

namespace autorun {

namespace {

constexpr size_t headerSize = 128;
constexpr size_t trailerSize = 769; // 0x0C and 256 RGB triples
constexpr long maximumSide = 16384;
constexpr long maximumPixels = 64L * 1024 * 1024;
// The scan lines of the largest picture, four planes of 8 bits: more is padding that a line
// may claim (up to 65535 bytes whatever the width), and that run-length coding would unpack
// from a few bytes a line.
constexpr unsigned long maximumLineBytes = 4UL * maximumPixels;

using Palette = std::array<uint32_t, 256>;

[[noreturn]] void invalid()
{
    throw Exception("PCX image is not valid");
}

// Does no bounds check, so callers must have established the size. The cast keeps bytes from 0x80
// up from turning negative where char is signed.
uint8_t byteAt(std::string_view data, size_t at)
{
    return static_cast<uint8_t>(data[at]);
}

unsigned wordAt(std::string_view data, size_t at)
{
    return littleEndian(data, at, 2);
}

uint32_t rgb(unsigned red, unsigned green, unsigned blue)
{
    return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

// The sixteen colours of the CGA and EGA adapters, in their index order.
constexpr std::array<uint32_t, 16> adapterColors {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF,
};

struct Header {
    unsigned version;
    bool compressed;
    unsigned bitsPerPlane;
    unsigned planes;
    unsigned bytesPerPlaneLine;
    int width;
    int height;
};

Header readHeader(std::string_view data)
{
    if (data.size() < headerSize || byteAt(data, 0) != 10 || byteAt(data, 2) > 1)
        invalid();
    Header header {};
    header.version = byteAt(data, 1);
    header.compressed = byteAt(data, 2) == 1;
    header.bitsPerPlane = byteAt(data, 3);
    header.planes = byteAt(data, 65);
    header.bytesPerPlaneLine = wordAt(data, 66);
    const long width = static_cast<long>(wordAt(data, 8)) - static_cast<long>(wordAt(data, 4)) + 1;
    const long height = static_cast<long>(wordAt(data, 10)) - static_cast<long>(wordAt(data, 6)) + 1;
    if (width <= 0 || height <= 0 || width > maximumSide || height > maximumSide || width * height > maximumPixels)
        invalid();
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    const bool indexed = header.bitsPerPlane * header.planes <= 8 && header.planes <= 4;
    const bool trueColor = header.bitsPerPlane == 8 && (header.planes == 3 || header.planes == 4);
    const bool knownDepth = header.bitsPerPlane == 1 || header.bitsPerPlane == 2 || header.bitsPerPlane == 4 || header.bitsPerPlane == 8;
    if (!knownDepth || header.planes == 0 || !(indexed || trueColor))
        invalid();
    if (static_cast<unsigned long>(header.bytesPerPlaneLine) * 8 < static_cast<unsigned long>(width) * header.bitsPerPlane)
        invalid();
    if (static_cast<unsigned long>(header.bytesPerPlaneLine) * header.planes * static_cast<unsigned long>(height) > maximumLineBytes)
        invalid();
    return header;
}

// The scan lines as stored: each line holds every plane's bytes in turn. A run may carry on
// into the next line, as some writers do.
std::vector<uint8_t> unpackLines(std::string_view data, const Header& header, size_t end)
{
    const size_t total = static_cast<size_t>(header.bytesPerPlaneLine) * header.planes * static_cast<size_t>(header.height);
    std::vector<uint8_t> lines;
    // No more than the bytes at hand can unpack to: a run of two bytes gives at most 63.
    const size_t stored = end > headerSize ? end - headerSize : 0;
    lines.reserve(std::min(total, header.compressed ? stored / 2 * 63 + 1 : stored));
    size_t at = headerSize;
    while (lines.size() < total) {
        if (at >= end)
            invalid();
        const uint8_t value = byteAt(data, at++);
        if (!header.compressed || value < 0xC0) {
            lines.push_back(value);
            continue;
        }
        if (at >= end)
            invalid();
        const size_t count = std::min<size_t>(value & 0x3F, total - lines.size());
        lines.insert(lines.end(), count, byteAt(data, at++));
    }
    return lines;
}

bool allZero(std::string_view bytes)
{
    for (char c : bytes) {
        if (c != 0)
            return false;
    }
    return true;
}

// Old CGA files keep only a background colour (high nibble of the first byte) and a
// palette choice (the fourth byte: bit 7 monochrome burst, bit 6 the cyan-magenta-white
// palette, bit 5 bright colours); newer writers store four RGB colours instead.
void cgaColors(std::string_view map, Palette& palette)
{
    if (!allZero(map.substr(1, 2)) || !allZero(map.substr(4, 8))) {
        for (size_t i = 0; i < 4; ++i)
            palette[i] = rgb(byteAt(map, i * 3), byteAt(map, i * 3 + 1), byteAt(map, i * 3 + 2));
        return;
    }
    const uint8_t choice = byteAt(map, 3);
    const bool bright = (choice & 0x20) != 0;
    static constexpr std::array<std::array<unsigned, 3>, 3> sets { {
        { 2, 4, 6 }, // green, red, brown
        { 3, 5, 7 }, // cyan, magenta, light grey
        { 3, 4, 7 }, // cyan, red, light grey: the monochrome-burst mode
    } };
    const auto& set = (choice & 0x80) ? sets[2] : (choice & 0x40) ? sets[1] : sets[0];
    palette[0] = adapterColors[byteAt(map, 0) >> 4];
    for (size_t i = 0; i < 3; ++i)
        palette[i + 1] = adapterColors[set[i] + (bright ? 8 : 0)];
}

Palette paletteOf(std::string_view data, const Header& header, size_t& pixelsEnd)
{
    Palette palette {};
    const unsigned bits = header.bitsPerPlane * header.planes;
    const std::string_view map = data.substr(16, 48);
    if (bits == 8) {
        // The trailer follows the pixels; without one the indices are grey levels.
        if (data.size() >= headerSize + trailerSize && byteAt(data, data.size() - trailerSize) == 0x0C) {
            const size_t start = data.size() - trailerSize + 1;
            for (size_t i = 0; i < 256; ++i)
                palette[i] = rgb(byteAt(data, start + i * 3), byteAt(data, start + i * 3 + 1), byteAt(data, start + i * 3 + 2));
            pixelsEnd = data.size() - trailerSize;
        } else {
            for (unsigned i = 0; i < 256; ++i)
                palette[i] = rgb(i, i, i);
        }
    } else if (bits == 2 && header.planes == 1) {
        cgaColors(map, palette);
    } else if (bits == 1 && (header.version == 3 || allZero(map.substr(0, 6)))) {
        palette[0] = rgb(0, 0, 0);
        palette[1] = rgb(255, 255, 255);
    } else if (header.version == 3 || allZero(map)) {
        // Version 3 files say they carry no palette; the adapter's colours are meant.
        std::copy(adapterColors.begin(), adapterColors.end(), palette.begin());
    } else {
        for (size_t i = 0; i < 16; ++i)
            palette[i] = rgb(byteAt(map, i * 3), byteAt(map, i * 3 + 1), byteAt(map, i * 3 + 2));
    }
    return palette;
}

// Takes one pixel's value from a plane's line, leftmost pixel in the highest bits. Pixel 5 at 2
// bits starts at bit 10, so it is byte 1 shifted right by 4. The depths let through all divide 8,
// so a field stays within one byte.
unsigned fieldAt(const uint8_t* plane, unsigned x, unsigned bits)
{
    const unsigned bit = x * bits;
    const unsigned shift = 8 - bits - (bit % 8);
    return (plane[bit / 8] >> shift) & ((1u << bits) - 1);
}

}

PcxPixels readPcx(std::string_view data)
{
    const Header header = readHeader(data);
    size_t pixelsEnd = data.size();
    const bool trueColor = header.bitsPerPlane == 8 && header.planes >= 3;
    const Palette palette = trueColor ? Palette {} : paletteOf(data, header, pixelsEnd);
    const std::vector<uint8_t> lines = unpackLines(data, header, pixelsEnd);
    PcxPixels out;
    out.width = header.width;
    out.height = header.height;
    out.pixels.resize(static_cast<size_t>(header.width) * static_cast<size_t>(header.height));
    const size_t lineBytes = static_cast<size_t>(header.bytesPerPlaneLine) * header.planes;
    for (int y = 0; y < header.height; ++y) {
        const uint8_t* line = lines.data() + static_cast<size_t>(y) * lineBytes;
        uint32_t* row = out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(header.width);
        for (int x = 0; x < header.width; ++x) {
            if (trueColor) {
                // A fourth plane would be alpha; PCX pictures are drawn opaque.
                const size_t stride = header.bytesPerPlaneLine;
                row[x] = rgb(line[x], line[stride + x], line[2 * stride + x]);
                continue;
            }
            unsigned index = 0;
            for (unsigned plane = 0; plane < header.planes; ++plane)
                index |= fieldAt(line + plane * header.bytesPerPlaneLine, static_cast<unsigned>(x), header.bitsPerPlane) << (plane * header.bitsPerPlane);
            row[x] = palette[index];
        }
    }
    return out;
}

}

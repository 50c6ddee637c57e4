/*
 * Builds small PCX pictures in memory and checks the pixels readPcx returns, or its refusal.
 * PcxFile turns plain pixel values into header, packed plane lines and optional trailing palette,
 * so each case names only the fields that matter to it. Expected colours are written as 0xRRGGBB
 * and made opaque before the comparison. The malformed cases start from one well-formed file and
 * damage it in one respect each.
 */
#include "core/Exception.h"
#include "pictures/pcx/PcxReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace autorun {
namespace {

// A PCX file written here: `values` holds one number a pixel, row by row (a palette index, or
// 0xRRGGBB for three 8-bit planes); each plane line is packed and then run-length coded.
struct PcxFile {
    // Bits of one pixel in one plane; the depth of a pixel is this times `planes`.
    unsigned bits { 8 };
    unsigned planes { 1 };
    int width { 4 };
    int height { 1 };
    unsigned version { 5 };
    std::vector<uint32_t> headerColors {}; // up to 16 colours, 0xRRGGBB
    // Written after headerColors and at the same offset, so these bytes win where both are given.
    std::vector<uint8_t> headerBytes {};    // raw colour map bytes, when not colours
    std::vector<uint32_t> trailer {};       // 256-colour palette after the pixels
    // Must hold width * height numbers, since bytes() indexes it without a check.
    std::vector<uint32_t> values {};

    // Rounds a plane line up to an even number of bytes: 9 pixels of 1 bit give (9 + 15) / 16 * 2
    // = 2, and 3 pixels of 8 bits give 4.
    unsigned lineBytes() const { return ((static_cast<unsigned>(width) * bits + 15) / 16) * 2; }

    std::string bytes() const
    {
        std::string out(128, '\0');
        // Low byte first, as the header's 16-bit fields are stored.
        const auto put16 = [&](size_t at, unsigned value) {
            out[at] = static_cast<char>(value & 0xFF);
            out[at + 1] = static_cast<char>(value >> 8);
        };
        out[0] = 10;
        out[1] = static_cast<char>(version);
        out[2] = 1;
        out[3] = static_cast<char>(bits);
        // The header holds the last column and row, not the size: a width of 4 is stored as 3. The
        // first column and row stay 0.
        put16(8, static_cast<unsigned>(width - 1));
        put16(10, static_cast<unsigned>(height - 1));
        for (size_t i = 0; i < headerColors.size(); ++i) {
            out[16 + i * 3] = static_cast<char>(headerColors[i] >> 16);
            out[17 + i * 3] = static_cast<char>(headerColors[i] >> 8);
            out[18 + i * 3] = static_cast<char>(headerColors[i]);
        }
        for (size_t i = 0; i < headerBytes.size(); ++i)
            out[16 + i] = static_cast<char>(headerBytes[i]);
        out[65] = static_cast<char>(planes);
        put16(66, lineBytes());
        for (int y = 0; y < height; ++y) {
            for (unsigned plane = 0; plane < planes; ++plane) {
                std::vector<uint8_t> line(lineBytes(), 0);
                for (int x = 0; x < width; ++x) {
                    const uint32_t value = values[static_cast<size_t>(y * width + x)];
                    // With three 8-bit planes, plane 0 takes red, then green, then blue: 0xC8C9CA
                    // gives C8, C9, CA. Otherwise each plane takes its own bits of the index,
                    // lowest first: 12 over four 1-bit planes gives 0, 0, 1, 1.
                    const unsigned field = planes >= 3 && bits == 8 ? (value >> (16 - 8 * plane)) & 0xFF
                                                                    : (value >> (plane * bits)) & ((1u << bits) - 1);
                    const unsigned bit = static_cast<unsigned>(x) * bits;
                    // The leftmost pixel sits in the highest bits: the 2-bit values 0, 1, 2, 3
                    // pack into 0x1B.
                    line[bit / 8] |= static_cast<uint8_t>(field << (8 - bits - bit % 8));
                }
                for (uint8_t byte : line) {
                    // A byte with both top bits set would be read as a run count, so it is written
                    // as a run of one: C8 becomes C1 C8. Smaller bytes stand for themselves.
                    if (byte >= 0xC0)
                        out += static_cast<char>(0xC1);
                    out += static_cast<char>(byte);
                }
            }
        }
        // The palette follows the marker byte 0x0C and is not run-length coded. It always fills
        // 768 bytes, with black for the colours not given.
        if (!trailer.empty()) {
            out += '\x0C';
            for (size_t i = 0; i < 256; ++i) {
                const uint32_t color = i < trailer.size() ? trailer[i] : 0;
                out += static_cast<char>(color >> 16);
                out += static_cast<char>(color >> 8);
                out += static_cast<char>(color);
            }
        }
        return out;
    }
};

// Sets the alpha byte that the reader's pixels carry, so the tables can state colours without it.
std::vector<uint32_t> opaque(std::vector<uint32_t> colors)
{
    for (uint32_t& color : colors)
        color |= 0xFF000000u;
    return colors;
}

// Index 3 is the one colour whose channels differ, so a mix-up of red, green and blue shows there;
// the greys only show a wrong index.
const std::vector<uint32_t> sixteen { 0x000000, 0x101010, 0x202020, 0x30A0B0, 0x404040, 0x505050, 0x606060, 0x707070,
    0x808080, 0x909090, 0xA0A0A0, 0xB0B0B0, 0xC0C0C0, 0xD0D0D0, 0xE0E0E0, 0xF0F0F0 };

TEST(PcxReader, EveryDepthAndPlaneCountTakesItsColours)
{
    struct Case {
        const char* name;
        PcxFile file;
        std::vector<uint32_t> expected;
    };
    // Fields left out keep PcxFile's defaults, one row of 8 bits in one plane. The version 3 row
    // passes header colours on purpose: the expected EGA colours show that they are ignored. Nine
    // pixels in four planes make each plane line cross a byte border.
    const Case cases[] = {
        { "monochrome without palette", { .bits = 1, .width = 3, .values = { 1, 0, 1 } }, { 0xFFFFFF, 0x000000, 0xFFFFFF } },
        { "monochrome with two colours", { .bits = 1, .width = 2, .headerColors = { 0x112233, 0x445566 }, .values = { 1, 0 } },
            { 0x445566, 0x112233 } },
        // CGA: background blue (high nibble 1); palette 1 (cyan, magenta, white) bright.
        { "CGA four colours", { .bits = 2, .width = 4, .headerBytes = { 0x10, 0, 0, 0x60 }, .values = { 0, 1, 2, 3 } },
            { 0x0000AA, 0x55FFFF, 0xFF55FF, 0xFFFFFF } },
        { "CGA palette 0 dim", { .bits = 2, .width = 4, .headerBytes = { 0x00, 0, 0, 0x00 }, .values = { 0, 1, 2, 3 } },
            { 0x000000, 0x00AA00, 0xAA0000, 0xAA5500 } },
        { "four colours as RGB", { .bits = 2, .width = 4, .headerColors = { 0x010203, 0x405060, 0x708090, 0xA0B0C0 }, .values = { 3, 2, 1, 0 } },
            { 0xA0B0C0, 0x708090, 0x405060, 0x010203 } },
        { "16 colours in one plane", { .bits = 4, .width = 5, .headerColors = sixteen, .values = { 3, 15, 0, 9, 3 } },
            { 0x30A0B0, 0xF0F0F0, 0x000000, 0x909090, 0x30A0B0 } },
        { "16 colours in four planes", { .bits = 1, .planes = 4, .width = 9, .headerColors = sixteen, .values = { 3, 1, 2, 4, 8, 15, 0, 3, 12 } },
            { 0x30A0B0, 0x101010, 0x202020, 0x404040, 0x808080, 0xF0F0F0, 0x000000, 0x30A0B0, 0xC0C0C0 } },
        { "8 colours in three planes", { .bits = 1, .planes = 3, .width = 2, .headerColors = sixteen, .values = { 7, 5 } },
            { 0x707070, 0x505050 } },
        { "four colours in two planes", { .bits = 1, .planes = 2, .width = 2, .headerColors = sixteen, .values = { 3, 2 } },
            { 0x30A0B0, 0x202020 } },
        { "version 3 means the EGA colours", { .bits = 1, .planes = 4, .width = 3, .version = 3, .headerColors = sixteen, .values = { 3, 12, 14 } },
            { 0x00AAAA, 0xFF5555, 0xFFFF55 } },
        { "256 colours from the trailer", { .width = 3, .trailer = { 0x000000, 0x123456, 0xFEDCBA, 0xC0C1C2 }, .values = { 1, 2, 3 } },
            { 0x123456, 0xFEDCBA, 0xC0C1C2 } },
        { "256 grey levels without a trailer", { .width = 2, .values = { 200, 7 } }, { 0xC8C8C8, 0x070707 } },
        { "24 bits in three planes", { .bits = 8, .planes = 3, .width = 3, .height = 2, .values = { 0xFF0000, 0x00FF00, 0x0000FF, 0xC8C9CA, 0x010203, 0xFFFFFF } },
            { 0xFF0000, 0x00FF00, 0x0000FF, 0xC8C9CA, 0x010203, 0xFFFFFF } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const PcxPixels picture = readPcx(row.file.bytes());
        EXPECT_EQ(picture.width, row.file.width);
        EXPECT_EQ(picture.height, row.file.height);
        EXPECT_EQ(picture.pixels, opaque(row.expected));
    }
}

TEST(PcxReader, RunsMayCrossScanLines)
{
    // Two rows of 8-bit grey 4 pixels wide, even line length 4: one run of 8 covers both.
    std::string file = PcxFile { .width = 4, .height = 2, .values = { 0, 0, 0, 0, 0, 0, 0, 0 } }.bytes().substr(0, 128);
    // 0xC8 is 0xC0 plus a count of 8, followed by the value 0x50. Only the header of the built
    // file is kept, so this run is all the pixel data there is.
    file += "\xC8\x50";
    const PcxPixels picture = readPcx(file);
    EXPECT_EQ(picture.pixels, std::vector<uint32_t>(8, 0xFF505050u));
}

TEST(PcxReader, MalformedFilesAreRefused)
{
    // 8 pixels of 4 bits make lines of 4 bytes. Each byte is 0x55, below the run codes, so the
    // file is 128 + 4 * 4 = 144 bytes and cutting its end surely removes pixels.
    const std::string good = PcxFile { .bits = 4, .width = 8, .height = 4, .headerColors = sixteen, .values = std::vector<uint32_t>(32, 5) }.bytes();
    const auto changed = [&](size_t at, char value) {
        std::string copy = good;
        copy[at] = value;
        return copy;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Some limits in numbers: a line of 1 byte cannot hold the 4 that 8 pixels need; a high byte
    // of 0x7F makes the last column 0x7F07, a width of 32520; 0xF3F3 is 62451 bytes a line, which
    // over 12760 rows gives the 800 MB.
    const Case cases[] = {
        { "empty", "" },
        { "header only, cut", good.substr(0, 100) },
        { "pixels cut short", good.substr(0, good.size() - 3) },
        { "run without its value", good.substr(0, 128) + "\xC5" },
        { "not made by ZSoft", changed(0, 11) },
        { "unknown coding", changed(2, 2) },
        { "three bits a plane", changed(3, 3) },
        { "no planes", changed(65, 0) },
        { "16 bits of index", changed(65, 2).replace(3, 1, "\x08") },
        { "line shorter than the window", changed(66, 1) },
        { "window backwards", changed(8, 0).replace(4, 1, "\x05") },
        { "window beyond a side's limit", changed(9, '\x7F') },
        // 800 MB of scan lines for a window of 8 x 12760 (a fuzzer's find).
        { "lines far longer than the window", changed(10, '\xD7').replace(11, 1, "\x31").replace(66, 2, "\xF3\xF3") },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        try {
            readPcx(row.bytes);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            // Every refusal carries the same message, so a different error escaping from deeper
            // down fails the row.
            EXPECT_EQ(error.message(), "PCX image is not valid");
        }
    }
}

}
}

/*
 * Builds small Windows and OS/2 bitmaps byte by byte, loads them through loadPicture and compares
 * every pixel with a table. The two builders write header, palette and raw pixel bytes; the tests
 * choose those bytes, whole, cut short or damaged. Each loaded image is turned back into indices
 * into one shared palette, so an expected picture reads as rows of small numbers. Files store
 * their rows bottom up while the tables list them top down, so the first stored row is the last
 * one expected.
 */
#include "Fixtures.h"

#include "pictures/Picture.h"

#include <gtest/gtest.h>

namespace autorun {
namespace {

// The tests name pixels by position in this list, so its order matters and its values must differ.
// They have no alpha, to match the masked pixels in indicesOf.
const std::vector<QRgb> colors { 0x123456, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00 };

// A Windows bitmap with a 40-byte header, the given palette and the bytes after it as pixels.
QByteArray windowsBitmap(int width, int height, int bits, int compression, const std::vector<QRgb>& palette, const QByteArray& pixels)
{
    test::Bytes file;
    // Where the pixels begin: with five colours 14 + 40 + 20 = 74. The sizes written below count
    // the bytes really given, so a cut file does not announce the missing ones.
    const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(palette.size());
    file.u8('B').u8('M').le32(offset + static_cast<uint32_t>(pixels.size())).le32(0).le32(offset);
    file.le32(40).le32(static_cast<uint32_t>(width)).le32(static_cast<uint32_t>(height)).le16(1).le16(bits).le32(static_cast<uint32_t>(compression));
    file.le32(static_cast<uint32_t>(pixels.size())).le32(2835).le32(2835).le32(static_cast<uint32_t>(palette.size())).le32(0);
    for (QRgb color : palette)
        file.le32(color & 0xFFFFFF); // blue, green, red, 0 in the file
    file.bytes.append(pixels);
    return file.bytes;
}

// An OS/2 bitmap: 12-byte header, three-byte palette entries.
QByteArray os2Bitmap(int width, int height, int bits, const std::vector<QRgb>& palette, const QByteArray& pixels)
{
    test::Bytes file;
    // This header has no field for the number of colours; the offset alone tells it. Three colours
    // give 14 + 12 + 9 = 35, and (35 - 26) / 3 leads back to 3.
    const uint32_t offset = 14 + 12 + 3 * static_cast<uint32_t>(palette.size());
    file.u8('B').u8('M').le32(offset + static_cast<uint32_t>(pixels.size())).le32(0).le32(offset);
    file.le32(12).le16(width).le16(height).le16(1).le16(bits);
    for (QRgb color : palette)
        file.u8(qBlue(color)).u8(qGreen(color)).u8(qRed(color));
    file.bytes.append(pixels);
    return file.bytes;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int value : values)
        out.append(static_cast<char>(value));
    return out;
}

// Rows top to bottom as palette indices into `colors`.
std::vector<std::vector<int>> indicesOf(const QImage& image)
{
    std::vector<std::vector<int>> rows;
    for (int y = 0; y < image.height(); ++y) {
        std::vector<int> row;
        for (int x = 0; x < image.width(); ++x) {
            // pixel() returns alpha in the top byte, which the mask drops before the search. A
            // colour outside the palette becomes -1, which no expected table holds.
            const auto found = std::find(colors.begin(), colors.end(), image.pixel(x, y) & 0xFFFFFF);
            row.push_back(found == colors.end() ? -1 : static_cast<int>(found - colors.begin()));
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(Bitmap, EveryPixelIsDefinedWhenTheDataEndsEarlyOrItsRunsAreDamaged)
{
    QTemporaryDir dir;
    // Rows are stored bottom up; 4x3 8-bit rows take 4 bytes each.
    const QByteArray rows = bytes({ 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3 });
    struct Case {
        const char* name;
        QByteArray file;
        std::vector<std::vector<int>> expected; // top row first; 0 is the colour no pixel was given
    };
    // In RLE data a count and a value make a run; 0 0 ends a row, 0 1 the picture, 0 2 moves right
    // and up, and 0 with a larger number starts literals. In the skip row, 1 2 sets x 0, the move
    // by 2 and 1 leads from x 1 to x 3 one row up, and 1 3 sets that pixel. In the whole RLE8 row
    // the third literal falls past the row's end and is dropped.
    const Case cases[] = {
        { "uncompressed, whole", windowsBitmap(4, 3, 8, 0, colors, rows), { { 3, 3, 3, 3 }, { 2, 2, 2, 2 }, { 1, 1, 1, 1 } } },
        { "uncompressed, cut in the second row", windowsBitmap(4, 3, 8, 0, colors, rows.left(6)),
            { { 0, 0, 0, 0 }, { 2, 2, 0, 0 }, { 1, 1, 1, 1 } } },
        { "uncompressed, no pixels at all", windowsBitmap(4, 3, 8, 0, colors, {}), { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } } },
        { "RLE8, whole", windowsBitmap(4, 3, 8, 1, colors, bytes({ 4, 1, 0, 0, 2, 2, 0, 3, 4, 3, 1, 0, 0, 0, 4, 4, 0, 1 })),
            { { 4, 4, 4, 4 }, { 2, 2, 4, 3 }, { 1, 1, 1, 1 } } },
        { "RLE8, stream cut after one row", windowsBitmap(4, 3, 8, 1, colors, bytes({ 4, 1, 0, 0, 2 })),
            { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 1, 1, 1, 1 } } },
        { "RLE8, skip and early end", windowsBitmap(4, 3, 8, 1, colors, bytes({ 1, 2, 0, 2, 2, 1, 1, 3, 0, 1 })),
            { { 0, 0, 0, 0 }, { 0, 0, 0, 3 }, { 2, 0, 0, 0 } } },
        { "RLE8, a run past the row's end", windowsBitmap(4, 3, 8, 1, colors, bytes({ 200, 1, 0, 1 })),
            { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 1, 1, 1, 1 } } },
        { "RLE8, literal cut short", windowsBitmap(4, 3, 8, 1, colors, bytes({ 0, 4, 2, 3 })), { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 2, 3, 0, 0 } } },
        { "RLE4, whole", windowsBitmap(4, 2, 4, 2, colors, bytes({ 4, 0x12, 0, 0, 0, 3, 0x34, 0x10, 0, 1 })),
            { { 3, 4, 1, 0 }, { 1, 2, 1, 2 } } },
        { "RLE4, cut", windowsBitmap(4, 2, 4, 2, colors, bytes({ 3, 0x21 })), { { 0, 0, 0, 0 }, { 2, 1, 2, 0 } } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Twice: memory left over from an earlier picture would differ between the runs.
        for (int run = 0; run < 2; ++run) {
            const Picture picture = loadPicture(test::writeFile(dir, "b.bmp", row.file));
            EXPECT_EQ(indicesOf(picture.image), row.expected);
        }
    }
}

TEST(Bitmap, Os2BitmapsTakeThePaletteTheyHold)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray file;
        std::vector<std::vector<int>> expected;
    };
    const std::vector<QRgb> three(colors.begin(), colors.begin() + 3);
    // Stored rows are padded to four bytes. In the last row 0xA0 starts with the bits 1 0 1, which
    // pick the second, first and second entry of the file's own palette; these are colors[4],
    // colors[1] and colors[4], hence 4, 1, 4.
    const Case cases[] = {
        { "8 bits, three colours", os2Bitmap(4, 2, 8, three, bytes({ 0, 1, 2, 1, 2, 2, 1, 0 })), { { 2, 2, 1, 0 }, { 0, 1, 2, 1 } } },
        { "4 bits, five colours", os2Bitmap(4, 1, 4, colors, bytes({ 0x43, 0x21, 0, 0 })), { { 4, 3, 2, 1 } } },
        { "1 bit, both colours", os2Bitmap(3, 1, 1, { colors[1], colors[4] }, bytes({ 0xA0, 0, 0, 0 })), { { 4, 1, 4 } } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Picture picture = loadPicture(test::writeFile(dir, "os2.bmp", row.file));
        EXPECT_EQ(indicesOf(picture.image), row.expected);
    }
}

}
}

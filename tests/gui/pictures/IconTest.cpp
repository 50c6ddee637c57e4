/*
 * Builds icon and JPEG files in memory, writes them to a temporary directory and checks what
 * loadPicture makes of them. The icon test gets its files from iconOf, one flat colour an entry,
 * so the size and centre pixel of the result tell which entry was chosen. The JPEG test splices an
 * orientation tag into an encoded photo and expects the stored width and height back.
 */
#include "Fixtures.h"

#include "pictures/Picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

namespace autorun {
namespace {

struct Entry {
    int side;
    QRgb color;
    int depth { 32 }; // as the directory gives it; the pixels are always 32-bit
};

// An icon file of square 32-bit entries, each filled with its colour, in the given order.
QByteArray iconOf(const std::vector<Entry>& entries)
{
    test::Bytes file;
    file.le16(0).le16(1).le16(static_cast<int>(entries.size()));
    std::vector<QByteArray> images;
    for (const Entry& entry : entries) {
        test::Bytes image;
        // The height is twice the side because it counts the colour rows and the mask rows after
        // them.
        image.le32(40).le32(static_cast<uint32_t>(entry.side)).le32(static_cast<uint32_t>(entry.side * 2)).le16(1).le16(32).le32(0);
        image.le32(0).le32(0).le32(0).le32(0).le32(0);
        for (int i = 0; i < entry.side * entry.side; ++i)
            image.le32(entry.color | 0xFF000000u);
        // A mask row holds one bit a pixel, padded to four bytes: side 48 gives (48 + 31) / 32 = 2
        // groups, so 8 bytes.
        const int maskRow = ((entry.side + 31) / 32) * 4;
        image.zeros(maskRow * entry.side);
        images.push_back(image.bytes);
    }
    // The images follow the 6-byte header and the 16-byte directory entries: with three entries
    // the first starts at 54.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const int side = entries[i].side == 256 ? 0 : entries[i].side;
        file.u8(side).u8(side).u8(0).u8(0).le16(1).le16(entries[i].depth).le32(static_cast<uint32_t>(images[i].size())).le32(offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const QByteArray& image : images)
        file.bytes.append(image);
    return file.bytes;
}

// The cases measure closeness to 32: of 64 and 24, the 24 wins, 8 away against 32. At equal sizes
// the depth decides, and the 32-bit entry stands in the middle so that taking the first or the
// last would fail.
TEST(Icon, ShowsTheEntryNearestTheSystemIconSize)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        int side;
        QRgb color;
    };
    const Case cases[] = {
        { "32 after others", { { 16, 0xFF0000 }, { 48, 0x00FF00 }, { 32, 0x0000FF } }, 32, 0x0000FF },
        { "only one", { { 48, 0x00FF00 } }, 48, 0x00FF00 },
        { "nearest of two", { { 64, 0x00FF00 }, { 24, 0xFF0000 } }, 24, 0xFF0000 },
        { "256 counted as such", { { 256, 0x00FF00 }, { 16, 0xFF0000 } }, 16, 0xFF0000 },
        { "more colours at the same size", { { 32, 0xFF0000, 8 }, { 32, 0x0000FF, 32 }, { 32, 0x00FF00, 24 } }, 32, 0x0000FF },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Picture picture = loadPicture(test::writeFile(dir, "i.ico", iconOf(row.entries)));
        EXPECT_EQ(picture.image.size(), QSize(row.side, row.side));
        EXPECT_EQ(picture.image.pixel(row.side / 2, row.side / 2) & 0xFFFFFF, row.color);
    }
}

// The camera's orientation in a photo's EXIF data is not applied: the picture shows the
// pixels as stored, as the system's picture control does.
TEST(Jpeg, ExifOrientationIsIgnored)
{
    QTemporaryDir dir;
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(test::filled(8, 4, Qt::red).save(&buffer, "JPEG"));
    }
    // An EXIF segment after the start marker: one IFD entry, orientation 6 (turn right).
    test::Bytes tiff;
    tiff.u8('I').u8('I').le16(42).le32(8).le16(1).le16(0x0112).le16(3).le32(1).le16(6).le16(0).le32(0);
    QByteArray exif = QByteArray("Exif", 4) + QByteArray(2, '\0') + tiff.bytes;
    test::Bytes segment;
    // The length is written high byte first and counts its own two bytes but not the marker: 32 +
    // 2 = 34.
    segment.u8(0xFF).u8(0xE1).u8((exif.size() + 2) >> 8).u8(exif.size() + 2);
    jpeg.insert(2, segment.bytes + exif);
    QBuffer check(&jpeg);
    QImageReader turned(&check, "jpeg");
    turned.setAutoTransform(true);
    // Without this check a malformed segment would let the last expectation pass for the wrong
    // reason.
    ASSERT_EQ(turned.read().size(), QSize(4, 8)) << "the photo carries no orientation";
    const Picture picture = loadPicture(test::writeFile(dir, "photo.jpg", jpeg));
    EXPECT_EQ(picture.image.size(), QSize(8, 4));
}

}
}

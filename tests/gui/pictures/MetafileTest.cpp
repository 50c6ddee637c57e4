/*
 * Checks the pixel size that loadPicture gives to metafiles, and that the drawing is scaled to
 * fill it. An EMF takes its size from the frame in its header, whatever device it was recorded on;
 * a placeable WMF takes it from its box and its units an inch. The expected sizes all assume 96
 * pixels an inch.
 */
#include "Fixtures.h"

#include "pictures/Picture.h"

#include <gtest/gtest.h>

namespace autorun {
namespace {

using test::near;

TEST(Metafile, EmfTakesTheSizeOfItsFrameAndIsDrawnScaledToIt)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int devicePixels;
        int frame; // hundredths of a millimetre
        QSize size;
    };
    // Pixels are the frame in inches times 96: 2900 is 29 mm, and 29 / 25.4 * 96 = 109.6, so 110.
    // The 1625 device pixels play no part in the result.
    const Case cases[] = {
        { "29 mm recorded on a printer", 1625, 2900, { 110, 110 } },
        { "a page recorded on a printer", 6000, 21000, { 794, 794 } },
        { "recorded on the screen", 100, 2646, { 100, 100 } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const Picture picture = loadPicture(test::writeFile(dir, "f.emf", test::emfOf(test::greenEllipse(row.devicePixels), row.devicePixels, row.frame)));
        EXPECT_EQ(picture.image.size(), row.size);
        // The ellipse fills the picture: green in the middle, see-through in the corners.
        EXPECT_TRUE(near(picture.image.pixelColor(row.size.width() / 2, row.size.height() / 2), Qt::green));
        // A point just under the top edge is green only if the ellipse was stretched to the full
        // height.
        EXPECT_TRUE(near(picture.image.pixelColor(row.size.width() / 2, 2), Qt::green));
        EXPECT_EQ(picture.image.pixelColor(1, 1).alpha(), 0);
        EXPECT_EQ(picture.image.pixelColor(row.size.width() - 2, row.size.height() - 2).alpha(), 0);
    }
}

TEST(Metafile, PlaceableWmfSizeIsRoundedThroughHundredthsOfAMillimetre)
{
    QTemporaryDir dir;
    struct Case {
        int right;
        int inch;
        int pixels;
    };
    // 155 units at 1000 an inch are 0.155 inch, or 394 hundredths of a millimetre, which make 14.9
    // pixels and round to 15.
    const Case cases[] = {
        { 155, 1000, 15 }, // 3.94 mm: 14.9 pixels
        { 1440, 1440, 96 },
        { 100, 96, 100 },
        { 1000, 2540, 38 }, // 10 mm: 37.8 pixels
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.right);
        test::Bytes records;
        records.le32(5).le16(0x020B).le16(0).le16(0);
        records.le32(5).le16(0x020C).le16(row.right).le16(row.right);
        records.le32(7).le16(0x02FC).le16(0).le32(0x000000FF).le16(0);
        records.le32(4).le16(0x012D).le16(0);
        // No pen is selected, unlike in tinyWmf, so only the middle of the rectangle is checked
        // for colour.
        records.le32(7).le16(0x041B).le16(row.right).le16(row.right).le16(0).le16(0);
        const Picture picture = loadPicture(test::writeFile(dir, "r.wmf", test::placeableWmf(records.bytes, row.right, row.right, row.inch)));
        EXPECT_EQ(picture.image.size(), QSize(row.pixels, row.pixels));
        EXPECT_TRUE(near(picture.image.pixelColor(row.pixels / 2, row.pixels / 2), Qt::red));
    }
}

}
}

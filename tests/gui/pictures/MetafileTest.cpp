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
    const Case cases[] = {
        { 155, 1000, 15 }, // 3.94 mm: 14.9 pixels
        { 1440, 1440, 96 },
        { 100, 96, 100 },
        { 1000, 2540, 38 }, // 10 mm: 37.8 pixels
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.right);
        test::Bytes records;
        records.u32(5).u16(0x020B).u16(0).u16(0);
        records.u32(5).u16(0x020C).u16(row.right).u16(row.right);
        records.u32(7).u16(0x02FC).u16(0).u32(0x000000FF).u16(0);
        records.u32(4).u16(0x012D).u16(0);
        records.u32(7).u16(0x041B).u16(row.right).u16(row.right).u16(0).u16(0);
        const Picture picture = loadPicture(test::writeFile(dir, "r.wmf", test::placeableWmf(records.data, row.right, row.right, row.inch)));
        EXPECT_EQ(picture.image.size(), QSize(row.pixels, row.pixels));
        EXPECT_TRUE(near(picture.image.pixelColor(row.pixels / 2, row.pixels / 2), Qt::red));
    }
}

}
}

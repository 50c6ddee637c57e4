/*
 * Checks that text in metafiles survives the step from single-byte character sets to UTF-8. One
 * test draws whole WMF files through loadPicture and counts the painted pixels; the other calls
 * the two rewriting functions directly and compares their output, first the WMF records and then
 * the SVG text.
 */
#include "Fixtures.h"

#include "core/Exception.h"
#include "pictures/MetafileText.h"
#include "pictures/Picture.h"

#include <gtest/gtest.h>

namespace autorun {
namespace {

// Counts the pixels that are more than half opaque; each comparison adds 0 or 1.
int inkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    }
    return count;
}

// The records that set a window of `side` units square at 0,0; the text records are appended to
// them.
QByteArray windowOf(int side)
{
    test::Bytes records;
    records.le32(5).le16(0x020B).le16(0).le16(0);
    records.le32(5).le16(0x020C).le16(side).le16(side);
    return records.bytes;
}

TEST(MetafileText, TextInAnyCharacterSetIsDrawn)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        int charset;
        const char* face;
        QByteArray text;
    };
    const Case cases[] = {
        { "Cyrillic", 204, "Arial", "\xCC\xE5\xED\xFE" },
        { "default character set", 1, "Arial", "\xCF\xF3\xF1\xEA" },
        { "Western", 0, "Times New Roman", "Caf\xE9" },
        { "Symbol", 2, "Symbol", "\x61\x62\xA5\xB1" },
        { "XML's own signs", 0, "Arial", "a & b < c" },
        { "a Cyrillic face name", 204, "\xC0\xF0\xE8\xE0\xEB", "\xC0" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QByteArray wmf = test::placeableWmf(windowOf(100) + test::wmfText(row.charset, row.face, row.text), 100, 100, 96);
        try {
            const Picture picture = loadPicture(test::writeFile(dir, "t.wmf", wmf));
            // The count shows that glyphs were painted, not which ones; the next test checks the
            // characters.
            EXPECT_GT(inkPixels(picture.image), 10);
        } catch (const Exception& error) {
            ADD_FAILURE() << error.message();
        }
    }
}

// The strings of the text records of a placeable WMF, as UTF-8.
std::vector<QString> textsOf(const QByteArray& wmf)
{
    std::vector<QString> texts;
    const auto word = [&](qsizetype at) { return static_cast<unsigned char>(wmf[at]) | (static_cast<unsigned char>(wmf[at + 1]) << 8); };
    // Records start after the 22-byte placeable header and the 18-byte WMF header.
    for (qsizetype at = 22 + 18; at + 6 <= wmf.size();) {
        const qsizetype words = word(at) | (word(at + 2) << 16);
        if (word(at + 4) == 0x0521)
            texts.push_back(QString::fromUtf8(wmf.mid(at + 8, word(at + 6))));
        // A record takes at least three words, for its size and function; a smaller size is
        // damage, and a size of 0 would keep the loop in place for ever.
        if (words < 3)
            break;
        at += words * 2;
    }
    return texts;
}

TEST(MetafileText, EachTextTakesTheCharacterSetOfItsFont)
{
    test::Bytes free;
    free.le32(4).le16(0x01F0).le16(0); // DeleteObject 0: the next font takes slot 0 again
    test::Bytes pen;
    pen.le32(8).le16(0x02FA).le16(5).le16(0).le16(0).le32(0); // a pen in slot 1, selected: the font stays
    pen.le32(4).le16(0x012D).le16(1);
    // The slots follow the object table: the second font reuses the freed slot 0, the pen holds
    // slot 1, and later fonts take 2 to 5. The same kind of byte must decode differently by font:
    // 0xC0 is А under 204, while 0x80 is А under 255.
    const QByteArray records = windowOf(100) + test::wmfText(204, "Arial", "\xC0\xC1") + free.bytes + test::wmfText(2, "Symbol", "a\xB1")
        + pen.bytes + test::wmfText(0, "Arial", "\xE9", 2) + test::wmfText(1, "Arial", "\xFF", 3) + test::wmfText(255, "Terminal", "\x80", 4)
        + test::wmfText(238, "Arial", "plain", 5);
    const QByteArray rewritten = wmfWithUtf8Text(test::placeableWmf(records, 100, 100, 96));
    EXPECT_EQ(textsOf(rewritten), (std::vector<QString> { "АБ", "α±", "é", "я", "А", "plain" }));
    // The header counts the longer records.
    const auto word = [&](qsizetype at) { return static_cast<unsigned char>(rewritten[at]) | (static_cast<unsigned char>(rewritten[at + 1]) << 8); };
    // The WMF header keeps the file size in words, without the 22 bytes of the placeable header.
    EXPECT_EQ((word(22 + 6) | (word(22 + 8) << 16)) * 2, rewritten.size() - 22);

    // Valid UTF-8 (D0 90) must stay as it is, while the lone byte C0 is read as Windows-1251; both
    // come out as А. The description outside the text elements is converted too, and bare & and <
    // inside them are escaped.
    const QByteArray svg = "<svg><desc>\xCA\xE0\xF0\xF2\xE8\xED\xEA\xE0</desc>\n<text x=\"0\"\n\t>\xD0\x90 & b</text>\n"
                           "<text x=\"1\"\n\t>\xC0<</text>\n</svg>";
    EXPECT_EQ(QString::fromUtf8(svgWithEscapedText(svg)),
        QString::fromUtf8("<svg><desc>Картинка</desc>\n<text x=\"0\"\n\t>А &amp; b</text>\n<text x=\"1\"\n\t>А&lt;</text>\n</svg>"));
}

}
}

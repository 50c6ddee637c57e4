/*
 * Checks readRtf by the text, formats, alignment and pictures of the document it fills, and
 * writeRtf by reading its output back in. Text cases go through textOf, which reads a string into
 * a document of its own. Format cases copy the fragments out with runsOf and look one up with
 * runWith by a piece of its text. Damaged and random input is held to the same standard as good
 * input: reading has to end, and the text has to be the expected one or survive a round trip.
 */
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace autorun {
namespace {

// Holds copies of a fragment's text and format, so that runs of two documents can be set side by
// side.
struct TextRun {
    QString text;
    QTextCharFormat format;
};

// Lists the fragments in document order. Paragraph ends leave no mark in the list, and an empty
// paragraph adds nothing to it.
std::vector<TextRun> runsOf(const QTextDocument& document)
{
    std::vector<TextRun> runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            runs.push_back({ it.fragment().text(), it.fragment().charFormat() });
    }
    return runs;
}

// Finds the first run that contains `text`, case-sensitively, or null. Because a part is enough,
// the order of the source matters: "no" also occurs in "mono", but the run meant by the test comes
// earlier. The result points into `runs` and is not a copy.
const TextRun* runWith(const std::vector<TextRun>& runs, const QString& text)
{
    for (const TextRun& run : runs) {
        if (run.text.contains(text))
            return &run;
    }
    return nullptr;
}

// A \line comes out as U+2028, which toRawText leaves alone; only paragraph separators turn into
// newlines.
QString textOf(std::string_view rtf)
{
    QTextDocument document;
    readRtf(rtf, document);
    return document.toRawText().replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
}

TEST(RtfReader, Text)
{
    struct Case {
        const char* name;
        std::string rtf;
        QString text;
    };
    const Case cases[] = {
        { "plain", R"({\rtf1 Hello world})", "Hello world" },
        { "paragraphs and line breaks", R"({\rtf1 one\par two\line three})", QString("one\ntwo") + QChar(0x2028) + "three" },
        { "control symbol paragraph", "{\\rtf1 a\\\r\nb}", "a\nb" },
        { "tabs", R"({\rtf1 a\tab b})", "a\tb" },
        { "escaped braces and backslash", R"({\rtf1 \{x\}\\})", "{x}\\" },
        { "source line breaks are not text", "{\\rtf1 a\r\nb}", "ab" },
        { "hex in the document code page", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})", QString::fromUtf8("Привет") },
        { "default code page is 1252", R"({\rtf1\ansi caf\'e9})", QString::fromUtf8("café") },
        { "font charset decides", R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fcharset204 Arial;}{\f1\fcharset238 Arial;}}\f0\'e0\f1\'e0})", QString::fromUtf8("аŕ") },
        { "default font's charset", R"({\rtf1\ansi\deff1{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset161 B;}}\'e1})", QString::fromUtf8("α") },
        { "unicode with one skipped byte", R"({\rtf1 \u1046?\u1046\'3f!})", QString::fromUtf8("ЖЖ!") },
        { "unicode skip count", R"({\rtf1\uc2 \u1046ab c})", QString::fromUtf8("Ж c") },
        { "negative unicode", R"({\rtf1 \u-3913?})", QString(QChar(0xF0B7)) },
        { "surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", QString::fromUtf8("😀") },
        { "ignorable destination", R"({\rtf1 a{\*\generator Writer;}b})", "ab" },
        { "stylesheet and info", R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}}body})", "body" },
        { "field result kept, instruction skipped", R"({\rtf1{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", "link" },
        { "binary data skipped", "{\\rtf1 a{\\*\\blob\\bin4 }}{{}b}", "ab" },
        { "unknown words ignored", R"({\rtf1\fancyword12 x\other-5 y})", "xy" },
        { "section and page breaks end paragraphs", R"({\rtf1 a\sect b\page c})", "a\nb\nc" },
        { "font code page", R"({\rtf1{\fonttbl{\f0\cpg1251 A;}}\f0\'e0})", QString::fromUtf8("а") },
        { "special characters", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})", QString::fromUtf8("—–•‘’“”") },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(textOf(row.rtf), row.text);
    }
}

TEST(RtfReader, CharacterFormats)
{
    QTextDocument document;
    // The colour table starts with an empty entry, the lone semicolon, which takes index 0; that
    // makes \cf1 red and \cf2 blue. The capitals in BOLDON and BOLDOFF keep these runs from
    // matching the search for "bold".
    readRtf(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
            R"(\f0\fs20 plain {\b bold} after {\i italic} {\ul under}{\ulnone  no} {\strike struck} )"
            R"({\cf1 red} {\cf2\fs36 big blue} {\f1 mono} \b BOLDON\b0 BOLDOFF})",
        document);
    const auto runs = runsOf(document);
    // A missing run is reported with its text and replaced by a default format, so the remaining
    // checks still run instead of dereferencing null.
    const auto format = [&](const char* text) {
        const TextRun* run = runWith(runs, text);
        EXPECT_NE(run, nullptr) << text;
        return run ? run->format : QTextCharFormat();
    };
    EXPECT_EQ(format("plain").fontWeight(), QFont::Normal);
    // \fs counts half points: 20 means 10 points, and the 36 further on means 18.
    EXPECT_EQ(format("plain").fontPointSize(), 10.0);
    EXPECT_EQ(format("plain").fontFamilies().toStringList(), QStringList { "Arial" });
    EXPECT_EQ(format("bold").fontWeight(), QFont::Bold);
    EXPECT_TRUE(format("italic").fontItalic());
    EXPECT_FALSE(format("bold").fontItalic());
    EXPECT_TRUE(format("under").fontUnderline());
    EXPECT_FALSE(format("no").fontUnderline());
    EXPECT_TRUE(format("struck").fontStrikeOut());
    EXPECT_EQ(format("red").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(format("big blue").foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(format("big blue").fontPointSize(), 18.0);
    EXPECT_EQ(format("mono").fontFamilies().toStringList(), QStringList { "Courier New" });
    EXPECT_EQ(format("BOLDON").fontWeight(), QFont::Bold);
    EXPECT_EQ(format("BOLDOFF").fontWeight(), QFont::Normal);
    // Groups restore what they changed.
    EXPECT_EQ(format("after").fontWeight(), QFont::Normal);
    EXPECT_EQ(format("after").fontPointSize(), 10.0);
}

TEST(RtfReader, Alignment)
{
    QTextDocument document;
    // The third paragraph changes the alignment without a \pard before it, while the fourth has
    // nothing but \pard, which must bring back the left alignment.
    readRtf(R"({\rtf1\pard\qc centre\par\pard\qr right\par\qj justified\par\pard left})", document);
    const Qt::Alignment expected[] = { Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify, Qt::AlignLeft };
    // The loop below indexes `expected` by paragraph, so a fifth one would read past its end; a
    // wrong count stops the test here.
    ASSERT_EQ(document.blockCount(), 4);
    int i = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++i)
        EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, expected[i]) << block.text().toStdString();
}

TEST(RtfReader, UnderlineStyles)
{
    for (const char* style : { "ul", "uld", "uldb", "ulw", "uldash", "ulth", "ulwave" }) {
        SCOPED_TRACE(style);
        QTextDocument document;
        readRtf(std::string(R"({\rtf1 {\)") + style + R"( on}{\)" + style + R"(0 off}})", document);
        const auto runs = runsOf(document);
        ASSERT_TRUE(runWith(runs, "on") && runWith(runs, "off"));
        EXPECT_TRUE(runWith(runs, "on")->format.fontUnderline());
        EXPECT_FALSE(runWith(runs, "off")->format.fontUnderline());
    }
}

TEST(RtfReader, LeftAlignmentAfterAnother)
{
    QTextDocument document;
    // There is no \pard here, so the second paragraph would stay centred if \ql did not set the
    // alignment itself.
    readRtf(R"({\rtf1\qc centre\par\ql left})", document);
    ASSERT_EQ(document.blockCount(), 2);
    EXPECT_EQ(document.lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

std::string hexOf(const QByteArray& bytes)
{
    return bytes.toHex().toStdString();
}

// Gives the bytes of a 6 by 4 image file in memory. The size is small and unlike the displayed
// sizes in the tests, which lets them tell stored pixels from shown ones. The pixels are filled
// first because a new QImage is uninitialised.
QByteArray encodedImage(const char* format)
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(RtfReader, EmbeddedPictures)
{
    struct Case {
        const char* blip;
        const char* format;
    };
    for (const Case row : { Case { "pngblip", "PNG" }, Case { "jpegblip", "JPEG" } }) {
        SCOPED_TRACE(row.blip);
        const QByteArray bytes = encodedImage(row.format);
        // The same picture is offered twice, as RTF writers do: \shppict holds the modern form and
        // \nonshppict a metafile for older readers. Reading both would put two replacement
        // characters between "before" and "after"; reading neither would leave none.
        const std::string rtf = std::string(R"({\rtf1 before{\*\shppict{\pict\)") + row.blip + R"(\picwgoal1500\pichgoal300 )"
            + hexOf(bytes) + R"(}}{\nonshppict{\pict\wmetafile8 0102}}after})";
        QTextDocument document;
        readRtf(rtf, document);
        EXPECT_EQ(document.toPlainText(), QString("before") + QChar(QChar::ObjectReplacementCharacter) + "after");
        const TextRun* picture = runWith(runsOf(document), QString(QChar(QChar::ObjectReplacementCharacter)));
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->format.isImageFormat());
        const QTextImageFormat format = picture->format.toImageFormat();
        // Goal sizes are in twips, 1440 to the inch. At 96 pixels to the inch one pixel is 15
        // twips, so 1500 gives 100 and 300 gives 20.
        EXPECT_EQ(format.width(), 100.0);
        EXPECT_EQ(format.height(), 20.0);
        // The format's name is the key of the image among the document's resources. The stored
        // image keeps its own pixels; the goal size affects the format alone.
        const QImage shown = document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
        EXPECT_EQ(shown.size(), QSize(6, 4));
    }
}

// Scales are in percent of the goal size, each direction on its own.
TEST(RtfReader, PictureScales)
{
    const std::string rtf = R"({\rtf1 {\pict\pngblip\picwgoal1500\pichgoal300\picscalex50\picscaley200 )"
        + hexOf(encodedImage("PNG")) + "}}";
    QTextDocument document;
    readRtf(rtf, document);
    const TextRun* picture = runWith(runsOf(document), QString(QChar(QChar::ObjectReplacementCharacter)));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->format.isImageFormat());
    // 1500 twips are 100 pixels, halved to 50; 300 twips are 20 pixels, doubled to 40.
    EXPECT_EQ(picture->format.toImageFormat().width(), 50.0);
    EXPECT_EQ(picture->format.toImageFormat().height(), 40.0);
}

TEST(RtfReader, HostileInputEndsCleanly)
{
    // The x sits inside 100000 open groups and is expected to be dropped, while the b after the
    // closing braces must appear. So groups beyond the depth limit still have to be counted, or
    // the braces would no longer pair up.
    std::string deep = "{\\rtf1 a";
    for (int i = 0; i < 100000; ++i)
        deep += "{\\b ";
    deep += "x";
    for (int i = 0; i < 100000; ++i)
        deep += "}";
    deep += "b}";
    // Here 20000 groups follow one another without nesting, and their text must be complete: the
    // limit is on depth, not on the number of groups.
    std::string wide = "{\\rtf1 ";
    for (int i = 0; i < 20000; ++i)
        wide += "{x}";
    wide += "}";
    struct Case {
        const char* name;
        std::string rtf;
        QString expected;
    };
    // Input that breaks off keeps the text read so far, and a bad hex escape loses its \' but
    // leaves "zz" as text. The case with a zero byte passes its length, 11, because a string built
    // from the bare literal would end at the zero.
    const Case cases[] = {
        { "text after the document's brace", "{\\rtf1 a}}}b", "a" },
        { "unclosed groups", "{\\rtf1 a{\\b b{\\i c", "abc" },
        { "groups nested far too deep", deep, "ab" },
        { "many sibling groups", wide, QString(20000, 'x') },
        { "huge numbers", "{\\rtf1\\fs99999999999999999999 a\\cf-99999999999 b\\uc999999999 c\\u99999999999999 d}", "abc" },
        { "huge font number", "{\\rtf1{\\fonttbl{\\f2147483647\\fcharset204 X;}}\\f2147483647 \\'e0}", QString::fromUtf8("а") },
        { "truncated hex", "{\\rtf1 a\\'4", "a" },
        { "hex with bad digits", "{\\rtf1 a\\'zzb}", "azzb" },
        { "lone backslash at the end", "{\\rtf1 a\\", "a" },
        { "overlong control word", "{\\rtf1 a\\" + std::string(5000, 'q') + " b}", "ab" },
        { "binary length beyond the end", "{\\rtf1 a\\bin999999999 xyz", "a" },
        { "negative binary length", "{\\rtf1 a\\bin-5 b}", "ab" },
        { "picture hex truncated", "{\\rtf1 a{\\pict\\pngblip 89504e4", "a" },
        { "picture that is not one", "{\\rtf1 a{\\pict\\pngblip 00112233}b}", "ab" },
        { "zero bytes", std::string("{\\rtf1 a\0b}", 11), "ab" },
        { "empty", "", "" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Replacement characters are removed first, so the cases leave open whether a broken
        // picture leaves a placeholder behind.
        EXPECT_EQ(textOf(row.rtf).remove(QChar(QChar::ObjectReplacementCharacter)), row.expected);
    }
}

// Random mixes of the characters RTF gives meaning to, under a fixed seed: every one ends
// without a crash, and writing the result reads back to the same text.
TEST(RtfReader, RandomControlSoupEndsCleanly)
{
    const char alphabet[] = "{}\\*'0123456789abcdefuBicfsparqlnbintpgbliph- ;\xe0";
    uint32_t seed = 12345;
    const auto next = [&] {
        // A linear congruential generator that wraps at 32 bits. Its low bits repeat after short
        // periods, so they are shifted out. The seed runs on through the rounds, so a round cannot
        // be repeated without those before it; the failure message therefore prints the input.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        std::string rtf = "{\\rtf1 ";
        const size_t length = next() % 400;
        // sizeof counts the literal's closing zero, which the - 1 keeps out of the choice.
        for (size_t i = 0; i < length; ++i)
            rtf.push_back(alphabet[next() % (sizeof alphabet - 1)]);
        QTextDocument document;
        readRtf(rtf, document);
        QTextDocument again;
        readRtf(writeRtf(document), again);
        EXPECT_EQ(again.toPlainText(), document.toPlainText()) << rtf;
    }
}

TEST(RtfWriter, ReadWriteReadKeepsTextAndFormats)
{
    const std::string source = R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset204 Arial;}{\f1\fcharset204 Courier New;}})"
                               R"({\colortbl;\red200\green10\blue30;}\pard\qc\f0\fs28 \'cf\'f0\'e8\'e2\'e5\'f2 {\b bold}{\i  italic}\par)"
                               R"(\pard\qr {\cf1 colour} {\ul u}{\strike s}\par\pard\qj {\f1\fs40 big} \{\}\\ \u8364? \u1046?\line end\tab x})";
    QTextDocument first;
    readRtf(source, first);
    const std::string written = writeRtf(first);
    SCOPED_TRACE(written);
    EXPECT_EQ(written.find_first_of(std::string("\x80\xff", 2)), std::string::npos) << "non-ASCII bytes are escaped";
    EXPECT_NE(written.find("\\'cf\\'f0"), std::string::npos) << written;
    QTextDocument second;
    readRtf(written, second);
    EXPECT_EQ(second.toPlainText(), first.toPlainText());
    // Two \par make three paragraphs; a writer that ended the last one with \par too could add an
    // empty fourth on reading.
    EXPECT_EQ(second.blockCount(), 3);

    const auto before = runsOf(first);
    const auto after = runsOf(second);
    for (const char* text : { "Привет", "bold", "italic", "colour", "u", "s", "big", "€", "Ж", "end" }) {
        SCOPED_TRACE(text);
        const TextRun* a = runWith(before, QString::fromUtf8(text));
        const TextRun* b = runWith(after, QString::fromUtf8(text));
        // Both runs must exist before they are dereferenced. The formats are then compared with
        // the first reading, not with fixed values, so this loop tests the round trip alone.
        ASSERT_TRUE(a && b);
        EXPECT_EQ(b->format.fontWeight(), a->format.fontWeight());
        EXPECT_EQ(b->format.fontItalic(), a->format.fontItalic());
        EXPECT_EQ(b->format.fontUnderline(), a->format.fontUnderline());
        EXPECT_EQ(b->format.fontStrikeOut(), a->format.fontStrikeOut());
        EXPECT_EQ(b->format.fontPointSize(), a->format.fontPointSize());
        EXPECT_EQ(b->format.foreground().color(), a->format.foreground().color());
        EXPECT_EQ(b->format.fontFamilies(), a->format.fontFamilies());
    }
    std::vector<Qt::Alignment> alignments;
    for (QTextBlock block = second.begin(); block.isValid(); block = block.next())
        alignments.push_back(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    EXPECT_EQ(alignments, (std::vector<Qt::Alignment> { Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify }));
}

}
}

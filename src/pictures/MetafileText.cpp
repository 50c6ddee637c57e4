/*
 * Rewrites the text of a metafile at two stages: in the WMF's binary records, and in the text
 * elements of an SVG. The WMF pass walks the record chain once, replaying object creation,
 * deletion and selection to know the character set in force at each text record, and rebuilds only
 * the records that hold non-ASCII text. Sizes depend on that rebuilding, so the header is
 * corrected last. The SVG pass keeps no state and shares none with the first.
 */
#include "pictures/MetafileText.h"

#include "core/ByteOrder.h"
#include "core/Cp1251.h"
#include "pictures/SymbolFont.h"
#include "rtf/CodePages.h"

#include <QString>

#include <algorithm>
#include <cstdint>

namespace autorun {

namespace {

// The functions that fill or free a slot of the object table, select from it or draw text; records
// of other functions are copied through unchanged.
enum Function : uint16_t {
    CreatePalette = 0x00F7,
    CreatePatternBrush = 0x01F9,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    DibCreatePatternBrush = 0x0142,
    CreateRegion = 0x06FF,
    DeleteObject = 0x01F0,
    SelectObject = 0x012D,
    TextOut = 0x0521,
    ExtTextOut = 0x0A32,
};

constexpr int defaultCharset = 1;
constexpr int symbolCharset = 2;
constexpr int oemCharset = 255;
constexpr uint16_t opaqueOrClipped = 0x0006; // ExtTextOut options that add a rectangle

uint32_t read(const QByteArray& data, qsizetype at, int bytes)
{
    return littleEndian({ data.constData(), static_cast<size_t>(data.size()) }, static_cast<size_t>(at), static_cast<size_t>(bytes));
}

void append(QByteArray& data, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        data.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void write(QByteArray& data, qsizetype at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        data[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Counts pens, brushes, palettes and regions as well as fonts: each takes a slot, and leaving one
// out would shift the index of every object created after it.
bool createsObject(uint16_t function)
{
    static constexpr uint16_t creators[] { CreatePalette, CreatePatternBrush, CreatePenIndirect, CreateFontIndirect,
        CreateBrushIndirect, DibCreatePatternBrush, CreateRegion };
    return std::find(std::begin(creators), std::end(creators), function) != std::end(creators);
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QByteArray utf8Of(QByteArrayView bytes, int charset)
{
    if (charset == symbolCharset)
        return symbolFontText(bytes).toUtf8();
    if (charset == defaultCharset)
        return decodeCodePage(bytes, 1251).toUtf8();
    if (charset == oemCharset)
        return decodeCodePage(bytes, 866).toUtf8();
    // A character set with no code page known for it (0) is read as 1251.
    const int codePage = codePageOfCharset(charset);
    return decodeCodePage(bytes, codePage == 0 ? 1251 : codePage).toUtf8();
}

// The text record with `text` in place of its string, without character spacing.
QByteArray textRecord(const QByteArray& record, uint16_t function, qsizetype textAt, qsizetype textLength, const QByteArray& text)
{
    QByteArray padded = text;
    if (padded.size() % 2)
        padded.append('\0');
    QByteArray out;
    // Holds the place of the record's size, which is known only once the new string is in.
    append(out, 0, 4);
    append(out, function, 2);
    if (function == TextOut) {
        // The count leaves out the padding byte: five Cyrillic letters in 1251 become 10 bytes,
        // and a string of 11 is counted as 11 but takes 12.
        append(out, static_cast<uint32_t>(text.size()), 2);
        out += padded;
        // The old string is padded to a whole word too: 5 bytes at offset 8 end at 13, so y starts
        // at 14.
        const qsizetype after = textAt + textLength + (textLength % 2);
        out += record.mid(after, 4); // y, x
    } else {
        out += record.mid(6, 4); // y, x
        append(out, static_cast<uint32_t>(text.size()), 2);
        // Two bytes of options, or ten with the rectangle. The spacing array after the old string
        // is not copied.
        out += record.mid(12, textAt - 12); // options and the rectangle
        out += padded;
    }
    write(out, 0, static_cast<uint32_t>(out.size() / 2), 4);
    return out;
}

}

QByteArray wmfWithUtf8Text(const QByteArray& wmf)
{
    qsizetype at = 0;
    if (wmf.size() >= 22 && read(wmf, 0, 4) == 0x9AC6CDD7)
        at = 22;
    if (wmf.size() < at + 18)
        return wmf;
    const qsizetype headerAt = at;
    // The header gives its own length in words, usually 9, so records start 18 bytes after it.
    at += static_cast<qsizetype>(read(wmf, at + 2, 2)) * 2;
    QByteArray out = wmf.left(at);
    std::vector<int> objects; // a font's character set, or -1 for any other object
    std::vector<bool> used;
    int current = defaultCharset;
    bool changed = false;
    uint32_t largest = 0;
    while (at + 6 <= wmf.size()) {
        const uint64_t words = read(wmf, at, 4);
        const uint16_t function = static_cast<uint16_t>(read(wmf, at + 4, 2));
        // A record is at least 3 words, its size and function; a size of 0 would keep the walk in
        // place. The sum is taken in 64 bits so that a huge size cannot wrap past the check.
        if (words < 3 || static_cast<uint64_t>(at) + words * 2 > static_cast<uint64_t>(wmf.size()))
            return wmf;
        QByteArray record = wmf.mid(at, static_cast<qsizetype>(words * 2));
        const qsizetype end = record.size();
        if (createsObject(function)) {
            // A new object takes the lowest free slot, as records name objects by slot: after
            // slots 0 and 1 are filled and 0 is deleted, the next object is 0 again.
            const auto freeSlot = std::find(used.begin(), used.end(), false);
            const size_t slot = static_cast<size_t>(freeSlot - used.begin());
            if (freeSlot == used.end()) {
                used.push_back(false);
                objects.push_back(-1);
            }
            used[slot] = true;
            // The character set is byte 13 of the font description, which follows the 6 bytes of
            // size and function; a record too short to hold it counts as no font.
            objects[slot] = function == CreateFontIndirect && end >= 6 + 14 ? static_cast<unsigned char>(record[6 + 13]) : -1;
        } else if ((function == DeleteObject || function == SelectObject) && end >= 8) {
            const size_t slot = read(record, 6, 2);
            if (function == DeleteObject && slot < used.size())
                used[slot] = false;
            else if (function == SelectObject && slot < used.size() && used[slot] && objects[slot] >= 0)
                current = objects[slot];
        } else if ((function == TextOut && end >= 8) || (function == ExtTextOut && end >= 14)) {
            const qsizetype length = read(record, function == TextOut ? 6 : 10, 2);
            const bool rectangle = function == ExtTextOut && (read(record, 12, 2) & opaqueOrClipped) != 0;
            const qsizetype textAt = function == TextOut ? 8 : 14 + (rectangle ? 8 : 0);
            // A string said to run past its record is taken as empty, so that record is copied as
            // it stands.
            const QByteArrayView text = textAt + length <= end ? QByteArrayView(record).sliced(textAt, length) : QByteArrayView();
            if (!text.isEmpty() && !isAscii(text)) {
                record = textRecord(record, function, textAt, length, utf8Of(text, current));
                changed = true;
            }
        }
        largest = std::max(largest, static_cast<uint32_t>(record.size() / 2));
        out += record;
        // Steps by the original size, as a rewritten record may be longer or shorter than the one
        // read.
        at += static_cast<qsizetype>(words * 2);
        if (function == 0)
            break;
    }
    if (!changed)
        return wmf;
    // The header's file size and largest record, both in 16-bit words.
    write(out, headerAt + 6, static_cast<uint32_t>((out.size() - (headerAt)) / 2), 4);
    // The larger of the two is kept, so the header's figure can grow but never shrinks.
    write(out, headerAt + 12, std::max(largest, read(out, headerAt + 12, 4)), 4);
    return out;
}

QByteArray svgWithEscapedText(const QByteArray& svg)
{
    // Applied to each piece separately, so a font name in 1251 in the markup does not make valid
    // UTF-8 text nearby be read as 1251.
    const auto asUtf8 = [](QByteArrayView bytes) {
        const std::string_view view(bytes.data(), static_cast<size_t>(bytes.size()));
        return isValidUtf8(view) ? QString::fromUtf8(bytes) : QString::fromStdString(cp1251ToUtf8(view));
    };
    QByteArray out;
    qsizetype done = 0;
    for (qsizetype start = svg.indexOf("<text"); start >= 0; start = svg.indexOf("<text", done)) {
        const qsizetype contentStart = svg.indexOf('>', start);
        const qsizetype contentEnd = contentStart < 0 ? -1 : svg.indexOf("</text>", contentStart);
        // A text element that is never closed ends the search; the rest is then copied without
        // escaping.
        if (contentEnd < 0)
            break;
        // The markup up to and including the opening tag's end goes out unescaped.
        out += asUtf8(QByteArrayView(svg).sliced(done, contentStart + 1 - done)).toUtf8();
        out += asUtf8(QByteArrayView(svg).sliced(contentStart + 1, contentEnd - contentStart - 1)).toHtmlEscaped().toUtf8();
        // Stops before the closing tag, which goes out with the next piece of markup or the final
        // one.
        done = contentEnd;
    }
    out += asUtf8(QByteArrayView(svg).sliced(done)).toUtf8();
    return out;
}

}

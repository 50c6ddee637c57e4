/*
 * Writes a QTextDocument as one RTF string. The body is built first, block by block and fragment
 * by fragment, and collects fonts and colours in the order of their first use. The header with
 * both tables is put together afterwards but placed in front. The numbers in the body are
 * positions in those tables, so entries may only be appended.
 */
#include "rtf/RtfWriter.h"

#include "rtf/AnsiText.h"

#include <QColor>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace autorun {

namespace {

// Given to every font, so that readers take the "\'hh" bytes as Windows-1251, in line with
// "\ansicpg1251".
constexpr int cyrillicCharset = 204;

std::string alignmentWord(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return "\\qc";
    if (alignment & Qt::AlignRight)
        return "\\qr";
    if (alignment & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

// Escapes text for RTF output; the byte of the code page when it has one, "\u" otherwise.
void appendEscaped(std::string& out, QStringView text)
{
    char hex[8];
    for (const QChar ch : text) {
        const char16_t unit = ch.unicode();
        if (unit == '\\' || unit == '{' || unit == '}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(unit));
        } else if (unit == '\t') {
            out.append("\\tab ");
        } else if (unit == 0x2028 || unit == '\n') {
            // Qt keeps a line break inside a paragraph as U+2028; it must not become "\par".
            out.append("\\line ");
        } else if (unit == 0x00A0) {
            out.append("\\~");
        } else if (unit >= 0x20 && unit < 0x80) {
            // Control characters and the placeholder Qt keeps for an inline object have no text to
            // write.
            out.push_back(static_cast<char>(unit));
        } else if (unit < 0x20 || unit == QChar::ObjectReplacementCharacter) {
            continue;
        } else {
            if (const auto ansi = ansiByteOf(ch)) {
                // Without the cast a negative char would print as eight digits; Cyrillic U+0410
                // becomes "\'c0".
                std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(*ansi));
                out.append(hex);
            } else {
                // Signed 16-bit, as readers expect, followed by the one replacement byte of \uc1.
                out.append("\\u");
                out.append(std::to_string(static_cast<int16_t>(unit)));
                out.push_back('?');
            }
        }
    }
}

// Returns the position of the value and appends it when it is new.
template<typename T>
int indexOf(std::vector<T>& table, const T& value)
{
    auto found = std::find(table.begin(), table.end(), value);
    if (found == table.end()) {
        table.push_back(value);
        return static_cast<int>(table.size()) - 1;
    }
    return static_cast<int>(found - table.begin());
}

QString familyOf(const QTextCharFormat& format, const QTextDocument& document)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty())
        return families.front();
    return document.defaultFont().family();
}

double pointSizeOf(const QTextCharFormat& format, const QTextDocument& document)
{
    const double size = format.fontPointSize();
    if (size > 0)
        return size;
    // A default font sized in pixels reports -1 here, hence the fixed size below.
    const double fallback = document.defaultFont().pointSizeF();
    return fallback > 0 ? fallback : 12.0;
}

}

std::string writeRtf(const QTextDocument& document)
{
    std::vector<QString> fonts;
    std::vector<QRgb> colors;
    std::string body;

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Resets the paragraph properties, so each block depends on its own words alone.
        body.append("\\pard");
        body.append(alignmentWord(block.blockFormat().alignment()));
        body.push_back(' ');
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment piece = fragment.fragment();
            if (!piece.isValid())
                continue;
            const QTextCharFormat format = piece.charFormat();
            // Resets the character format, so only what is switched on needs a word.
            body.append("\\plain\\f");
            body.append(std::to_string(indexOf(fonts, familyOf(format, document))));
            body.append("\\fs");
            // Half points, rounded: 11.25 points give 23.
            body.append(std::to_string(static_cast<int>(pointSizeOf(format, document) * 2 + 0.5)));
            if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush) {
                body.append("\\cf");
                // Colour 0 is the table's empty first entry, so the first collected colour is 1.
                body.append(std::to_string(indexOf(colors, format.foreground().color().rgb()) + 1));
            }
            if (format.fontWeight() >= QFont::Bold)
                body.append("\\b");
            if (format.fontItalic())
                body.append("\\i");
            if (format.fontUnderline())
                body.append("\\ul");
            if (format.fontStrikeOut())
                body.append("\\strike");
            // Ends the last control word; otherwise text beginning with a digit would be read as
            // its parameter.
            body.push_back(' ');
            appendEscaped(body, piece.text());
        }
        // Stands only between paragraphs, since the closing brace ends the last one.
        if (block.next().isValid())
            body.append("\\par\n");
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1{\\fonttbl";
    // "\deff0" needs a font 0 even when the document has no text.
    if (fonts.empty())
        fonts.push_back(document.defaultFont().family());
    for (size_t i = 0; i < fonts.size(); ++i) {
        out.append("{\\f");
        out.append(std::to_string(i));
        out.append("\\fcharset");
        out.append(std::to_string(cyrillicCharset));
        out.push_back(' ');
        appendEscaped(out, fonts[i]);
        out.append(";}");
    }
    // The lone ";" is entry 0, the default colour.
    out.append("}{\\colortbl;");
    for (const QRgb color : colors) {
        out.append("\\red" + std::to_string(qRed(color)) + "\\green" + std::to_string(qGreen(color)) + "\\blue" + std::to_string(qBlue(color)) + ";");
    }
    out.append("}\n");
    out.append(body);
    out.append("}\n");
    return out;
}

}

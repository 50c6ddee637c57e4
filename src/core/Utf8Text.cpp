/*
 * Decides whether bytes are UTF-8 and converts them to the player's single-byte text. Two policies
 * share the helpers: one replaces what cannot be converted, the other stops with an error that
 * locates the character.
 */
#include "core/Utf8Text.h"

#include "core/CodePages.h"
#include "core/Cp1251.h"
#include "core/Exception.h"

#include <cstdio>

namespace autorun {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

char32_t codePointAt(std::string_view text, size_t offset)
{
    const auto lead = static_cast<unsigned char>(text[offset]);
    // The lead byte gives the sequence length, and the shifted mask keeps its payload bits: E2 82
    // AC has length 3, mask 0x0F, and yields U+20AC. The offset must be inside the text and on a
    // lead byte.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length && offset + i < text.size(); ++i)
        value = value << 6 | (static_cast<unsigned char>(text[offset + i]) & 0x3F);
    return value;
}

bool hasNonAscii(std::string_view text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

}

std::string_view withoutByteOrderMark(std::string_view text)
{
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    return text;
}

bool isUtf8Text(std::string_view text)
{
    return text.starts_with(ByteOrderMark) || (hasNonAscii(text) && isValidUtf8(text));
}

std::string ansiTextOf(std::string_view text)
{
    if (!isUtf8Text(text))
        return std::string(text);
    return utf8ToCp1251Replacing(withoutByteOrderMark(text), '?');
}

std::string menuTextOf(std::string_view text, std::string_view fileName)
{
    // Validity alone decides here, so a text with a byte-order mark but broken sequences keeps all
    // its bytes, mark included, unlike in ansiTextOf.
    if (!isValidUtf8(text))
        return std::string(text);
    text = withoutByteOrderMark(text);
    size_t failedAt = 0;
    if (auto ansi = utf8ToCp1251(text, &failedAt))
        return std::move(*ansi);

    // failedAt is an offset into the text after the mark was removed, so the mark does not shift
    // the reported column.
    size_t line = 1;
    size_t columnStart = 0;
    for (size_t i = 0; i < failedAt; ++i) {
        if (text[i] == '\n') {
            ++line;
            columnStart = i + 1;
        }
    }
    size_t column = 1;
    // Counts characters, not bytes: continuation bytes add 0, so a two-byte letter before the
    // failure moves the column by one.
    for (size_t i = columnStart; i < failedAt; ++i)
        column += !isContinuationByte(text[i]);
    char codePoint[16];
    std::snprintf(codePoint, sizeof codePoint, "U+%04X", static_cast<unsigned>(codePointAt(text, failedAt)));
    const int page = menuCodePage().number;
    const std::string pageName = page == 866 ? "code page 866" : "Windows-" + std::to_string(page);
    raise("%s:%s:%s: the character %s cannot be written in %s: write it another way or leave it out (--raw would pack the UTF-8 bytes, which the player shows garbled)",
        { fileName, std::to_string(line), std::to_string(column), codePoint, pageName });
}

}

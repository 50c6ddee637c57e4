/*
 * Converts text between UTF-8 and the menu code page, and folds the case of its letters. The
 * Windows-1251 tables are built at compile time, and one pointer selects the page in force. The
 * conversions and the Ansi folding read through that pointer, so a change of page changes them
 * together; the ASCII comparison does not depend on it. UTF-8 input passes through one strict
 * decoder, whose callers decide whether a bad character stops the work or is replaced. The pointer
 * is not synchronised between threads, so it has to be set before they use it.
 */
#include "core/Cp1251.h"

#include "core/CodePages.h"

#include <array>

namespace autorun {

namespace {

// Upper half of Windows-1251 (bytes 0x80 to 0xBF); 0xC0 to 0xFF are U+0410 to U+044F.
constexpr std::array<char16_t, 64> upperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Lower-case letter and its capital, for the letters outside a-z and 0xE0-0xFF.
constexpr std::array<std::pair<unsigned char, unsigned char>, 15> extraPairs = { {
    { 0x90, 0x80 }, { 0x83, 0x81 }, { 0x9A, 0x8A }, { 0x9C, 0x8C }, { 0x9D, 0x8D },
    { 0x9E, 0x8E }, { 0x9F, 0x8F }, { 0xA2, 0xA1 }, { 0xBC, 0xA3 }, { 0xB4, 0xA5 },
    { 0xB8, 0xA8 }, { 0xBA, 0xAA }, { 0xB3, 0xB2 }, { 0xBF, 0xAF }, { 0xBE, 0xBD },
} };

// One entry for each byte value, so folding a character is a single lookup.
struct CaseTables {
    std::array<unsigned char, 256> upper {};
    std::array<unsigned char, 256> lower {};
};

// Every byte starts as its own partner, so digits, signs and letters without a pair come through
// folding unchanged.
constexpr CaseTables makeCaseTables()
{
    CaseTables tables;
    for (int i = 0; i < 256; ++i) {
        tables.upper[i] = static_cast<unsigned char>(i);
        tables.lower[i] = static_cast<unsigned char>(i);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        tables.upper[c] = static_cast<unsigned char>(c - 32);
        tables.lower[c - 32] = static_cast<unsigned char>(c);
    }
    // These small letters stand 32 above their capitals, as in ASCII: 0xE0 folds to 0xC0, 0xFF to
    // 0xDF.
    for (int c = 0xE0; c <= 0xFF; ++c) {
        tables.upper[c] = static_cast<unsigned char>(c - 32);
        tables.lower[c - 32] = static_cast<unsigned char>(c);
    }
    // The distance varies here (0xB8 to 0xA8 is 16, 0xB3 to 0xB2 is 1), hence the list. Each pair
    // is entered both ways, so the two tables stay inverse for it.
    for (auto [small, capital] : extraPairs) {
        tables.upper[small] = capital;
        tables.lower[capital] = small;
    }
    return tables;
}

constexpr CaseTables caseTables = makeCaseTables();

// Entry i of `high` belongs to byte 0x80 + i: byte 0xC0 is entry 64 and gets U+0410, byte 0xFF is
// entry 127 and gets U+044F.
constexpr AnsiCodePage makeWindows1251()
{
    AnsiCodePage page { 1251, {}, caseTables.upper, caseTables.lower };
    for (size_t i = 0; i < 64; ++i) {
        page.high[i] = upperHalf[i];
        page.high[64 + i] = 0x0410 + static_cast<char32_t>(i);
    }
    return page;
}

constexpr AnsiCodePage windows1251 = makeWindows1251();

// Set once at the start, before any menu text is read (CodePages.h).
const AnsiCodePage* currentPage = &windows1251;

// Picks the shortest form by size: U+0416 becomes the bytes D0 96. The value itself is not
// checked, so the caller must pass a valid code point.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at `pos`; returns its length, 0 when it is malformed.
size_t decodeUtf8(std::string_view text, size_t pos, char32_t& cp)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // `minimum` is the smallest value that needs this length; the check at the end uses it to
        // refuse longer spellings than necessary, such as C0 80 for zero.
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Tested before the following bytes are read, so that a sequence cut off by the end of the
    // text is not read past it.
    if (pos + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (byte(pos + i) & 0x3F);
    }
    // Besides overlong forms, values past the last code point and the surrogates are malformed.
    // `cp` is left untouched in that case.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    cp = value;
    return length;
}

// Searches the page in force, which need not be Windows-1251. There U+20AC is entry 8 and so
// becomes byte 0x88.
std::optional<unsigned char> encode1251(char32_t cp)
{
    if (cp < 0x80)
        return static_cast<unsigned char>(cp);
    // The table marks bytes without a character by this value; without the test the search would
    // find such a mark and return its byte, 0x98 in Windows-1251.
    if (cp == 0xFFFD)
        return std::nullopt;
    const auto& high = currentPage->high;
    for (size_t i = 0; i < high.size(); ++i) {
        if (high[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

// Hands each character of UTF-8 text to `take` as its Windows-1251 byte, or as nothing (with
// its position) when it is broken or has no such byte; a broken byte counts as one character.
// Stops, returning false, when `take` returns false.
template <typename Take>
bool forEach1251(std::string_view text, Take take)
{
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const size_t length = decodeUtf8(text, pos, cp);
        // The length decides, because `cp` is still 0 after a broken sequence and would otherwise
        // be encoded as a zero byte.
        if (!take(length ? encode1251(cp) : std::nullopt, pos))
            return false;
        // After a broken byte decoding resumes at the very next one, so a cut-off E2 82 counts as
        // two characters.
        pos += length ? length : 1;
    }
    return true;
}

}

const AnsiCodePage& windows1251Page() { return windows1251; }
const AnsiCodePage& menuCodePage() { return *currentPage; }
// Only the address is kept: the page must live as long as text is converted or folded.
void setMenuCodePage(const AnsiCodePage& page) { currentPage = &page; }

// The cast to unsigned char matters: where char is signed, bytes from 0x80 up would be negative
// indexes.
char upperAnsi(char c) { return static_cast<char>(currentPage->upper[static_cast<unsigned char>(c)]); }
char lowerAnsi(char c) { return static_cast<char>(currentPage->lower[static_cast<unsigned char>(c)]); }

std::string upperAnsi(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = upperAnsi(c);
    return result;
}

std::string lowerAnsi(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = lowerAnsi(c);
    return result;
}

bool equalsIgnoreCaseAnsi(std::string_view a, std::string_view b)
{
    // Each character is one byte and folds to one byte, so texts of different length cannot be
    // equal.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (currentPage->upper[static_cast<unsigned char>(a[i])] != currentPage->upper[static_cast<unsigned char>(b[i])])
            return false;
    }
    return true;
}

// Bytes outside a-z must match exactly, so the result is the same under every code page.
bool equalsIgnoreCaseAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// Gives U+FFFD for a byte that the page leaves without a character.
char32_t unicodeOf1251(unsigned char byte)
{
    return byte < 0x80 ? byte : currentPage->high[byte - 0x80];
}

std::string cp1251ToUtf8(std::string_view text)
{
    std::string result;
    // Two bytes suffice for a Cyrillic letter; characters of three, such as U+20AC, may make the
    // string grow further.
    result.reserve(text.size() * 2);
    for (char c : text)
        appendUtf8(result, unicodeOf1251(static_cast<unsigned char>(c)));
    return result;
}

// All or nothing: the first character that is broken or not in the page ends the conversion.
// `failedAt` may be null; it receives a byte offset into the UTF-8 text and is written only on
// failure.
std::optional<std::string> utf8ToCp1251(std::string_view text, size_t* failedAt)
{
    std::string result;
    result.reserve(text.size());
    const bool whole = forEach1251(text, [&](std::optional<unsigned char> encoded, size_t pos) {
        if (!encoded) {
            if (failedAt)
                *failedAt = pos;
            return false;
        }
        result.push_back(static_cast<char>(*encoded));
        return true;
    });
    if (!whole)
        return std::nullopt;
    return result;
}

// Never stops: a whole character that the page lacks gives one replacement, however many bytes it
// took, while broken input gives one for each bad byte.
std::string utf8ToCp1251Replacing(std::string_view text, char replacement)
{
    std::string result;
    result.reserve(text.size());
    forEach1251(text, [&](std::optional<unsigned char> encoded, size_t) {
        result.push_back(encoded ? static_cast<char>(*encoded) : replacement);
        return true;
    });
    return result;
}

// Judges the encoding alone, not whether the page holds the characters; empty text is valid.
bool isValidUtf8(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();) {
        char32_t cp = 0;
        const size_t length = decodeUtf8(text, pos, cp);
        if (!length)
            return false;
        pos += length;
    }
    return true;
}

}

/*
 * Builds the content of a QTextDocument from RTF bytes in one pass. Each text byte goes to the
 * destination of the innermost group, while control words and symbols act on the state at the top
 * of the group stack. Document text waits in two stages: raw bytes in m_bytes while the code page
 * holds, then decoded text in m_run while the character format and table level hold. flushRun
 * inserts that run through a cursor shared with RtfTables, so pending text must be flushed before
 * a paragraph, cell or picture is placed.
 */
#include "rtf/RtfDocumentReader.h"

#include "core/IntegerText.h"
#include "rtf/CodePages.h"

#include <QImage>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace autorun::rtf {

namespace {

// Deeper groups than this are skipped whole: real documents nest a few dozen levels, and a
// bound keeps hostile input from growing the group stack without end.
constexpr size_t maximumDepth = 512;
// No control word the reader knows is longer; a longer one is read as none.
constexpr size_t maximumWordLength = 32;
// Digits beyond what an int holds only make the number larger: it is clamped anyway.
constexpr int maximumDigits = 10;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}

DocumentReader::DocumentReader(std::string_view input, QTextDocument& document)
    : m_input(input)
    , m_document(document)
    , m_cursor(&document)
    , m_tables(m_cursor)
{
    m_groups.reserve(64);
    // The bottom entry stands for what lies outside all braces. closeGroup leaves it in place, so
    // state() has an entry to return.
    m_groups.push_back(GroupState {});
}

void DocumentReader::run()
{
    m_document.clear();
    // Loading is not an edit the user could undo, and recording it would double the cost.
    const bool undo = m_document.isUndoRedoEnabled();
    m_document.setUndoRedoEnabled(false);
    // Assigned in place, because m_tables holds a reference to this cursor.
    m_cursor = QTextCursor(&m_document);
    m_cursor.beginEditBlock();
    while (m_at < m_input.size() && !m_documentClosed) {
        const char c = m_input[m_at++];
        if (m_overflowDepth > 0)
            skipTooDeep(c);
        else
            readByte(c);
    }
    // Input that stops before its last brace still has a run and a paragraph pending; closeGroup
    // has ended them otherwise.
    if (!m_documentClosed)
        endParagraph(NewParagraph::No);
    m_cursor.endEditBlock();
    m_document.setUndoRedoEnabled(undo);
}

// Inside a group too deep to track: only braces and escaped braces matter.
void DocumentReader::skipTooDeep(char c)
{
    // openGroup sets the depth to 1 for the brace it refuses, so the matching brace brings it back
    // to 0 and run() returns to readByte.
    if (c == '{')
        ++m_overflowDepth;
    else if (c == '}')
        --m_overflowDepth;
    else if (c == '\\' && m_at < m_input.size())
        ++m_at;
}

void DocumentReader::readByte(char c)
{
    switch (c) {
    case '{':
        openGroup();
        return;
    case '}':
        closeGroup();
        return;
    case '\\':
        readControl();
        return;
    // Bare line breaks are no text and do not use up m_pendingSkip; those after a backslash go to
    // controlSymbol.
    case '\r':
    case '\n':
        return;
    default:
        textByte(c);
        return;
    }
}

// After a backslash: a control symbol, or a control word with its parameter and the one
// space that ends it.
void DocumentReader::readControl()
{
    if (m_at >= m_input.size())
        return;
    const char next = m_input[m_at];
    if (!isLetter(next)) {
        ++m_at;
        controlSymbol(next);
        return;
    }
    const std::string_view word = readWord();
    const Parameter parameter = readParameter();
    // Only one space belongs to the word: in "\b  x" the second one is text.
    if (m_at < m_input.size() && m_input[m_at] == ' ')
        ++m_at;
    controlWord(word, parameter);
}

std::string_view DocumentReader::readWord()
{
    const size_t start = m_at;
    while (m_at < m_input.size() && isLetter(m_input[m_at]))
        ++m_at;
    const size_t length = m_at - start;
    // The scan has already passed the whole word, so an overlong one leaves no letters behind as
    // text.
    return length > maximumWordLength ? std::string_view() : m_input.substr(start, length);
}

Parameter DocumentReader::readParameter()
{
    const size_t size = m_input.size();
    // The minus belongs to the number only before a digit: "\b-x" is "\b" without a parameter,
    // then the text "-x".
    const bool negative = m_at + 1 < size && m_input[m_at] == '-' && isDigit(m_input[m_at + 1]);
    if (negative)
        ++m_at;
    if (m_at >= size || !isDigit(m_input[m_at]))
        return {};
    int64_t value = 0;
    // All digits are consumed but only ten are counted, so value stays within 64 bits. Eleven
    // nines give 9999999999, which the clamp turns into 2147483647.
    for (int digits = 0; m_at < size && isDigit(m_input[m_at]); ++m_at) {
        if (digits++ < maximumDigits)
            value = value * 10 + (m_input[m_at] - '0');
    }
    if (negative)
        value = -value;
    return { static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)) };
}

void DocumentReader::openGroup()
{
    m_pendingSkip = 0;
    if (m_groups.size() >= maximumDepth) {
        m_overflowDepth = 1;
        return;
    }
    flushBytes();
    // A group starts with a copy of the state around it; what it changes is gone once closeGroup
    // pops it.
    GroupState inner = state();
    m_groups.push_back(inner);
}

void DocumentReader::closeGroup()
{
    m_pendingSkip = 0;
    m_ignorableNext = false;
    // A stray closing brace is ignored.
    if (m_groups.size() <= 1)
        return;
    flushBytes();
    // The document's own group ends the document; its last paragraph takes the properties
    // in force there, and whatever follows the brace is not part of it.
    if (m_groups.size() == 2) {
        // Must come before the pop, since it takes the alignment and table level from state().
        endParagraph(NewParagraph::No);
        m_documentClosed = true;
    }
    const Destination closing = state().destination;
    // Completes a last entry written without its ";". When the entry has already ended,
    // m_fontEntry is -1 and this stores nothing.
    if (closing == Destination::FontTable)
        fontTableText(';');
    // Cached formats hold font names and colours looked up in these tables, so they are stale once
    // a table has been read.
    if (closing == Destination::FontTable || closing == Destination::ColorTable)
        m_formats.clear();
    m_groups.pop_back();
    // Groups inside a picture inherit its destination, so the stack height tells when the picture
    // itself has ended. The pop comes first: finishPicture then sees the destination of the
    // surrounding group.
    if (closing == Destination::Picture && m_groups.size() < m_pictureDepth)
        finishPicture();
}

// Counts off one character of those still to be dropped. hexByte may pass on to textByte, which
// asks again, because by then the count is zero.
bool DocumentReader::consumeSkipped()
{
    if (m_pendingSkip <= 0)
        return false;
    --m_pendingSkip;
    return true;
}

// The selected font decides, or the default font when none is selected; a font without a code page
// of its own leaves it to the document.
int DocumentReader::codePage()
{
    const int font = state().characters.font >= 0 ? state().characters.font : m_defaultFont;
    if (auto found = m_fonts.find(font); found != m_fonts.end() && found->second.codePage != 0)
        return found->second.codePage;
    return m_documentCodePage;
}

void DocumentReader::textByte(char byte)
{
    if (consumeSkipped())
        return;
    switch (state().destination) {
    case Destination::Text:
        documentText(byte);
        return;
    case Destination::FontTable:
        fontTableText(byte);
        return;
    case Destination::ColorTable:
        colorTableText(byte);
        return;
    case Destination::Picture:
        pictureText(byte);
        return;
    case Destination::Skip:
        return;
    }
}

void DocumentReader::documentText(char byte)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
    // dropped as control characters.
    if ((static_cast<unsigned char>(byte) < 0x20 && byte != '\t') || state().characters.hidden)
        return;
    if (!(state().characters == m_runCharacters) || state().tableLevel != m_runLevel)
        flushRun();
    // A batch is decoded with the one page noted beside it, so bytes of another page must not join
    // it.
    if (codePage() != m_bytesCodePage)
        flushBytes();
    m_bytesCodePage = codePage();
    m_bytes.push_back(byte);
}

// Each ";" ends a colour; one without any of its parts given is the default colour.
void DocumentReader::colorTableText(char byte)
{
    if (byte != ';')
        return;
    if (m_colorGiven)
        m_colors.emplace_back(QColor(m_colorParts[0], m_colorParts[1], m_colorParts[2]));
    else
        m_colors.emplace_back(std::nullopt);
    m_colorParts = { 0, 0, 0 };
    m_colorGiven = false;
}

// A picture's data is hexadecimal; the line breaks and spaces writers put in it are not.
void DocumentReader::pictureText(char byte)
{
    const int nibble = hexDigitValue(byte);
    if (nibble < 0)
        return;
    // The first digit waits for its partner, across line breaks too: "4", then "F", give the byte
    // 0x4F.
    if (m_picture.pendingNibble < 0) {
        m_picture.pendingNibble = nibble;
    } else {
        m_picture.bytes.append(static_cast<char>((m_picture.pendingNibble << 4) | nibble));
        m_picture.pendingNibble = -1;
    }
}

void DocumentReader::hexByte(unsigned char byte)
{
    if (consumeSkipped())
        return;
    // Elsewhere the byte is dropped, so an escaped ";" cannot end a colour.
    if (state().destination == Destination::Text || state().destination == Destination::FontTable)
        textByte(static_cast<char>(byte));
}

void DocumentReader::fontTableText(char byte)
{
    if (byte != ';') {
        // Bytes past the limit are dropped while the scan goes on to the ";".
        if (m_fontName.size() < 256)
            m_fontName.push_back(byte);
        return;
    }
    if (m_fontEntry >= 0) {
        Font& font = m_fonts[m_fontEntry];
        const int page = font.codePage != 0 ? font.codePage : m_documentCodePage;
        font.name = decodeCodePage(QByteArrayView(m_fontName.data(), static_cast<qsizetype>(m_fontName.size())), page).trimmed();
    }
    // Cleared even when no entry was open, so stray text does not start the next font's name.
    m_fontName.clear();
    m_fontEntry = -1;
}

void DocumentReader::appendText(QStringView text)
{
    if (state().destination != Destination::Text || state().characters.hidden)
        return;
    // Bytes read earlier must enter m_run first, or they would end up after this text.
    flushBytes();
    if (!(state().characters == m_runCharacters) || state().tableLevel != m_runLevel)
        flushRun();
    m_run.append(text);
}

void DocumentReader::flushBytes()
{
    if (m_bytes.empty())
        return;
    // Uses the page noted when the bytes arrived; the state may have changed font since.
    m_run.append(decodeCodePage(QByteArrayView(m_bytes.data(), static_cast<qsizetype>(m_bytes.size())), m_bytesCodePage));
    m_bytes.clear();
}

QTextCharFormat DocumentReader::formatOf(const CharacterState& characters) const
{
    QTextCharFormat format;
    format.setFontWeight(characters.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(characters.italic);
    format.setFontUnderline(characters.underline);
    format.setFontStrikeOut(characters.strikeOut);
    // The size is kept in half points: 24 gives 12 points.
    format.setFontPointSize(characters.halfPoints / 2.0);
    format.setVerticalAlignment(characters.vertical);
    format.setFontCapitalization(characters.capitals);
    // Index 0, an index past the table and an entry without a colour all leave the foreground
    // unset.
    if (characters.color > 0 && static_cast<size_t>(characters.color) < m_colors.size() && m_colors[static_cast<size_t>(characters.color)])
        format.setForeground(*m_colors[static_cast<size_t>(characters.color)]);
    const int font = characters.font >= 0 ? characters.font : m_defaultFont;
    if (auto found = m_fonts.find(font); found != m_fonts.end() && !found->second.name.isEmpty())
        format.setFontFamilies(QStringList { found->second.name });
    return format;
}

// The reference holds only until the next call, which may move the entries. When the cache is
// full, the entry added first makes room.
const QTextCharFormat& DocumentReader::cachedFormatOf(const CharacterState& characters)
{
    for (const auto& [state, format] : m_formats) {
        if (state == characters)
            return format;
    }
    constexpr size_t cacheSize = 32;
    if (m_formats.size() >= cacheSize)
        m_formats.erase(m_formats.begin());
    m_formats.emplace_back(characters, formatOf(characters));
    return m_formats.back().second;
}

void DocumentReader::flushRun()
{
    flushBytes();
    if (!m_run.isEmpty()) {
        // The pending text belongs at the level it was read at, which may no longer be the current
        // one.
        m_tables.place(m_runLevel);
        m_cursor.insertText(m_run, cachedFormatOf(m_runCharacters));
        m_run.clear();
    }
    // Adopted even when nothing was pending, so the next text is compared with the state it starts
    // in.
    m_runCharacters = state().characters;
    m_runLevel = state().tableLevel;
}

// The paragraph's properties are those in force where it ends.
QTextBlockFormat DocumentReader::closeParagraph(int level)
{
    // Flushed first, because place() may move the cursor away from where the run belongs.
    flushRun();
    // Needed without text as well: an empty cell still has to open its table or move on to its
    // place.
    m_tables.place(level);
    QTextBlockFormat block = m_cursor.blockFormat();
    block.setAlignment(state().alignment);
    m_cursor.setBlockFormat(block);
    return block;
}

void DocumentReader::endParagraph(NewParagraph next)
{
    const QTextBlockFormat block = closeParagraph(state().tableLevel);
    // The new block takes over the alignment and starts in the current character format. At the
    // end of the document none is added, which would show as an empty last paragraph.
    if (next == NewParagraph::Yes)
        m_cursor.insertBlock(block, formatOf(state().characters));
}

// A cell's last paragraph ends with the cell.
void DocumentReader::endCell(int level)
{
    closeParagraph(level);
    // Only marks the cell as ended. The cursor moves with the next content, so the last cell of a
    // row gets no empty one after it.
    m_tables.endCell(level);
}

void DocumentReader::finishPicture()
{
    // Taken out and reset before the checks, so an early return leaves nothing for the next
    // picture.
    PictureData picture = std::move(m_picture);
    m_picture = {};
    m_pictureDepth = 0;
    if (picture.blip == Blip::None || state().destination != Destination::Text)
        return;
    const QImage image = QImage::fromData(picture.bytes, picture.blip == Blip::Png ? "PNG" : "JPEG");
    if (image.isNull())
        return;
    flushRun();
    m_tables.place(state().tableLevel);
    const QString name = QStringLiteral("rtf-picture-%1").arg(++m_pictureCount);
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    // Goals are in twips (1/1440 inch), scales in percent; the screen has 96 pixels an inch.
    const auto pixels = [](int twips, int scale) { return static_cast<double>(twips) * std::clamp(scale, 1, 1000) / 100.0 / 15.0; };
    // Without both goals the image keeps its own size. A goal of 1440 twips at 50 percent gives 48
    // pixels.
    if (picture.widthGoal > 0 && picture.heightGoal > 0) {
        format.setWidth(pixels(picture.widthGoal, picture.scaleX));
        format.setHeight(pixels(picture.heightGoal, picture.scaleY));
    }
    m_cursor.insertImage(format);
}

void DocumentReader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        m_ignorableNext = true;
        return;
    case '\'':
        hexEscape();
        return;
    case '\\':
    case '{':
    case '}':
        textByte(symbol);
        return;
    // An escaped line break ends a paragraph. With CR LF only the CR is taken here; readByte drops
    // the LF, so the pair ends just one.
    case '\r':
    case '\n':
        if (consumeSkipped())
            return;
        if (state().destination == Destination::Text)
            endParagraph(NewParagraph::Yes);
        return;
    default:
        break;
    }
    // Any other symbol, known or not, counts as one replaced character.
    if (consumeSkipped())
        return;
    if (symbol == '~')
        appendText(u"\u00A0");
    else if (symbol == '_')
        appendText(u"\u2011");
    else if (symbol == '\t')
        appendText(u"\t");
}

// "\'" and two hexadecimal digits: one byte in the current code page. A broken escape
// drops the digit it has and reads on from the first byte that is none.
void DocumentReader::hexEscape()
{
    const int high = m_at < m_input.size() ? hexDigitValue(m_input[m_at]) : -1;
    const int low = m_at + 1 < m_input.size() ? hexDigitValue(m_input[m_at + 1]) : -1;
    if (high < 0 || low < 0) {
        m_at = std::min(m_input.size(), m_at + (high < 0 ? 0 : 1));
        return;
    }
    m_at += 2;
    hexByte(static_cast<unsigned char>((high << 4) | low));
}

}

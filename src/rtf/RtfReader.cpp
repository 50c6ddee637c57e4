#include "rtf/RtfReader.h"

#include "core/IntegerText.h"
#include "rtf/CodePages.h"
#include "rtf/RtfTables.h"

#include <QColor>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace autorun {

namespace {

// Deeper groups than this are skipped whole: real documents nest a few dozen levels, and a
// bound keeps hostile input from growing the group stack without end.
constexpr size_t maximumDepth = 512;
constexpr size_t maximumWordLength = 32;
constexpr int maximumDigits = 10;
constexpr int defaultHalfPoints = 24;

enum class Destination { Text, Skip, FontTable, ColourTable, Picture };
enum class Blip { None, Png, Jpeg };

struct CharacterState {
    bool bold { false };
    bool italic { false };
    bool underline { false };
    bool strikeOut { false };
    bool hidden { false };
    QTextCharFormat::VerticalAlignment vertical { QTextCharFormat::AlignNormal };
    QFont::Capitalization capitals { QFont::MixedCase };
    int halfPoints { defaultHalfPoints };
    int colour { 0 };
    int font { -1 };

    bool operator==(const CharacterState&) const = default;
};

struct GroupState {
    CharacterState characters;
    Qt::Alignment alignment { Qt::AlignLeft };
    int tableLevel { 0 }; // 0 outside tables, 1 in a top-level table's cell, 2 in a table in it
    Destination destination { Destination::Text };
    int unicodeSkip { 1 };
};

struct Font {
    QString name;
    int codePage { 0 };
};

struct PictureData {
    Blip blip { Blip::None };
    QByteArray bytes;
    int pendingNibble { -1 };
    int widthGoal { 0 };
    int heightGoal { 0 };
    int scaleX { 100 };
    int scaleY { 100 };
};

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

class Reader {
public:
    Reader(std::string_view input, QTextDocument& document)
        : m_input(input)
        , m_document(document)
        , m_cursor(&document)
        , m_tables(m_cursor)
    {
        m_groups.reserve(64);
        m_groups.push_back(GroupState {});
    }

    void run();

private:
    GroupState& state() { return m_groups.back(); }

    void openGroup();
    void closeGroup();
    void controlWord(std::string_view word, bool hasParameter, int parameter);
    void controlSymbol(char symbol);
    void textByte(char byte);
    void hexByte(unsigned char byte);
    void appendText(QStringView text);
    bool consumeSkipped();

    int codePage();
    void flushBytes();
    void flushRun();
    QTextCharFormat formatOf(const CharacterState& characters) const;
    const QTextCharFormat& cachedFormatOf(const CharacterState& characters);
    void endParagraph(bool startAnother);
    void endCell(int level);
    void finishPicture();
    void fontTableText(char byte);

    std::string_view m_input;
    size_t m_at { 0 };
    QTextDocument& m_document;
    QTextCursor m_cursor;
    RtfTables m_tables;

    std::vector<GroupState> m_groups;
    size_t m_overflowDepth { 0 };
    bool m_documentClosed { false };
    bool m_ignorableNext { false };
    int m_pendingSkip { 0 };

    int m_documentCodePage { 1252 };
    int m_defaultFont { -1 };
    std::unordered_map<int, Font> m_fonts;
    int m_fontEntry { -1 };
    std::string m_fontName;
    std::vector<std::optional<QColor>> m_colours;
    std::array<int, 3> m_colourParts { 0, 0, 0 };
    bool m_colourGiven { false };
    PictureData m_picture;
    size_t m_pictureDepth { 0 };
    int m_pictureCount { 0 };

    std::string m_bytes;
    int m_bytesCodePage { 0 };
    QString m_run;
    CharacterState m_runCharacters;
    int m_runLevel { 0 };
    // Documents switch among a handful of formats; building each once saves most of the
    // cost of a run.
    std::vector<std::pair<CharacterState, QTextCharFormat>> m_formats;
};

void Reader::run()
{
    m_document.clear();
    // Loading is not an edit the user could undo, and recording it would double the cost.
    const bool undo = m_document.isUndoRedoEnabled();
    m_document.setUndoRedoEnabled(false);
    m_cursor = QTextCursor(&m_document);
    m_cursor.beginEditBlock();
    const size_t size = m_input.size();
    while (m_at < size && !m_documentClosed) {
        const char c = m_input[m_at++];
        if (m_overflowDepth > 0) {
            // Inside a group too deep to track: only braces and escaped braces matter.
            if (c == '{')
                ++m_overflowDepth;
            else if (c == '}')
                --m_overflowDepth;
            else if (c == '\\' && m_at < size)
                ++m_at;
            continue;
        }
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            closeGroup();
            break;
        case '\\': {
            if (m_at >= size)
                break;
            const char next = m_input[m_at];
            if (!isLetter(next)) {
                ++m_at;
                controlSymbol(next);
                break;
            }
            const size_t wordStart = m_at;
            while (m_at < size && isLetter(m_input[m_at]))
                ++m_at;
            const std::string_view word = m_input.substr(wordStart, std::min(m_at - wordStart, maximumWordLength + 1));
            bool negative = false;
            if (m_at + 1 < size && m_input[m_at] == '-' && m_input[m_at + 1] >= '0' && m_input[m_at + 1] <= '9') {
                negative = true;
                ++m_at;
            }
            bool hasParameter = false;
            int64_t value = 0;
            int digits = 0;
            while (m_at < size && m_input[m_at] >= '0' && m_input[m_at] <= '9') {
                hasParameter = true;
                if (digits++ < maximumDigits)
                    value = value * 10 + (m_input[m_at] - '0');
                ++m_at;
            }
            if (negative)
                value = -value;
            value = std::clamp<int64_t>(value, INT_MIN, INT_MAX);
            if (m_at < size && m_input[m_at] == ' ')
                ++m_at;
            controlWord(word.size() > maximumWordLength ? std::string_view() : word, hasParameter, static_cast<int>(value));
            break;
        }
        case '\r':
        case '\n':
            break;
        default:
            textByte(c);
            break;
        }
    }
    if (!m_documentClosed)
        endParagraph(false);
    m_cursor.endEditBlock();
    m_document.setUndoRedoEnabled(undo);
}

void Reader::openGroup()
{
    m_pendingSkip = 0;
    if (m_groups.size() >= maximumDepth) {
        m_overflowDepth = 1;
        return;
    }
    flushBytes();
    GroupState inner = state();
    m_groups.push_back(inner);
}

void Reader::closeGroup()
{
    m_pendingSkip = 0;
    m_ignorableNext = false;
    if (m_groups.size() <= 1)
        return;
    flushBytes();
    // The document's own group ends the document; its last paragraph takes the properties
    // in force there, and whatever follows the brace is not part of it.
    if (m_groups.size() == 2) {
        endParagraph(false);
        m_documentClosed = true;
    }
    const Destination closing = state().destination;
    if (closing == Destination::FontTable)
        fontTableText(';');
    if (closing == Destination::FontTable || closing == Destination::ColourTable)
        m_formats.clear();
    m_groups.pop_back();
    if (closing == Destination::Picture && m_groups.size() < m_pictureDepth)
        finishPicture();
}

bool Reader::consumeSkipped()
{
    if (m_pendingSkip <= 0)
        return false;
    --m_pendingSkip;
    return true;
}

int Reader::codePage()
{
    const int font = state().characters.font >= 0 ? state().characters.font : m_defaultFont;
    if (auto found = m_fonts.find(font); found != m_fonts.end() && found->second.codePage != 0)
        return found->second.codePage;
    return m_documentCodePage;
}

void Reader::textByte(char byte)
{
    if (consumeSkipped())
        return;
    switch (state().destination) {
    case Destination::Text:
        if ((static_cast<unsigned char>(byte) < 0x20 && byte != '\t') || state().characters.hidden)
            return;
        if (!(state().characters == m_runCharacters) || state().tableLevel != m_runLevel)
            flushRun();
        if (codePage() != m_bytesCodePage)
            flushBytes();
        m_bytesCodePage = codePage();
        m_bytes.push_back(byte);
        return;
    case Destination::FontTable:
        fontTableText(byte);
        return;
    case Destination::ColourTable:
        if (byte == ';') {
            if (m_colourGiven)
                m_colours.emplace_back(QColor(m_colourParts[0], m_colourParts[1], m_colourParts[2]));
            else
                m_colours.emplace_back(std::nullopt);
            m_colourParts = { 0, 0, 0 };
            m_colourGiven = false;
        }
        return;
    case Destination::Picture: {
        const int nibble = hexDigitValue(byte);
        if (nibble < 0)
            return;
        if (m_picture.pendingNibble < 0) {
            m_picture.pendingNibble = nibble;
        } else {
            m_picture.bytes.append(static_cast<char>((m_picture.pendingNibble << 4) | nibble));
            m_picture.pendingNibble = -1;
        }
        return;
    }
    case Destination::Skip:
        return;
    }
}

void Reader::hexByte(unsigned char byte)
{
    if (consumeSkipped())
        return;
    if (state().destination == Destination::Text || state().destination == Destination::FontTable)
        textByte(static_cast<char>(byte));
}

void Reader::fontTableText(char byte)
{
    if (byte != ';') {
        if (m_fontName.size() < 256)
            m_fontName.push_back(byte);
        return;
    }
    if (m_fontEntry >= 0) {
        Font& font = m_fonts[m_fontEntry];
        const int page = font.codePage != 0 ? font.codePage : m_documentCodePage;
        font.name = decodeCodePage(QByteArrayView(m_fontName.data(), static_cast<qsizetype>(m_fontName.size())), page).trimmed();
    }
    m_fontName.clear();
    m_fontEntry = -1;
}

void Reader::appendText(QStringView text)
{
    if (state().destination != Destination::Text || state().characters.hidden)
        return;
    flushBytes();
    if (!(state().characters == m_runCharacters) || state().tableLevel != m_runLevel)
        flushRun();
    m_run.append(text);
}

void Reader::flushBytes()
{
    if (m_bytes.empty())
        return;
    m_run.append(decodeCodePage(QByteArrayView(m_bytes.data(), static_cast<qsizetype>(m_bytes.size())), m_bytesCodePage));
    m_bytes.clear();
}

QTextCharFormat Reader::formatOf(const CharacterState& characters) const
{
    QTextCharFormat format;
    format.setFontWeight(characters.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(characters.italic);
    format.setFontUnderline(characters.underline);
    format.setFontStrikeOut(characters.strikeOut);
    format.setFontPointSize(characters.halfPoints / 2.0);
    format.setVerticalAlignment(characters.vertical);
    format.setFontCapitalization(characters.capitals);
    if (characters.colour > 0 && static_cast<size_t>(characters.colour) < m_colours.size() && m_colours[static_cast<size_t>(characters.colour)])
        format.setForeground(*m_colours[static_cast<size_t>(characters.colour)]);
    const int font = characters.font >= 0 ? characters.font : m_defaultFont;
    if (auto found = m_fonts.find(font); found != m_fonts.end() && !found->second.name.isEmpty())
        format.setFontFamilies(QStringList { found->second.name });
    return format;
}

const QTextCharFormat& Reader::cachedFormatOf(const CharacterState& characters)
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

void Reader::flushRun()
{
    flushBytes();
    if (!m_run.isEmpty()) {
        m_tables.place(m_runLevel);
        m_cursor.insertText(m_run, cachedFormatOf(m_runCharacters));
        m_run.clear();
    }
    m_runCharacters = state().characters;
    m_runLevel = state().tableLevel;
}

void Reader::endParagraph(bool startAnother)
{
    flushRun();
    m_tables.place(state().tableLevel);
    QTextBlockFormat block = m_cursor.blockFormat();
    block.setAlignment(state().alignment);
    m_cursor.setBlockFormat(block);
    if (startAnother)
        m_cursor.insertBlock(block, formatOf(state().characters));
}

// A cell's last paragraph ends with the cell, taking the paragraph's alignment.
void Reader::endCell(int level)
{
    flushRun();
    m_tables.place(level);
    QTextBlockFormat block = m_cursor.blockFormat();
    block.setAlignment(state().alignment);
    m_cursor.setBlockFormat(block);
    m_tables.endCell(level);
}

void Reader::finishPicture()
{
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
    if (picture.widthGoal > 0 && picture.heightGoal > 0) {
        format.setWidth(pixels(picture.widthGoal, picture.scaleX));
        format.setHeight(pixels(picture.heightGoal, picture.scaleY));
    }
    m_cursor.insertImage(format);
}

void Reader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        m_ignorableNext = true;
        return;
    case '\'': {
        const int high = m_at < m_input.size() ? hexDigitValue(m_input[m_at]) : -1;
        const int low = m_at + 1 < m_input.size() ? hexDigitValue(m_input[m_at + 1]) : -1;
        if (high < 0 || low < 0) {
            m_at = std::min(m_input.size(), m_at + (high < 0 ? 0 : 1));
            return;
        }
        m_at += 2;
        hexByte(static_cast<unsigned char>((high << 4) | low));
        return;
    }
    case '\\':
    case '{':
    case '}':
        textByte(symbol);
        return;
    case '\r':
    case '\n':
        if (consumeSkipped())
            return;
        if (state().destination == Destination::Text)
            endParagraph(true);
        return;
    default:
        break;
    }
    if (consumeSkipped())
        return;
    if (symbol == '~')
        appendText(u"\u00A0");
    else if (symbol == '_')
        appendText(u"\u2011");
    else if (symbol == '\t')
        appendText(u"\t");
}

}

namespace {

// Destinations whose text is not part of the document even without "\*" in front.
// "nonesttables" holds what readers without nested tables show instead of them.
constexpr std::array<std::string_view, 25> skippedDestinations {
    "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
    "footerf", "footnote", "annotation", "nonshppict", "xe", "tc", "txe", "rxe", "template",
    "revtbl", "filetbl", "private", "listtable", "listoverridetable", "object", "nonesttables",
};

struct Special {
    std::string_view word;
    std::u16string_view text;
};

constexpr std::array<Special, 9> specials { {
    { "tab", u"\t" }, { "line", u"\u2028" }, { "emdash", u"\u2014" }, { "endash", u"\u2013" },
    { "bullet", u"\u2022" }, { "lquote", u"\u2018" }, { "rquote", u"\u2019" },
    { "ldblquote", u"\u201C" }, { "rdblquote", u"\u201D" },
} };

}

void Reader::controlWord(std::string_view word, bool hasParameter, int parameter)
{
    const bool ignorable = m_ignorableNext;
    m_ignorableNext = false;
    GroupState& group = state();
    const int value = hasParameter ? parameter : 1;

    // \bin carries raw bytes that must never be read as RTF.
    if (word == "bin") {
        const size_t count = static_cast<size_t>(std::max(0, parameter));
        const size_t available = std::min(count, m_input.size() - m_at);
        if (group.destination == Destination::Picture)
            m_picture.bytes.append(m_input.data() + m_at, static_cast<qsizetype>(available));
        m_at += available;
        return;
    }
    if (word == "u") {
        if (consumeSkipped())
            return;
        // Negative values are how writers put units above 32767 into a signed 16-bit number;
        // anything outside 16 bits, and control characters, are no text.
        const char16_t unit = static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter);
        const bool valid = parameter >= -32768 && parameter <= 65535 && (unit >= 0x20 || unit == '\t');
        if (valid && group.destination == Destination::Text)
            appendText(QStringView(&unit, 1));
        m_pendingSkip = group.unicodeSkip;
        return;
    }
    if (consumeSkipped())
        return;

    if (word == "fonttbl") {
        m_formats.clear();
        group.destination = Destination::FontTable;
        return;
    }
    if (word == "colortbl") {
        group.destination = Destination::ColourTable;
        m_colours.clear();
        m_formats.clear();
        return;
    }
    if (word == "pict") {
        if (group.destination == Destination::Skip)
            return;
        m_picture = {};
        group.destination = Destination::Picture;
        m_pictureDepth = m_groups.size();
        return;
    }
    // A nested row's properties end with the \nestrow that closes the row: the group is
    // read, although marked as one to skip, for that word alone (it holds no text).
    if (word == "shppict" || word == "nesttableprops")
        return;
    if (ignorable || std::find(skippedDestinations.begin(), skippedDestinations.end(), word) != skippedDestinations.end()) {
        group.destination = Destination::Skip;
        return;
    }

    switch (group.destination) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
        if (word == "f")
            m_fontEntry = parameter;
        else if (word == "fcharset" && m_fontEntry >= 0)
            m_fonts[m_fontEntry].codePage = codePageOfCharset(parameter);
        else if (word == "cpg" && m_fontEntry >= 0 && parameter > 0)
            m_fonts[m_fontEntry].codePage = parameter;
        return;
    case Destination::ColourTable:
        if (word == "red" || word == "green" || word == "blue") {
            const size_t part = word == "red" ? 0 : word == "green" ? 1 : 2;
            m_colourParts[part] = std::clamp(parameter, 0, 255);
            m_colourGiven = true;
        }
        return;
    case Destination::Picture:
        if (word == "pngblip")
            m_picture.blip = Blip::Png;
        else if (word == "jpegblip")
            m_picture.blip = Blip::Jpeg;
        else if (word == "picwgoal")
            m_picture.widthGoal = std::clamp(parameter, 0, 1440 * 100);
        else if (word == "pichgoal")
            m_picture.heightGoal = std::clamp(parameter, 0, 1440 * 100);
        else if (word == "picscalex")
            m_picture.scaleX = parameter;
        else if (word == "picscaley")
            m_picture.scaleY = parameter;
        return;
    case Destination::Text:
        break;
    }

    CharacterState& characters = group.characters;
    if (word == "par" || word == "sect" || word == "page") {
        endParagraph(true);
    } else if (word == "cell" || word == "nestcell") {
        endCell(word == "cell" ? 1 : std::max(2, group.tableLevel));
    } else if (word == "row" || word == "nestrow") {
        flushRun();
        m_tables.endRow(word == "row" ? 1 : std::max(2, group.tableLevel));
    } else if (word == "intbl") {
        group.tableLevel = std::max(group.tableLevel, 1);
    } else if (word == "itap") {
        group.tableLevel = std::max(0, parameter);
    } else if (word == "pard") {
        group.alignment = Qt::AlignLeft;
        group.tableLevel = 0;
    } else if (word == "ql") {
        group.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        group.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        group.alignment = Qt::AlignRight;
    } else if (word == "qj") {
        group.alignment = Qt::AlignJustify;
    } else if (word == "plain") {
        characters = CharacterState {};
    } else if (word == "b") {
        characters.bold = value != 0;
    } else if (word == "i") {
        characters.italic = value != 0;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" || word == "ulth" || word == "ulwave") {
        characters.underline = value != 0;
    } else if (word == "ulnone") {
        characters.underline = false;
    } else if (word == "strike") {
        characters.strikeOut = value != 0;
    } else if (word == "v") {
        characters.hidden = value != 0;
    } else if (word == "super") {
        characters.vertical = QTextCharFormat::AlignSuperScript;
    } else if (word == "sub") {
        characters.vertical = QTextCharFormat::AlignSubScript;
    } else if (word == "nosupersub") {
        characters.vertical = QTextCharFormat::AlignNormal;
    } else if (word == "caps") {
        characters.capitals = value != 0 ? QFont::AllUppercase : QFont::MixedCase;
    } else if (word == "scaps") {
        characters.capitals = value != 0 ? QFont::SmallCaps : QFont::MixedCase;
    } else if (word == "fs") {
        characters.halfPoints = hasParameter && parameter > 0 ? std::min(parameter, 3276) : defaultHalfPoints;
    } else if (word == "cf") {
        characters.colour = std::max(0, parameter);
    } else if (word == "f") {
        characters.font = parameter;
    } else if (word == "deff") {
        m_defaultFont = parameter;
    } else if (word == "ansicpg") {
        if (parameter > 0)
            m_documentCodePage = parameter;
    } else if (word == "uc") {
        group.unicodeSkip = std::clamp(parameter, 0, 16);
    } else {
        for (const Special& special : specials) {
            if (special.word == word) {
                appendText(QStringView(special.text.data(), static_cast<qsizetype>(special.text.size())));
                return;
            }
        }
    }
}

bool isRtf(std::string_view bytes)
{
    return bytes.substr(0, 5) == "{\\rtf";
}

void readRtf(std::string_view rtf, QTextDocument& document)
{
    Reader(rtf, document).run();
}

}

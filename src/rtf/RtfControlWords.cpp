/*
 * Carries out the control words of an RTF document. One table gives the action of a word in each
 * scope; an index built from it on first use lets controlWord() find the action that fits the
 * destination of the current group. The actions change the group's state, the font and colour
 * tables, the document's defaults or the picture being collected, or pass text and the ends of
 * paragraphs, cells and rows on to the reader. Words that open a destination change what later
 * words in that group mean.
 */
#include "rtf/RtfDocumentReader.h"

#include "rtf/CodePages.h"

#include <algorithm>
#include <utility>

namespace autorun::rtf {

namespace {

// Destinations whose text is not part of the document even without "\*" in front.
// "nonesttables" holds what readers without nested tables show instead of them.
constexpr std::array<std::string_view, 25> skippedDestinations {
    "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
    "footerf", "footnote", "annotation", "nonshppict", "xe", "tc", "txe", "rxe", "template",
    "revtbl", "filetbl", "private", "listtable", "listoverridetable", "object", "nonesttables",
};

// Picture goals are in twips (1/1440 inch); 100 inches is more than any screen shows.
constexpr int largestGoal = 1440 * 100;
// 1638 points, the largest size word processors offer.
constexpr int largestHalfPoints = 3276;
// A bound keeps a hostile "\uc" from hiding the text that follows.
constexpr int largestUnicodeSkip = 16;

}

// A word acts in the first scope it has a row for, in the order Stream, Group, then the
// group's destination. After "\*" a word that sets no destination makes its group one to
// skip, as readers do with destinations they do not know; otherwise a word without a row
// in its scope is ignored.
void DocumentReader::controlWord(std::string_view word, Parameter parameter)
{
    // The mark counts for this word alone, so it is cleared before the first return.
    const bool ignorable = std::exchange(m_ignorableNext, false);
    const Acts* acts = actsOf(word);
    const auto actIn = [acts](Scope scope) { return acts ? (*acts)[static_cast<size_t>(scope)] : nullptr; };
    if (const Act act = actIn(Scope::Stream)) {
        act(*this, parameter);
        return;
    }
    if (consumeSkipped())
        return;
    // The destination has not been looked at yet, so these words act inside a skipped group as
    // well; openPicture() tests for that itself.
    if (const Act act = actIn(Scope::Group)) {
        act(*this, parameter);
        return;
    }
    // This also covers words the table knows in a narrower scope only: "\*\b" makes its group one
    // to skip and does not switch on bold.
    if (ignorable) {
        state().destination = Destination::Skip;
        return;
    }
    // The destination decides between rows of the same word: "\f2" picks entry 2 to describe
    // inside the font table, but sets the font of the characters in text.
    Scope scope = Scope::Text;
    switch (state().destination) {
    case Destination::Skip:
        return;
    case Destination::Text:
        scope = Scope::Text;
        break;
    case Destination::FontTable:
        scope = Scope::FontTable;
        break;
    case Destination::ColorTable:
        scope = Scope::ColorTable;
        break;
    case Destination::Picture:
        scope = Scope::Picture;
        break;
    }
    if (const Act act = actIn(scope))
        act(*this, parameter);
}

// The flag is a template argument, so one body serves bold, italic, strike-out, hidden text and
// the underline words. The underline variants all set the same flag, so their line styles are not
// told apart.
template<bool CharacterState::* flag>
void DocumentReader::turn(DocumentReader& reader, Parameter parameter)
{
    reader.state().characters.*flag = parameter.on();
}

template<Qt::AlignmentFlag alignment>
void DocumentReader::align(DocumentReader& reader, Parameter)
{
    reader.state().alignment = alignment;
}

// Superscript and subscript share one field: the later word replaces the earlier, and
// "\nosupersub" ends either.
template<QTextCharFormat::VerticalAlignment vertical>
void DocumentReader::shift(DocumentReader& reader, Parameter)
{
    reader.state().characters.vertical = vertical;
}

// Parts outside a byte are clamped, so "\red300" counts as 255. m_colorGiven records that the
// entry named at least one part, which the part values alone cannot show: "\red0" leaves the same
// 0 as a part that was never given.
template<size_t part>
void DocumentReader::colorPart(DocumentReader& reader, Parameter parameter)
{
    reader.m_colorParts[part] = std::clamp(parameter.number(), 0, 255);
    reader.m_colorGiven = true;
}

// A template argument has no address for the view to point at, hence the local copy; the view is
// valid only during the call.
template<char16_t character>
void DocumentReader::insert(DocumentReader& reader, Parameter)
{
    const char16_t text = character;
    reader.appendText(QStringView(&text, 1));
}

using Reader = DocumentReader;

// Each row is a word, the scope it acts in and its action. A word may have rows in several scopes,
// as "f" does, but a second row with the same word and scope would replace the first in the index.
const DocumentReader::ControlWord DocumentReader::controlWords[] {
    { "bin", Scope::Stream, [](Reader& reader, Parameter parameter) { reader.readBinary(parameter); } },
    { "u", Scope::Stream, [](Reader& reader, Parameter parameter) { reader.unicodeCharacter(parameter); } },

    { "fonttbl", Scope::Group, [](Reader& reader, Parameter) { reader.openFontTable(); } },
    { "colortbl", Scope::Group, [](Reader& reader, Parameter) { reader.openColorTable(); } },
    { "pict", Scope::Group, [](Reader& reader, Parameter) { reader.openPicture(); } },
    // These groups are read although marked as ones to skip: the picture in the writer's
    // own format is the one to show, and a nested row's properties end with the
    // "\nestrow" that closes the row (they hold no text).
    { "shppict", Scope::Group, [](Reader&, Parameter) { } },
    { "nesttableprops", Scope::Group, [](Reader&, Parameter) { } },

    { "f", Scope::FontTable, [](Reader& reader, Parameter parameter) { reader.m_fontEntry = parameter.number(); } },
    { "fcharset", Scope::FontTable, [](Reader& reader, Parameter parameter) {
         // The character set belongs to the font that the last "\f" of the table named; a negative
         // entry number means there is no font to attach it to.
         if (reader.m_fontEntry >= 0)
             reader.m_fonts[reader.m_fontEntry].codePage = codePageOfCharset(parameter.number());
     } },
    { "cpg", Scope::FontTable, [](Reader& reader, Parameter parameter) {
         // Writes the same field as "\fcharset", so whichever comes last in the entry decides;
         // zero or less changes nothing.
         if (reader.m_fontEntry >= 0 && parameter.number() > 0)
             reader.m_fonts[reader.m_fontEntry].codePage = parameter.number();
     } },

    { "red", Scope::ColorTable, colorPart<0> },
    { "green", Scope::ColorTable, colorPart<1> },
    { "blue", Scope::ColorTable, colorPart<2> },

    { "pngblip", Scope::Picture, [](Reader& reader, Parameter) { reader.m_picture.blip = Blip::Png; } },
    { "jpegblip", Scope::Picture, [](Reader& reader, Parameter) { reader.m_picture.blip = Blip::Jpeg; } },
    { "picwgoal", Scope::Picture, [](Reader& reader, Parameter parameter) { reader.m_picture.widthGoal = std::clamp(parameter.number(), 0, largestGoal); } },
    { "pichgoal", Scope::Picture, [](Reader& reader, Parameter parameter) { reader.m_picture.heightGoal = std::clamp(parameter.number(), 0, largestGoal); } },
    { "picscalex", Scope::Picture, [](Reader& reader, Parameter parameter) { reader.m_picture.scaleX = parameter.number(); } },
    { "picscaley", Scope::Picture, [](Reader& reader, Parameter parameter) { reader.m_picture.scaleY = parameter.number(); } },

    { "par", Scope::Text, [](Reader& reader, Parameter) { reader.endParagraph(NewParagraph::Yes); } },
    { "sect", Scope::Text, [](Reader& reader, Parameter) { reader.endParagraph(NewParagraph::Yes); } },
    { "page", Scope::Text, [](Reader& reader, Parameter) { reader.endParagraph(NewParagraph::Yes); } },
    { "cell", Scope::Text, [](Reader& reader, Parameter) { reader.endCell(1); } },
    { "nestcell", Scope::Text, [](Reader& reader, Parameter) { reader.endCell(std::max(2, reader.state().tableLevel)); } },
    { "row", Scope::Text, [](Reader& reader, Parameter) { reader.endRow(1); } },
    { "nestrow", Scope::Text, [](Reader& reader, Parameter) { reader.endRow(std::max(2, reader.state().tableLevel)); } },
    { "intbl", Scope::Text, [](Reader& reader, Parameter) { reader.state().tableLevel = std::max(reader.state().tableLevel, 1); } },
    { "itap", Scope::Text, [](Reader& reader, Parameter parameter) { reader.state().tableLevel = std::max(0, parameter.number()); } },
    { "pard", Scope::Text, [](Reader& reader, Parameter) {
         // Only paragraph state is reset here; character formatting stays until "\plain". The
         // table level drops to 0, so a paragraph in a table needs its "\intbl" or "\itap" after
         // this word.
         reader.state().alignment = Qt::AlignLeft;
         reader.state().tableLevel = 0;
     } },
    { "ql", Scope::Text, align<Qt::AlignLeft> },
    { "qc", Scope::Text, align<Qt::AlignHCenter> },
    { "qr", Scope::Text, align<Qt::AlignRight> },
    { "qj", Scope::Text, align<Qt::AlignJustify> },

    { "plain", Scope::Text, [](Reader& reader, Parameter) { reader.state().characters = CharacterState {}; } },
    { "b", Scope::Text, turn<&CharacterState::bold> },
    { "i", Scope::Text, turn<&CharacterState::italic> },
    { "ul", Scope::Text, turn<&CharacterState::underline> },
    { "uld", Scope::Text, turn<&CharacterState::underline> },
    { "uldb", Scope::Text, turn<&CharacterState::underline> },
    { "ulw", Scope::Text, turn<&CharacterState::underline> },
    { "uldash", Scope::Text, turn<&CharacterState::underline> },
    { "ulth", Scope::Text, turn<&CharacterState::underline> },
    { "ulwave", Scope::Text, turn<&CharacterState::underline> },
    { "ulnone", Scope::Text, [](Reader& reader, Parameter) { reader.state().characters.underline = false; } },
    { "strike", Scope::Text, turn<&CharacterState::strikeOut> },
    { "v", Scope::Text, turn<&CharacterState::hidden> },
    { "super", Scope::Text, shift<QTextCharFormat::AlignSuperScript> },
    { "sub", Scope::Text, shift<QTextCharFormat::AlignSubScript> },
    { "nosupersub", Scope::Text, shift<QTextCharFormat::AlignNormal> },
    { "caps", Scope::Text, [](Reader& reader, Parameter parameter) {
         // "\caps" and "\scaps" share one field, so switching either off ends the other too:
         // "\scaps\caps0" gives mixed case.
         reader.state().characters.capitals = parameter.on() ? QFont::AllUppercase : QFont::MixedCase;
     } },
    { "scaps", Scope::Text, [](Reader& reader, Parameter parameter) {
         reader.state().characters.capitals = parameter.on() ? QFont::SmallCaps : QFont::MixedCase;
     } },
    { "fs", Scope::Text, [](Reader& reader, Parameter parameter) {
         // Sizes are in half points: "\fs24" is 12 points, "\fs5000" is held to 3276, and zero or
         // less gives the default size.
         reader.state().characters.halfPoints = parameter.number() > 0 ? std::min(parameter.number(), largestHalfPoints) : defaultHalfPoints;
     } },
    { "cf", Scope::Text, [](Reader& reader, Parameter parameter) { reader.state().characters.color = std::max(0, parameter.number()); } },
    { "f", Scope::Text, [](Reader& reader, Parameter parameter) { reader.state().characters.font = parameter.number(); } },
    { "deff", Scope::Text, [](Reader& reader, Parameter parameter) { reader.m_defaultFont = parameter.number(); } },
    { "ansicpg", Scope::Text, [](Reader& reader, Parameter parameter) {
         if (parameter.number() > 0)
             reader.m_documentCodePage = parameter.number();
     } },
    { "uc", Scope::Text, [](Reader& reader, Parameter parameter) {
         reader.state().unicodeSkip = std::clamp(parameter.number(), 0, largestUnicodeSkip);
     } },

    { "tab", Scope::Text, insert<u'\t'> },
    { "line", Scope::Text, insert<u'\u2028'> },
    { "emdash", Scope::Text, insert<u'\u2014'> },
    { "endash", Scope::Text, insert<u'\u2013'> },
    { "bullet", Scope::Text, insert<u'\u2022'> },
    { "lquote", Scope::Text, insert<u'\u2018'> },
    { "rquote", Scope::Text, insert<u'\u2019'> },
    { "ldblquote", Scope::Text, insert<u'\u201C'> },
    { "rdblquote", Scope::Text, insert<u'\u201D'> },
};

// Returns null for a word with no row at all. controlWord() must still see such words, because an
// unknown one after "\*" makes its group one to skip.
const DocumentReader::Acts* DocumentReader::actsOf(std::string_view word)
{
    static const std::unordered_map<std::string_view, Acts> index = [] {
        std::unordered_map<std::string_view, Acts> acts;
        // Indexing the map creates an entry with no actions, so scopes without a row stay null,
        // which controlWord() takes as "no action here".
        for (const ControlWord& row : controlWords)
            acts[row.word][static_cast<size_t>(row.scope)] = row.act;
        // Skipped destinations become Group actions like the table's own. They are added after it,
        // so a name in both places would be skipped.
        const Act skip = [](DocumentReader& reader, Parameter) { reader.state().destination = Destination::Skip; };
        for (const std::string_view destination : skippedDestinations)
            acts[destination][static_cast<size_t>(Scope::Group)] = skip;
        return acts;
    }();
    const auto found = index.find(word);
    return found == index.end() ? nullptr : &found->second;
}

// "\bin" carries raw bytes that must never be read as RTF.
void DocumentReader::readBinary(Parameter parameter)
{
    // A negative count reads nothing, and a count beyond the input stops at its end: "\bin10" with
    // 4 bytes left takes 4. The subtraction is unsigned, so m_at must not be past the end of the
    // input.
    const size_t count = static_cast<size_t>(std::max(0, parameter.number()));
    const size_t available = std::min(count, m_input.size() - m_at);
    if (state().destination == Destination::Picture)
        m_picture.bytes.append(m_input.data() + m_at, static_cast<qsizetype>(available));
    // The position moves on whatever the destination is; a brace among the bytes would otherwise
    // open or close a group.
    m_at += available;
}

// The character is followed by `unicodeSkip` bytes for readers without Unicode, which are
// not read.
void DocumentReader::unicodeCharacter(Parameter parameter)
{
    if (consumeSkipped())
        return;
    // Negative values are how writers put units above 32767 into a signed 16-bit number;
    // anything outside 16 bits, and control characters, are no text.
    const int number = parameter.number();
    const char16_t unit = static_cast<char16_t>(number < 0 ? number + 65536 : number);
    // The range is tested on the number, since the cast has already cut it to 16 bits: 65601 would
    // otherwise pass as 0x41, the letter A.
    const bool valid = number >= -32768 && number <= 65535 && (unit >= 0x20 || unit == '\t');
    if (valid && state().destination == Destination::Text)
        appendText(QStringView(&unit, 1));
    // Set even when no character was added, so the fallback of a rejected value, or of one outside
    // the text, does not show up in its place.
    m_pendingSkip = state().unicodeSkip;
}

// m_formats is emptied here and in openColorTable(), so nothing kept there from before a table is
// used with the new one. The fonts already read are not cleared.
void DocumentReader::openFontTable()
{
    m_formats.clear();
    state().destination = Destination::FontTable;
}

// "\cf" refers to colours by number, so a new table has to start from an empty list; adding to the
// old one would shift its numbers.
void DocumentReader::openColorTable()
{
    state().destination = Destination::ColorTable;
    m_colors.clear();
    m_formats.clear();
}

// A picture in a skipped group, such as one under "\nonshppict", has to stay skipped; changing the
// destination would bring it back.
void DocumentReader::openPicture()
{
    if (state().destination == Destination::Skip)
        return;
    // Size goals, scales and bytes of an earlier picture must not carry over to this one.
    m_picture = {};
    state().destination = Destination::Picture;
    // Remembers which group the picture belongs to, as groups nested inside it lie deeper.
    m_pictureDepth = m_groups.size();
}

// The pending run is flushed before the row ends, so that its text comes ahead of the row's end.
void DocumentReader::endRow(int level)
{
    flushRun();
    m_tables.endRow(level);
}


}

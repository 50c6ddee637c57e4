#pragma once

#include "rtf/RtfTables.h"

#include <QColor>
#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class QTextDocument;

// The reader behind readRtf: the scanning of braces, control words and text lives in
// RtfDocumentReader.cpp, the meaning of each control word in the table of RtfControlWords.cpp.
namespace autorun::rtf {

constexpr int defaultHalfPoints = 24;

enum class Destination { Text, Skip, FontTable, ColorTable, Picture };
enum class Blip { None, Png, Jpeg };
enum class NewParagraph { No, Yes };

struct CharacterState {
    bool bold { false };
    bool italic { false };
    bool underline { false };
    bool strikeOut { false };
    bool hidden { false };
    QTextCharFormat::VerticalAlignment vertical { QTextCharFormat::AlignNormal };
    QFont::Capitalization capitals { QFont::MixedCase };
    int halfPoints { defaultHalfPoints };
    int color { 0 };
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

// The numeric parameter of a control word, as in "\fs20" or "\b0".
struct Parameter {
    std::optional<int> given;

    // The number written, 0 when the word has none.
    int number() const { return given.value_or(0); }
    // Switches such as "\b" are on when written bare and off with "\b0".
    bool on() const { return given.value_or(1) != 0; }
};

class DocumentReader {
public:
    DocumentReader(std::string_view input, QTextDocument& document);

    void run();

private:
    // Where a control word acts. Stream words are read even among the characters that a
    // "\u" replaces; Group words set the destination of their group whatever it was; the
    // others are properties of one destination and mean nothing in any other.
    enum class Scope { Stream, Group, Text, FontTable, ColorTable, Picture };
    static constexpr size_t scopeCount = 6;
    using Act = void (*)(DocumentReader&, Parameter);
    struct ControlWord {
        std::string_view word;
        Scope scope;
        Act act;
    };
    using Acts = std::array<Act, scopeCount>;

    GroupState& state() { return m_groups.back(); }

    // Scanning (RtfDocumentReader.cpp).
    void skipTooDeep(char c);
    void readByte(char c);
    void readControl();
    std::string_view readWord();
    Parameter readParameter();
    void openGroup();
    void closeGroup();
    void controlSymbol(char symbol);
    void hexEscape();
    void textByte(char byte);
    void documentText(char byte);
    void colorTableText(char byte);
    void pictureText(char byte);
    void hexByte(unsigned char byte);
    void appendText(QStringView text);
    bool consumeSkipped();

    // The document being built (RtfDocumentReader.cpp).
    int codePage();
    void flushBytes();
    void flushRun();
    QTextCharFormat formatOf(const CharacterState& characters) const;
    const QTextCharFormat& cachedFormatOf(const CharacterState& characters);
    QTextBlockFormat closeParagraph(int level);
    void endParagraph(NewParagraph next);
    void endCell(int level);
    void finishPicture();
    void fontTableText(char byte);

    // The control words (RtfControlWords.cpp).
    void controlWord(std::string_view word, Parameter parameter);
    static const ControlWord controlWords[];
    static const Acts* actsOf(std::string_view word);
    void readBinary(Parameter parameter);
    void unicodeCharacter(Parameter parameter);
    void openFontTable();
    void openColorTable();
    void openPicture();
    void endRow(int level);
    template<bool CharacterState::* flag>
    static void turn(DocumentReader& reader, Parameter parameter);
    template<Qt::AlignmentFlag alignment>
    static void align(DocumentReader& reader, Parameter parameter);
    template<QTextCharFormat::VerticalAlignment vertical>
    static void shift(DocumentReader& reader, Parameter parameter);
    template<size_t part>
    static void colorPart(DocumentReader& reader, Parameter parameter);
    template<char16_t character>
    static void insert(DocumentReader& reader, Parameter parameter);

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
    std::vector<std::optional<QColor>> m_colors;
    std::array<int, 3> m_colorParts { 0, 0, 0 };
    bool m_colorGiven { false };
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

}

/*
 * Feeds short RTF strings to readRtf and checks the QTextDocument it fills: the text that stays
 * visible, the letter formats and the tables. Every case reads into a new document, so nothing
 * carries over to the next. Text is compared through textOf, formats through formatOf. For tables,
 * topLevelOf, tableText and cellText flatten the frame tree into strings, so that a wrong grid
 * shows up as a readable difference.
 */
#include "rtf/RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace autorun {
namespace {

// toRawText keeps Qt's own separators; paragraph ends become newlines here so that the expected
// strings stay legible.
QString textOf(const QTextDocument& document)
{
    return document.toRawText().replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
}

// The format of the fragment holding `text`.
QTextCharFormat formatOf(const QTextDocument& document, const QString& text)
{
    // The whole fragment must equal `text`, and the first match in document order wins.
    // Neighbouring letters of one format share a fragment, so a test has to ask for the full run,
    // such as " H" with its space.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == text)
                return it.fragment().charFormat();
        }
    }
    ADD_FAILURE() << "no fragment " << text.toStdString();
    return {};
}

TEST(RtfLayout, HiddenTextIsNotShown)
{
    struct Case {
        const char* rtf;
        QString text;
    };
    // In the last case the hidden character, its ? fallback, the hex byte, the tab and the b
    // vanish, yet the \par among them still starts a new paragraph.
    const Case cases[] = {
        { R"({\rtf1 shown {\v hidden} shown})", "shown  shown" },
        { R"({\rtf1 a\v b\v0 c})", "ac" },
        { R"({\rtf1 a\v b\plain c})", "ac" },
        { R"({\rtf1 a\v\u1040?\'c0\tab b\par\v0 c})", "a\nc" },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.rtf);
        QTextDocument document;
        readRtf(row.rtf, document);
        EXPECT_EQ(textOf(document), row.text);
    }
}

TEST(RtfLayout, RaisedLoweredAndCapitalLetters)
{
    QTextDocument document;
    // Bold sets z apart from y; with equal formats the two would merge into one fragment and
    // neither could be looked up alone.
    readRtf(R"({\rtf1 E=mc{\super 2} H{\sub 2}O {\caps caps}{\scaps small}\super x\nosupersub y{\b\caps\caps0 z}})", document);
    EXPECT_EQ(textOf(document), "E=mc2 H2O capssmallxyz");
    struct Case {
        QString text;
        QTextCharFormat::VerticalAlignment vertical;
        QFont::Capitalization capitals;
    };
    const Case cases[] = {
        { "E=mc", QTextCharFormat::AlignNormal, QFont::MixedCase },
        { "2", QTextCharFormat::AlignSuperScript, QFont::MixedCase },
        { "caps", QTextCharFormat::AlignNormal, QFont::AllUppercase },
        { "small", QTextCharFormat::AlignNormal, QFont::SmallCaps },
        { "x", QTextCharFormat::AlignSuperScript, QFont::MixedCase },
        { "y", QTextCharFormat::AlignNormal, QFont::MixedCase },
        { "z", QTextCharFormat::AlignNormal, QFont::MixedCase },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text.toStdString());
        const QTextCharFormat format = formatOf(document, row.text);
        EXPECT_EQ(format.verticalAlignment(), row.vertical);
        EXPECT_EQ(format.fontCapitalization(), row.capitals);
    }
    // Text between the two 2s must be back on the baseline. formatOf would stop at the superscript
    // 2, so the lowered one is searched for by format and text together.
    const QTextCharFormat subscript = formatOf(document, " H");
    EXPECT_EQ(subscript.verticalAlignment(), QTextCharFormat::AlignNormal);
    bool sawSubscript = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            sawSubscript |= it.fragment().charFormat().verticalAlignment() == QTextCharFormat::AlignSubScript && it.fragment().text() == "2";
    }
    EXPECT_TRUE(sawSubscript);
}

// The tables of a document frame by frame: each table as its rows of cell texts, a nested
// table written into its cell's text as [rows|...].
QString cellText(const QTextTableCell& cell);

// Goes through the grid cell by cell, so a short row shows its empty cells too. It and cellText
// call each other, one level deeper for each nested table.
QString tableText(const QTextTable* table)
{
    QStringList rows;
    for (int row = 0; row < table->rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columns(); ++column)
            cells << cellText(table->cellAt(row, column));
        rows << cells.join(" | ");
    }
    return "[" + rows.join(" / ") + "]";
}

// A step of the iterator stands on a child frame or on a block; without a frame the cast gives
// null and the block is tried. Empty blocks are dropped, so an empty cell gives an empty string.
QString cellText(const QTextTableCell& cell)
{
    QStringList parts;
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
            parts << tableText(table);
        else if (it.currentBlock().isValid() && !it.currentBlock().text().isEmpty())
            parts << it.currentBlock().text();
    }
    return parts.join(" ");
}

// Everything at the top of the document: paragraphs' text and tables.
QStringList topLevelOf(const QTextDocument& document)
{
    // Iterates the root frame alone: a table is one step, and its cells' paragraphs do not come
    // again as separate entries.
    QStringList parts;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
            parts << tableText(table);
        else if (it.currentBlock().isValid() && !it.currentBlock().text().isEmpty())
            parts << it.currentBlock().text();
    }
    return parts;
}

TEST(RtfLayout, TablesAreGrids)
{
    struct Case {
        const char* name;
        std::string rtf;
        QStringList expected;
    };
    // Uneven rows take the width of the longest: x against three cells gives a grid of 2 by 3,
    // with x first and z last.
    const Case cases[] = {
        { "two rows of two", R"({\rtf1 before\par
\trowd\cellx1000\cellx2000\pard\intbl a\cell b\cell\row
\trowd\cellx1000\cellx2000\pard\intbl c\cell d\cell\row
\pard after\par})",
            { "before", "[a | b / c | d]", "after" } },
        { "row properties after the cells", R"({\rtf1 \pard\intbl one\cell two\cell\pard\intbl{\trowd\cellx1000\cellx2000\row}
\pard\intbl three\cell four\cell\pard\intbl{\trowd\cellx1000\cellx2000\row}\pard end})",
            { "[one | two / three | four]", "end" } },
        { "rows of different lengths and empty cells", R"({\rtf1 \trowd\pard\intbl x\cell\row\trowd\intbl\cell\cell z\cell\row\pard})",
            { "[x |  |  / "
              " |  | z]" } },
        { "paragraphs in a cell", R"({\rtf1 \pard\intbl first\par second\cell\row\pard})", { "[first second]" } },
        { "nested table, its fallback text skipped", R"({\rtf1 \pard\intbl\itap1 outer\cell
\pard\intbl\itap2 in1\nestcell in2\nestcell{\*\nesttableprops\trowd\cellx500\cellx1000\nestrow}{\nonesttables\par in1 in2\par}
\pard\intbl\itap2 in3\nestcell in4\nestcell{\*\nesttableprops\trowd\cellx500\cellx1000\nestrow}{\nonesttables\par in3 in4\par}
\pard\intbl\itap1 tail\cell\row
\pard after})",
            { "[outer | [in1 | in2 / in3 | in4] tail]", "after" } },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        QTextDocument document;
        readRtf(row.rtf, document);
        EXPECT_EQ(topLevelOf(document), row.expected) << textOf(document).toStdString();
    }
}

TEST(RtfLayout, HostileTablesStayBounded)
{
    // Nesting far beyond any real document, rows without cells, cells without a row.
    std::string deep = R"({\rtf1 \pard\intbl\itap100000 x\nestcell\nestrow\row\cell\cell)";
    // The depth climbs from 0 to 39 five times over, dropping back to 0 in between.
    for (int i = 0; i < 200; ++i)
        deep += R"(\itap)" + std::to_string(i % 40) + R"( y\nestcell\row)";
    deep += "}";
    QTextDocument document;
    readRtf(deep, document);
    EXPECT_TRUE(textOf(document).contains("x"));
}

}
}

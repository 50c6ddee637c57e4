#include "rtf/RtfTables.h"

#include <QTextTable>
#include <QTextTableFormat>

#include <algorithm>

namespace autorun {

namespace {

// Real documents nest tables two or three deep; a bound keeps hostile input from building
// thousands of tables inside each other.
constexpr int deepestLevel = 16;

int bounded(int level)
{
    return std::clamp(level, 0, deepestLevel);
}

}

void RtfTables::place(int level)
{
    level = bounded(level);
    while (static_cast<int>(m_open.size()) > level)
        closeInnermost();
    // Content at this level or deeper goes into the innermost table's next cell when its
    // current one has ended.
    if (!m_open.empty())
        advance(m_open.back());
    while (static_cast<int>(m_open.size()) < level)
        open();
}

void RtfTables::endCell(int level)
{
    place(level);
    if (!m_open.empty())
        m_open.back().cellEnded = true;
}

void RtfTables::endRow(int level)
{
    level = bounded(level);
    if (static_cast<int>(m_open.size()) < level || level == 0)
        return;
    while (static_cast<int>(m_open.size()) > level)
        closeInnermost();
    m_open.back().rowEnded = true;
    m_open.back().cellEnded = false;
}

void RtfTables::open()
{
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(2);
    format.setCellSpacing(0);
    QTextTable* table = m_cursor.insertTable(1, 1, format);
    m_open.push_back(Open { table });
    m_cursor = table->cellAt(0, 0).firstCursorPosition();
}

void RtfTables::closeInnermost()
{
    QTextTable* table = m_open.back().table;
    m_open.pop_back();
    // The block after a table's frame is where the content after the table goes (inside the
    // outer cell for a nested table).
    m_cursor = table->lastCursorPosition();
    m_cursor.movePosition(QTextCursor::NextBlock);
}

void RtfTables::advance(Open& open)
{
    if (open.rowEnded) {
        ++open.row;
        open.column = 0;
        if (open.row >= open.table->rows())
            open.table->appendRows(1);
    } else if (open.cellEnded) {
        ++open.column;
        if (open.column >= open.table->columns())
            open.table->appendColumns(1);
    } else {
        return;
    }
    open.rowEnded = false;
    open.cellEnded = false;
    m_cursor = open.table->cellAt(open.row, open.column).firstCursorPosition();
}

}

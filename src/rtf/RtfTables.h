#pragma once

#include <QTextCursor>

#include <vector>

class QTextTable;

namespace autorun {

// Lays RTF table cells out as the document's tables, nested ones inside their cells. The
// reader tells at which nesting level each piece of content stands (0: outside any table,
// 1: a top-level table's cell, 2: a table in such a cell, ...) and where cells and rows end;
// tables open at the first content of a deeper level and close at content of a shallower
// one. Rows may differ in their number of cells: the table takes as many columns as its
// longest row.
class RtfTables {
public:
    explicit RtfTables(QTextCursor& cursor) : m_cursor(cursor) { }

    // Moves the cursor to where content at `level` goes.
    void place(int level);
    // The cell of the table at `level` ends; the next content at that level goes into the
    // cell to its right.
    void endCell(int level);
    // The row of the table at `level` ends; the next content at that level starts a row.
    void endRow(int level);

private:
    struct Open {
        QTextTable* table { nullptr };
        int row { 0 };
        int column { 0 };
        bool cellEnded { false };
        bool rowEnded { false };
    };

    void open();
    void closeInnermost();
    void advance(Open& open);

    QTextCursor& m_cursor;
    std::vector<Open> m_open;
};

}

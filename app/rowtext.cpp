/*
 * Turns a selection into plain text along one of two paths. A rectangle of table cells is read by
 * row and column; anything else is walked paragraph by paragraph, and each paragraph's place is
 * compared with the previous one's to choose the separator between them. The document itself is
 * only read.
 */
#include "app/rowtext.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

namespace {

// Where a paragraph stands: a table's cell, or outside every table.
struct Place {
    const QTextTable* table = nullptr;
    int row = -1;
    int column = -1;
};

Place placeOf(const QTextBlock& block) {
    const QTextCursor at(block);
    const QTextTable* table = at.currentTable();
    if (table == nullptr) {
        return {};
    }
    const QTextTableCell cell = table->cellAt(block.position());
    return {table, cell.row(), cell.column()};
}

// What goes between the text of `before` and that of `now`.
QString separatorBetween(const Place& before, const Place& now) {
    // The null test comes first because two paragraphs outside tables have equal places and would
    // otherwise be joined by a space. Within one table, (0,0) to (0,1) gives a tab and (0,1) to
    // (1,0) a new line.
    if (now.table == nullptr || now.table != before.table || now.row != before.row) {
        return QStringLiteral("\n");
    }
    return now.column == before.column ? QStringLiteral(" ") : QStringLiteral("\t");
}

// A block of table cells chosen as a rectangle.
QString cellBlockText(const QTextCursor& selection) {
    const QTextTable* table = selection.currentTable();
    int firstRow = 0;
    int rows = 0;
    int firstColumn = 0;
    int columns = 0;
    selection.selectedTableCells(&firstRow, &rows, &firstColumn, &columns);
    QStringList lines;
    for (int row = firstRow; row < firstRow + rows; ++row) {
        QStringList cells;
        for (int column = firstColumn; column < firstColumn + columns; ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            QTextCursor text = cell.firstCursorPosition();
            text.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
            // selectedText() marks paragraph breaks with U+2029, which would otherwise reach the
            // clipboard inside the cell.
            cells << text.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char(' '));
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

QString rowsText(const QTextCursor& selection) {
    if (!selection.hasSelection()) {
        return {};
    }
    if (selection.hasComplexSelection()) {
        return cellBlockText(selection);
    }
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    const QTextDocument* document = selection.document();
    QString text;
    Place before;
    bool first = true;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        const int from = std::max(start, block.position()) - block.position();
        // length() counts the paragraph's end mark, hence the -1. With paragraphs "ab" and "cd",
        // selecting 1 to 4 takes "b" and then "c", giving "b\nc".
        const int to = std::min(end, block.position() + block.length() - 1) - block.position();
        const Place now = placeOf(block);
        if (!first) {
            text += separatorBetween(before, now);
        }
        text += block.text().mid(from, std::max(0, to - from));
        before = now;
        first = false;
    }
    return text;
}

#pragma once

#include <string>
#include <vector>

namespace form {

// A string grid: cells addressed (column, row), both from 0. Lowering the
// row or column count hides cells without clearing them; raising it shows
// their former texts again.
class Grid {
public:
    Grid(int colCount, int rowCount, int fixedCols, int fixedRows);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }
    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    void setColCount(int count);
    void setRowCount(int count);

    // Any non-negative address may be read or written, shown or hidden; a
    // cell never written reads as "".
    const std::string& Cells(int col, int row) const;
    void setCell(int col, int row, std::string text);

    // Row dragging: the whole row, label cell included, moves from `from` to
    // `to`; the rows between shift by one.
    void moveRow(int from, int to);

    // Empties every cell from row `row` (or column `col`) on, shown or
    // hidden, so that raising a count later shows empty cells.
    void clearRowsFrom(int row);
    void clearColumnsFrom(int col);

    // Equal texts at every address; a cell never written equals an empty one.
    bool sameCells(const Grid& other) const;

private:
    // Walks the texts kept, shown or hidden, to find what an edit changed.
    friend class FormDelta;

    int colCount_;
    int rowCount_;
    int fixedCols_;
    int fixedRows_;
    std::vector<std::vector<std::string>> rows_;  // grows, never shrinks
};

}  // namespace form

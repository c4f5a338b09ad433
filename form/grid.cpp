/*
 * Stores a grid's texts in rows of uneven length, separately from the column and row counts that
 * say how much is shown. Writing extends the storage as far as the address needs, and reading
 * beyond it yields an empty text, so the counts never limit access to a cell.
 */
#include "form/grid.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace form {

namespace {

// Cells returns a reference, so an absent cell needs a string that outlives the call.
const std::string kEmptyCell;

// Guards writes and row moves, where a negative index cast to size_t would become huge; reads
// return the empty cell instead.
void requireAddress(int col, int row) {
    if (col < 0 || row < 0) {
        throw std::out_of_range("Grid index out of range");
    }
}

}  // namespace

Grid::Grid(int colCount, int rowCount, int fixedCols, int fixedRows)
    : colCount_(std::max(colCount, 0)),
      rowCount_(std::max(rowCount, 0)),
      fixedCols_(fixedCols),
      fixedRows_(fixedRows) {}

// Only the shown extent changes; the texts stay in rows_ for when the count
// is raised again.
void Grid::setColCount(int count) {
    colCount_ = std::max(count, 0);
}
void Grid::setRowCount(int count) {
    rowCount_ = std::max(count, 0);
}

const std::string& Grid::Cells(int col, int row) const {
    if (col < 0 || row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return kEmptyCell;
    }
    const auto& cells = rows_[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= cells.size()) {
        return kEmptyCell;
    }
    return cells[static_cast<std::size_t>(col)];
}

void Grid::setCell(int col, int row, std::string text) {
    requireAddress(col, row);
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(col);
    if (r >= rows_.size()) {
        rows_.resize(r + 1);
    }
    auto& cells = rows_[r];
    if (c >= cells.size()) {
        cells.resize(c + 1);
    }
    cells[c] = std::move(text);
}

void Grid::moveRow(int from, int to) {
    requireAddress(0, from);
    requireAddress(0, to);
    const auto f = static_cast<std::size_t>(from);
    const auto t = static_cast<std::size_t>(to);
    // Both positions must exist before rotating, so moving to or from a row never written first
    // adds empty rows.
    if (std::max(f, t) >= rows_.size()) {
        rows_.resize(std::max(f, t) + 1);
    }
    const auto first = rows_.begin();
    // Rotates only the rows between the two positions. For A B C D, moving 0 to 2 gives B C A D,
    // and moving 2 to 0 gives C A B D.
    if (f < t) {
        std::rotate(first + f, first + f + 1, first + t + 1);
    } else if (t < f) {
        std::rotate(first + t, first + f, first + f + 1);
    }
}

void Grid::clearRowsFrom(int row) {
    // Rows are emptied but kept in place, and a negative start clears the whole grid.
    for (std::size_t r = static_cast<std::size_t>(std::max(row, 0)); r < rows_.size(); ++r) {
        rows_[r].clear();
    }
}

void Grid::clearColumnsFrom(int col) {
    const auto first = static_cast<std::size_t>(std::max(col, 0));
    for (auto& cells : rows_) {
        // Without this test, resize would lengthen the shorter rows with empty cells.
        if (cells.size() > first) {
            cells.resize(first);
        }
    }
}

bool Grid::sameCells(const Grid& other) const {
    // The shown extents must match as well as the texts; the fixed column and row counts are not
    // compared.
    if (colCount_ != other.colCount_ || rowCount_ != other.rowCount_) {
        return false;
    }
    const std::size_t rows = std::max(rows_.size(), other.rows_.size());
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t a = r < rows_.size() ? rows_[r].size() : 0;
        const std::size_t b = r < other.rows_.size() ? other.rows_[r].size() : 0;
        for (std::size_t c = 0; c < std::max(a, b); ++c) {
            const int col = static_cast<int>(c);
            const int row = static_cast<int>(r);
            if (Cells(col, row) != other.Cells(col, row)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace form

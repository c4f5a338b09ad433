/*
 * Converts between blocks of grid cells and text with tabs between cells and line breaks between
 * rows, without quoting in either direction. A paste parses the text, raises the form's count
 * where the table's size follows one, then writes the cells that fit and counts the others. Grid
 * calls take the column first, while a parsed block is indexed by row first.
 */
#include "form/blockedit.h"

#include <algorithm>

namespace form {

namespace {

// Yields one cell more than there are tabs: "a\t\tb" gives "a", "" and "b", and an empty line
// gives one empty cell.
std::vector<std::string> splitCells(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos;
         tab = line.find('\t', start)) {
        cells.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    cells.emplace_back(line.substr(start));
    return cells;
}

bool isFixed(const Grid& grid, int col, int row) {
    return col < grid.FixedCols() || row < grid.FixedRows();
}

// Raises the count behind `grid` so that the table reaches `lastRow` and
// `lastCol` where its shape follows a count.
void raiseCountToFit(Form& form, const Grid& grid, int lastCol, int lastRow) {
    const auto products = form.productGrids();
    // Grids are recognised by address, so `grid` must be the form's own object; a copy would match
    // none. std::max keeps a paste from lowering a count.
    if (std::find(products.begin(), products.end(), &grid) != products.end()) {
        form.setSpinEdit3(std::max(form.SpinEdit3(), lastRow));
    } else if (&grid == &form.Capacity) {
        form.setSpinEdit2(std::max(form.SpinEdit2(), lastCol));
    } else if (&grid == &form.Apparatus) {
        form.setSpinEdit1(std::max(form.SpinEdit1(), lastCol));
    }
}

}  // namespace

std::vector<std::vector<std::string>> parseBlock(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    // A final line break ends the last row without starting another: "a\nb\n" gives two rows,
    // "a\n\nb" three. Empty text gives none.
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            rows.push_back(splitCells(text.substr(start)));
            break;
        }
        rows.push_back(splitCells(text.substr(start, end - start)));
        // "\r\n" counts as one break; a lone '\r' or '\n' also ends a row.
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
    return rows;
}

std::string copyBlock(const Grid& grid, const CellRange& range) {
    std::string text;
    for (int row = range.top; row <= range.bottom; ++row) {
        if (row > range.top) {
            text += '\n';
        }
        for (int col = range.left; col <= range.right; ++col) {
            if (col > range.left) {
                text += '\t';
            }
            text += grid.Cells(col, row);
        }
    }
    return text;
}

PasteOutcome pasteBlock(Form& form, Grid& grid, int col, int row, std::string_view text) {
    const auto block = parseBlock(text);
    PasteOutcome outcome;
    // Checked before any count is raised, so a refused paste leaves the form unchanged.
    if (block.empty() || col < grid.FixedCols() || row < grid.FixedRows()) {
        return outcome;
    }
    std::size_t width = 0;
    for (const auto& cells : block) {
        width = std::max(width, cells.size());
    }
    const int lastRow = row + static_cast<int>(block.size()) - 1;
    const int lastCol = col + static_cast<int>(width) - 1;
    raiseCountToFit(form, grid, lastCol, lastRow);
    // Measured after the raise, against the size the grid really has. Three rows pasted at row 2
    // reach row 4; with a RowCount of 4, one row is left out.
    outcome.leftOutRows = std::max(0, lastRow - (grid.RowCount() - 1));
    outcome.leftOutColumns = std::max(0, lastCol - (grid.ColCount() - 1));
    for (std::size_t r = 0; r < block.size(); ++r) {
        for (std::size_t c = 0; c < block[r].size(); ++c) {
            const int targetCol = col + static_cast<int>(c);
            const int targetRow = row + static_cast<int>(r);
            // Counts cells present in the text, so a short row adds nothing for its missing ones.
            if (targetCol >= grid.ColCount() || targetRow >= grid.RowCount()) {
                ++outcome.leftOutCells;
                continue;
            }
            // An empty cell in the text overwrites its target, while a cell missing from a short
            // row leaves the grid's value alone.
            grid.setCell(targetCol, targetRow, block[r][c]);
            ++outcome.pastedCells;
        }
    }
    return outcome;
}

void clearBlock(Grid& grid, const CellRange& range) {
    for (int row = std::max(range.top, 0); row <= range.bottom; ++row) {
        for (int col = std::max(range.left, 0); col <= range.right; ++col) {
            // Headings inside the range are kept, and setCell() is called only where there is
            // something to clear.
            if (!isFixed(grid, col, row) && !grid.Cells(col, row).empty()) {
                grid.setCell(col, row, "");
            }
        }
    }
}

}  // namespace form

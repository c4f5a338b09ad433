#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "form/form.h"
#include "form/grid.h"

namespace form {

// A rectangle of cells, (column, row) corners included.
struct CellRange {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// What a paste put into the grid and what it left out because the block
// reached beyond the table even after the count was raised.
struct PasteOutcome {
    int pastedCells = 0;
    int leftOutCells = 0;
    int leftOutRows = 0;     // rows of the block that found no row of the table
    int leftOutColumns = 0;  // columns of the block that found no column
};

// A block of texts as spreadsheets put it on the clipboard: rows end in LF,
// CR LF or CR, cells are separated by tabs, and one line break after the
// last row ends the block rather than adding an empty row.
std::vector<std::vector<std::string>> parseBlock(std::string_view text);

// The range's cells as tab-separated text, rows separated by LF.
std::string copyBlock(const Grid& grid, const CellRange& range);

// Pastes `text` into `grid` of `form` with its first cell at (col, row),
// one value per cell, taken as typed. A block taller than a product table
// raises the product count to fit (at most 50), a block wider than a
// standard series raises its count (at most 20); what still does not fit is
// left out. Fixed cells are never written.
PasteOutcome pasteBlock(Form& form, Grid& grid, int col, int row, std::string_view text);

// Empties the range's cells that are not fixed.
void clearBlock(Grid& grid, const CellRange& range);

}  // namespace form

#include "report/report.h"

namespace report {

namespace {

// Header cells (row 0 or column 0) stay as they are; a blank data cell
// shows a dash so the reader sees it was left empty.
std::string renderCell(const form::Grid& grid, int col, int row) {
    const std::string& text = grid.Cells(col, row);
    if (text.empty() && col != 0 && row != 0) {
        return " -";
    }
    return text;
}

}  // namespace

Table renderGrid(const form::Grid& grid) {
    Table table;
    table.reserve(static_cast<std::size_t>(grid.RowCount()));
    for (int row = 0; row < grid.RowCount(); ++row) {
        std::vector<std::string> cells;
        cells.reserve(static_cast<std::size_t>(grid.ColCount()));
        for (int col = 0; col < grid.ColCount(); ++col) {
            cells.push_back(renderCell(grid, col, row));
        }
        table.push_back(std::move(cells));
    }
    return table;
}

}  // namespace report

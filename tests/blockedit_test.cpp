/*
 * Checks block editing in the form's tables: splitting clipboard text, copying, pasting and
 * clearing ranges, and comparing whole forms. Parsing, pasting and work at a table's edge are
 * driven by rows of cases, while the single tests cover round trips, limits and counts. The cases
 * name a table by an enum, which a helper resolves to a grid inside the form under test. Each test
 * builds its own forms, so nothing carries over from one to the next.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "form/blockedit.h"
#include "form/form.h"
#include "tests/rowprint.h"

namespace {

using form::CellRange;
using form::Form;
using form::Grid;
using form::PasteOutcome;

using Block = std::vector<std::vector<std::string>>;

// ---------------------------------------------------------------- parsing

struct ParseCase {
    const char* name;
    const char* text;
    Block rows;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as the case type. The text is quoted so that a failure shows its tabs and line breaks.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::quoted(c.text);
}

class ParseBlockTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseBlockTest, SplitsRowsAndCellsAsSpreadsheetsWriteThem) {
    // The comparison is exact, so ragged rows must not be padded, and a final line break must not
    // add an empty row.
    EXPECT_EQ(form::parseBlock(GetParam().text), GetParam().rows);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, ParseBlockTest, testing::Values(
    ParseCase{"empty",                 "",                      {}},
    ParseCase{"one value",             "1500",                  {{"1500"}}},
    ParseCase{"one value and LF",      "1500\n",                {{"1500"}}},
    ParseCase{"calc CR LF block",      "1\t2\r\n3\t4\r\n",      {{"1", "2"}, {"3", "4"}}},
    ParseCase{"LF without last break", "1\t2\n3\t4",            {{"1", "2"}, {"3", "4"}}},
    ParseCase{"old Mac CR",            "1\r2\r",                {{"1"}, {"2"}}},
    ParseCase{"empty cells kept",      "\t5\t\n",               {{"", "5", ""}}},
    ParseCase{"empty row inside",      "1\n\n3\n",              {{"1"}, {""}, {"3"}}},
    ParseCase{"texts as typed",        " 0,6;0,9 \tабв\n",      {{" 0,6;0,9 ", "абв"}}},
    ParseCase{"ragged rows",           "1\t2\t3\n4\n",          {{"1", "2", "3"}, {"4"}}}),
    [](const auto& info) { return rowprint::testName(info.param.name); });
// clang-format on

// ---------------------------------------------------------------- copying

TEST(CopyBlockTest, CopiesTheRangeAsTabSeparatedRows) {
    Form form;
    // Three products, so that rows 2 and 3 used below belong to the table.
    form.setSpinEdit3(3);
    form.StringGrid4.setCell(1, 2, "1");
    form.StringGrid4.setCell(2, 2, "0,5");
    form.StringGrid4.setCell(2, 3, "x");
    // A range is given as left, top, right, bottom, with both ends included. Row 2 holds "1",
    // "0,5" and an empty cell, row 3 an empty cell, "x" and another empty one; the empty cells
    // keep their tabs, and no line break follows the last row.
    EXPECT_EQ(form::copyBlock(form.StringGrid4, {1, 2, 3, 3}), "1\t0,5\t\n\tx\t");
    EXPECT_EQ(form::copyBlock(form.StringGrid4, {2, 2, 2, 2}), "0,5");
}

TEST(CopyBlockTest, WhatIsCopiedPastesBackUnchanged) {
    Form source;
    source.setSpinEdit3(2);
    source.StringGrid13.setCell(1, 1, "4190");
    source.StringGrid13.setCell(2, 1, "500");
    // Cell (2, 2) stays empty on purpose, so the copied text ends in a tab and the round trip
    // includes an empty last cell.
    source.StringGrid13.setCell(1, 2, "3800,5");
    // The target starts with one product while the block has two rows, so the paste also has to
    // make room for the second.
    Form target;
    form::pasteBlock(target, target.StringGrid13, 1, 1,
                     form::copyBlock(source.StringGrid13, {1, 1, 2, 2}));
    EXPECT_TRUE(target.StringGrid13.sameCells(source.StringGrid13));
}

// ---------------------------------------------------------------- pasting

enum class Table { Batch, Flow, Nozzles, Tanks, Apparatus };

// Returns a reference into the form, so edits through it reach the form itself and it must not
// outlive that form. The default label stands for Apparatus and gives every path a return.
Grid& tableOf(Form& form, Table table) {
    switch (table) {
        case Table::Batch:
            return form.StringGrid1;
        case Table::Flow:
            return form.StringGrid4;
        case Table::Nozzles:
            return form.StringGrid6;
        case Table::Tanks:
            return form.Capacity;
        default:
            return form.Apparatus;
    }
}

struct PasteCase {
    const char* name;
    Table table;
    int col;
    int row;
    const char* text;
    // The three counts are checked in every case, also where the paste should leave them alone:
    // products are SpinEdit3, tanks SpinEdit2 and apparatus SpinEdit1.
    int productsAfter;
    int tanksAfter;
    int apparatusAfter;
    // Given in the order pasted cells, left out cells, left out rows, left out columns. Four
    // values pasted at column 2 of the flow table, whose last column is 3, make {2, 2, 0, 2}: two
    // fit, and the other two lie in two columns that do not exist.
    PasteOutcome outcome;
    // Cells expected afterwards: (col, row, text).
    std::vector<std::tuple<int, int, std::string>> cells;
};

void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::quoted(c.text) << " at " << c.col << "_" << c.row;
}

class PasteBlockTest : public testing::TestWithParam<PasteCase> {};

// A count grows only where the table allows it: the product tables gain rows, the tank and
// apparatus series gain columns. What still does not fit is counted as left out, but a paste that
// starts on a fixed cell does nothing and counts nothing.
TEST_P(PasteBlockTest, FillsOneCellPerValueAndRaisesTheCountToFit) {
    const PasteCase& c = GetParam();
    Form form;  // 1 product, 2 tanks, 2 apparatus
    const PasteOutcome outcome =
        form::pasteBlock(form, tableOf(form, c.table), c.col, c.row, c.text);
    EXPECT_EQ(form.SpinEdit3(), c.productsAfter);
    EXPECT_EQ(form.SpinEdit2(), c.tanksAfter);
    EXPECT_EQ(form.SpinEdit1(), c.apparatusAfter);
    EXPECT_EQ(outcome.pastedCells, c.outcome.pastedCells);
    EXPECT_EQ(outcome.leftOutCells, c.outcome.leftOutCells);
    EXPECT_EQ(outcome.leftOutRows, c.outcome.leftOutRows);
    EXPECT_EQ(outcome.leftOutColumns, c.outcome.leftOutColumns);
    for (const auto& [col, row, text] : c.cells) {
        EXPECT_EQ(tableOf(form, c.table).Cells(col, row), text) << col << "_" << row;
    }
    // The heat rows have one entry per product, so a paste that raises the product count must
    // lengthen this list too.
    EXPECT_EQ(form.rowListHeat.size(), static_cast<std::size_t>(form.SpinEdit3()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Blocks, PasteBlockTest, testing::Values(
    PasteCase{"one value", Table::Batch, 1, 1, "1500\r\n", 1, 2, 2, {1, 0, 0, 0},
              {{1, 1, "1500"}, {0, 1, "Продукт 1"}}},
    PasteCase{"three by two from Calc", Table::Flow, 1, 1, "1\t0,2\t1,2\r\n1\t0,3\t1,3\r\n",
              2, 2, 2, {6, 0, 0, 0},
              {{1, 1, "1"}, {2, 1, "0,2"}, {3, 1, "1,2"}, {1, 2, "1"}, {3, 2, "1,3"}}},
    PasteCase{"taller than the table", Table::Batch, 1, 1, "10\n20\n30\n40\n", 4, 2, 2,
              {4, 0, 0, 0}, {{1, 4, "40"}, {0, 4, "Продукт 4"}}},
    PasteCase{"wider than the table", Table::Flow, 2, 1, "a\tb\tc\td\n", 1, 2, 2, {2, 2, 0, 2},
              {{2, 1, "a"}, {3, 1, "b"}, {4, 1, ""}}},
    PasteCase{"fixed cell is no target", Table::Batch, 0, 1, "5\n", 1, 2, 2, {0, 0, 0, 0},
              {{0, 1, "Продукт 1"}}},
    PasteCase{"nozzle row has one row", Table::Nozzles, 1, 1, "0,1\t0,05\t0,04\n9\t9\t9\n",
              1, 2, 2, {3, 3, 1, 0}, {{1, 1, "0,1"}, {3, 1, "0,04"}, {1, 2, ""}}},
    PasteCase{"tank series grows", Table::Tanks, 1, 0, "0,5\t0,6\t0,7\n0,9\t1\t1,1\n",
              1, 3, 2, {6, 0, 0, 0}, {{3, 0, "0,7"}, {3, 1, "1,1"}}},
    PasteCase{"apparatus taller than two rows", Table::Apparatus, 1, 1, "1\t2\n3\t4\n",
              1, 2, 2, {2, 2, 1, 0}, {{1, 1, "1"}, {2, 1, "2"}}},
    PasteCase{"apparatus series up to 20", Table::Apparatus, 19, 0, "1\t2\t3\n", 1, 2, 20,
              {2, 1, 0, 1}, {{19, 0, "1"}, {20, 0, "2"}}}),
    [](const auto& info) { return rowprint::testName(info.param.name); });
// clang-format on

TEST(PasteBlockTest, ABlockBeyondFiftyProductsIsCutAtFifty) {
    Form form;
    std::string column;
    for (int i = 1; i <= 55; ++i) {
        column += std::to_string(i) + "\r\n";
    }
    // The 55 values start at row 3 and would reach row 57. Rows 3 to 50 take 48 of them, so row 50
    // holds "48" and the last 7 are left out, one cell in each row.
    const PasteOutcome outcome = form::pasteBlock(form, form.StringGrid12, 1, 3, column);
    EXPECT_EQ(form.SpinEdit3(), 50);
    EXPECT_EQ(form.StringGrid12.Cells(1, 50), "48");
    EXPECT_EQ(form.StringGrid12.Cells(1, 51), "");
    EXPECT_EQ(outcome.pastedCells, 48);
    EXPECT_EQ(outcome.leftOutRows, 7);
    EXPECT_EQ(outcome.leftOutCells, 7);
}

// A paste only ever raises a count: a small block pasted high up leaves the
// products, tanks and apparatus below and right of it where they are.
TEST(PasteBlockTest, APasteNeverLowersACount) {
    Form form;
    // All three counts start above what the small blocks below need, so a paste that set a count
    // to its own extent would show up here.
    form.setSpinEdit3(5);
    form.setSpinEdit2(6);
    form.setSpinEdit1(7);
    form::pasteBlock(form, form.StringGrid1, 1, 1, "1500\r\n");
    form::pasteBlock(form, form.StringGrid4, 1, 1, "0,6\t0,6\n");
    form::pasteBlock(form, form.Capacity, 1, 0, "0,5\n");
    form::pasteBlock(form, form.Apparatus, 1, 0, "1\t2\n");
    EXPECT_EQ(form.SpinEdit3(), 5);
    EXPECT_EQ(form.SpinEdit2(), 6);
    EXPECT_EQ(form.SpinEdit1(), 7);
    EXPECT_EQ(form.rowListHeat.size(), 5u);
    EXPECT_EQ(form.StringGrid1.Cells(1, 1), "1500");
}

// A count typed up and back again leaves the project as it was: the rows
// that showed for a moment leave nothing behind.
TEST(SameProjectTest, ACountRaisedAndLoweredAgainChangesNothing) {
    Form form;
    form.setSpinEdit3(3);
    form.StringGrid1.setCell(1, 2, "1800");
    // Taken after the cell is filled and before the count moves, so the only difference left to
    // find is what the 28 passing rows might leave behind.
    const Form before = form;
    form.setSpinEdit3(31);
    form.setSpinEdit3(3);
    EXPECT_TRUE(form.sameProject(before));
    // Asked from both sides, since a comparison that walks only its own rows could miss extra ones
    // in the other form.
    EXPECT_TRUE(before.sameProject(form));
}

// ---------------------------------------------------------------- clearing

TEST(ClearBlockTest, EmptiesTheRangeButNeverAFixedCell) {
    Form form;
    form.setSpinEdit3(2);
    form.StringGrid5.setCell(1, 1, "0,3");
    form.StringGrid5.setCell(2, 2, "1,3");
    // The range starts at the corner, so it takes in the fixed name column and the heading row.
    // The last two checks look at one cell of each.
    form::clearBlock(form.StringGrid5, {0, 0, 2, 2});
    EXPECT_EQ(form.StringGrid5.Cells(1, 1), "");
    EXPECT_EQ(form.StringGrid5.Cells(2, 2), "");
    EXPECT_EQ(form.StringGrid5.Cells(0, 2), "Продукт 2");
    EXPECT_EQ(form.StringGrid5.Cells(1, 0), "Доб/Вых");
}

// ---------------------------------------------------------------- blocks at the edge

struct EdgeCase {
    const char* name;
    Table table;
    CellRange range;     // touches the last shown row and column
    const char* copied;  // by hand, from the cells "c<col><row>"
    bool widthFixed;     // a wider paste is cut rather than widening the table
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class BlockAtTheEdge : public testing::TestWithParam<EdgeCase> {};

// All four bounds are inclusive, matching the ranges that copying and clearing take.
bool inside(const CellRange& range, int col, int row) {
    return col >= range.left && col <= range.right && row >= range.top && row <= range.bottom;
}

// Three products, three tanks, two apparatus; every input cell shown holds
// "c<col><row>". The block is copied, cleared and pasted back; then a block
// one column wider is pasted at its last column.
TEST_P(BlockAtTheEdge, CopiesClearsAndPastesItsLastRowAndColumn) {
    const EdgeCase& c = GetParam();
    Form form;
    form.setSpinEdit3(3);
    form.setSpinEdit2(3);
    // A reference to the form's own grid, so the counts and cells read through it below follow
    // each paste.
    Grid& grid = tableOf(form, c.table);
    // Starting at the fixed counts keeps headings and names intact. It also suits tables of either
    // shape: the tank series has input cells in row 0, the flow table only from row 1.
    for (int col = grid.FixedCols(); col < grid.ColCount(); ++col) {
        for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
            grid.setCell(col, row, "c" + std::to_string(col) + std::to_string(row));
        }
    }
    // A copy, not a reference, as the grid itself is cleared and refilled below.
    const Grid filled = grid;

    EXPECT_EQ(form::copyBlock(grid, c.range), c.copied);

    form::clearBlock(grid, c.range);
    for (int col = grid.FixedCols(); col < grid.ColCount(); ++col) {
        for (int row = grid.FixedRows(); row < grid.RowCount(); ++row) {
            // Comparing the two truths checks both directions at once: cells in the range must be
            // empty, and cells outside it must still hold their text.
            EXPECT_EQ(grid.Cells(col, row).empty(), inside(c.range, col, row)) << col << "_" << row;
        }
    }

    // The ends are inclusive, hence the added ones: {2, 2, 3, 3} is 2 by 2, or 4 cells.
    const int blockCells = (c.range.right - c.range.left + 1) * (c.range.bottom - c.range.top + 1);
    const PasteOutcome back = form::pasteBlock(form, grid, c.range.left, c.range.top, c.copied);
    EXPECT_EQ(back.pastedCells, blockCells);
    EXPECT_EQ(back.leftOutCells, 0);
    // A block that ends exactly at the edge fits, so no count may rise.
    EXPECT_EQ(std::make_tuple(form.SpinEdit3(), form.SpinEdit2(), form.SpinEdit1()),
              std::make_tuple(3, 3, 2));
    EXPECT_TRUE(grid.sameCells(filled));

    // Read before the paste. Columns count from 0, so this number is also the index of the first
    // column past the old edge, where "y" would land.
    const int columns = grid.ColCount();
    // Two values at the last column: "x" replaces the cell there, and "y" either is cut or makes
    // the table one column wider.
    const PasteOutcome wider = form::pasteBlock(form, grid, c.range.right, c.range.top, "x\ty\n");
    EXPECT_EQ(grid.Cells(c.range.right, c.range.top), "x");
    if (c.widthFixed) {
        EXPECT_EQ(wider.pastedCells, 1);
        EXPECT_EQ(wider.leftOutCells, 1);
        EXPECT_EQ(wider.leftOutColumns, 1);
        EXPECT_EQ(grid.Cells(columns, c.range.top), "");
        EXPECT_EQ(grid.ColCount(), columns);
    } else {
        EXPECT_EQ(wider.pastedCells, 2);
        EXPECT_EQ(grid.Cells(columns, c.range.top), "y");
        EXPECT_EQ(grid.ColCount(), columns + 1);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Blocks, BlockAtTheEdge, testing::Values(
    EdgeCase{"FlowLowerRightCorner",    Table::Flow,      {2, 2, 3, 3}, "c22\tc32\nc23\tc33",        true},
    EdgeCase{"FlowWholeTable",          Table::Flow,      {1, 1, 3, 3}, "c11\tc21\tc31\nc12\tc22\tc32\nc13\tc23\tc33", true},
    EdgeCase{"OneColumnTable",          Table::Batch,     {1, 2, 1, 3}, "c12\nc13",                  true},
    EdgeCase{"TankSeriesLastColumn",    Table::Tanks,     {3, 0, 3, 2}, "c30\nc31\nc32",             false},
    EdgeCase{"ApparatusSeriesAll",      Table::Apparatus, {1, 0, 2, 1}, "c10\tc20\nc11\tc21",        false}),
    [](const auto& info) { return rowprint::testName(info.param.name); });
// clang-format on

// ---------------------------------------------------------------- one project

TEST(SameProjectTest, ComparesCountsCellsAndRowsButNotRatioOrVariant) {
    const Form base;
    Form other;
    EXPECT_TRUE(base.sameProject(other));
    // The ratio and the chosen variant may differ without making it another project.
    other.EditRatioV_H = "0,7";
    other.RadioGroup1 = 1;
    other.StringGrid1.setCell(1, 1, "");  // written, but empty as before
    EXPECT_TRUE(base.sameProject(other));

    Form cell;
    // Row 7 is far below the single product shown, yet text stored there still makes the forms
    // differ.
    cell.StringGrid1.setCell(1, 7, "hidden");
    EXPECT_FALSE(base.sameProject(cell));
    EXPECT_FALSE(cell.sameProject(base));
    Form count;
    count.setSpinEdit2(3);
    EXPECT_FALSE(base.sameProject(count));
    Form row;
    row.rowListCool[0].check = true;
    EXPECT_FALSE(base.sameProject(row));
    Form hiddenRow;
    // The third row exists only while the count is 3. Its changed value must still count after the
    // count drops back to 1, unlike rows that were shown but never edited.
    hiddenRow.setSpinEdit3(3);
    hiddenRow.rowListHeat[2].selfHeat = "2";
    hiddenRow.setSpinEdit3(1);
    EXPECT_FALSE(base.sameProject(hiddenRow));
    // Copying a form has to carry the hidden row along, or the copy would no longer equal its
    // source.
    const Form copy = hiddenRow;
    EXPECT_TRUE(copy.sameProject(hiddenRow));
}

}  // namespace

/*
 * Compares a Grid, and a Form that holds several grids, with literal texts, counts and flags read
 * back through their public members. The grid tests pin down hiding, moving, clearing and
 * comparing cells, which the form tests then lean on: a changed spin value resizes grids and the
 * heat and cool rows, and hidden contents must return. The page tests start from the fully valid
 * form that filledForm builds, change it, run a check function and compare its optional message.
 * No test hands a form or grid to another, so they can run in any order. The parameterised suites
 * keep their cases in tables, and a PrintTo beside each case type makes failures readable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "form/form.h"
#include "form/grid.h"
#include "form/messages.h"
#include "form/pagechecks.h"
#include "tests/rowprint.h"

namespace {

using form::Form;
using form::Grid;

// The label expected in column 0 of product row r. Rows count from 1 because row 0 holds the
// headers, so productLabel(1) gives "Продукт 1".
std::string productLabel(int r) {
    return "Продукт " + std::to_string(r);
}

// ---------------------------------------------------------------- Grid

TEST(GridTest, UnwrittenAndFarCellsReadEmpty) {
    // The column count comes first and the row count second, the same order in which setCell and
    // Cells take their indexes.
    Grid grid(2, 2, 1, 1);
    grid.setCell(1, 1, "5");
    EXPECT_EQ(grid.Cells(1, 1), "5");
    EXPECT_EQ(grid.Cells(0, 1), "");
    // Far outside both counts and never written, yet a read must give an empty text and not fail.
    EXPECT_EQ(grid.Cells(7, 40), "");
    EXPECT_EQ(grid.Cells(-1, 0), "");
    // Reading and writing differ on a negative index: Cells gives an empty text, setCell throws.
    EXPECT_THROW(grid.setCell(0, -1, "x"), std::out_of_range);
}

TEST(GridTest, LoweredCountsHideCellsAndRaisedCountsShowThemAgain) {
    Grid grid(4, 4, 1, 1);
    grid.setCell(3, 3, "corner");
    // With two columns and two rows shown, the cell at (3, 3) is hidden on both axes. Its text
    // must outlive that, so the counts may govern only what is shown, not what is stored.
    grid.setColCount(2);
    grid.setRowCount(2);
    EXPECT_EQ(grid.ColCount(), 2);
    EXPECT_EQ(grid.RowCount(), 2);
    grid.setColCount(4);
    grid.setRowCount(4);
    EXPECT_EQ(grid.Cells(3, 3), "corner");
}

// A count below one shows nothing rather than a column or row.
TEST(GridTest, CountsBelowZeroShowNoCell) {
    // A negative count and a zero count both have to read back as 0.
    Grid grid(-1, 0, 0, 0);
    EXPECT_EQ(grid.ColCount(), 0);
    EXPECT_EQ(grid.RowCount(), 0);
    grid.setColCount(3);
    // The setter must bring -4 up to 0 just as the constructor does, and leave the column count of
    // 3 alone.
    grid.setRowCount(-4);
    EXPECT_EQ(grid.ColCount(), 3);
    EXPECT_EQ(grid.RowCount(), 0);
    grid.setColCount(0);
    EXPECT_EQ(grid.ColCount(), 0);
}

// The cell just past the last one written, in either direction, reads empty.
TEST(GridTest, TheCellPastTheLastWrittenReadsEmpty) {
    Grid grid(4, 4, 1, 1);
    grid.setCell(2, 2, "last");
    // Row 3 is now written up to column 1 and row 2 up to column 2. So (2, 3) lies within the
    // counts and within the widest written row, but past the end of its own row, where a bound
    // taken from another row would go wrong.
    grid.setCell(1, 3, "below");
    EXPECT_EQ(grid.Cells(3, 2), "");
    EXPECT_EQ(grid.Cells(2, 3), "");
    EXPECT_EQ(grid.Cells(1, 4), "");
    EXPECT_EQ(grid.Cells(2, 2), "last");
}

// Both indexes are zero-based, and `to` is the index the row has after the move, not a gap to
// insert before: 1 to 4 turns D0 D1 D2 D3 D4 into D0 D2 D3 D4 D1.
struct MoveRowCase {
    int from;
    int to;
    std::vector<std::string> rowsAfter;  // column 1 of rows 0..4
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type.
void PrintTo(const MoveRowCase& c, std::ostream* os) {
    *os << "row " << c.from << " to " << c.to << " -> "
        << rowprint::listOf(c.rowsAfter, rowprint::quoted);
}

class GridMoveRowTest : public testing::TestWithParam<MoveRowCase> {};

TEST_P(GridMoveRowTest, MovesWholeRowAndShiftsTheRowsBetween) {
    Grid grid(2, 5, 1, 1);
    for (int r = 0; r < 5; ++r) {
        // Label and data carry the same number, which lets the checks below tell a whole row moved
        // from a single cell moved.
        grid.setCell(0, r, "L" + std::to_string(r));
        grid.setCell(1, r, "D" + std::to_string(r));
    }
    grid.moveRow(GetParam().from, GetParam().to);
    for (int r = 0; r < 5; ++r) {
        // The index is unchecked, so every case must list five texts.
        const std::string& data = GetParam().rowsAfter[static_cast<std::size_t>(r)];
        EXPECT_EQ(grid.Cells(1, r), data) << "row " << r;
        // Dropping the leading "D" leaves the number the row started with: data "D3" demands label
        // "L3".
        EXPECT_EQ(grid.Cells(0, r), "L" + data.substr(1)) << "label follows its row " << r;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, GridMoveRowTest, testing::Values(
    MoveRowCase{1, 4, {"D0", "D2", "D3", "D4", "D1"}},
    MoveRowCase{4, 1, {"D0", "D4", "D1", "D2", "D3"}},
    MoveRowCase{2, 3, {"D0", "D1", "D3", "D2", "D4"}},
    MoveRowCase{3, 3, {"D0", "D1", "D2", "D3", "D4"}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique; the first case becomes "From1To4".
        return "From" + std::to_string(info.param.from) + "To" + std::to_string(info.param.to);
    });
// clang-format on

// A row dragged onto a row that was never written: the grid stores rows only
// up to the last written one.
TEST(GridMoveRowTest, MovesOntoARowNeverWritten) {
    Grid grid(2, 5, 1, 1);
    for (int r = 0; r < 3; ++r) {
        grid.setCell(1, r, "D" + std::to_string(r));
    }
    // Rows 0 to 2 are written and row 3 is not, though the count of 5 shows it. D2 moves up to row
    // 1, the unwritten row 3 moves up to row 2 as an empty text, and D1 lands in row 3.
    grid.moveRow(1, 3);
    EXPECT_EQ(grid.Cells(1, 1), "D2");
    EXPECT_EQ(grid.Cells(1, 2), "");
    EXPECT_EQ(grid.Cells(1, 3), "D1");
}

// Clearing from a row empties that row and every one below it, hidden ones
// too; the rows above keep their texts. From row 0 nothing is left.
TEST(GridClearTest, ClearsFromTheRowAskedAndKeepsTheRowsAbove) {
    for (const int from : {0, 2}) {
        // Three rows are shown but five get written below, so rows 3 and 4 are hidden when the
        // clear runs.
        Grid grid(2, 3, 1, 1);
        for (int r = 0; r < 5; ++r) {
            grid.setCell(1, r, "D" + std::to_string(r));
        }
        grid.clearRowsFrom(from);
        // Brings rows 3 and 4 into view, where any text the clear left behind would show.
        grid.setRowCount(5);
        for (int r = 0; r < 5; ++r) {
            // From 2 the rows must read D0, D1 and three empty texts; from 0 the condition never
            // holds and all five must be empty.
            EXPECT_EQ(grid.Cells(1, r), r < from ? "D" + std::to_string(r) : "")
                << "row " << r << " cleared from " << from;
        }
    }
}

TEST(GridClearTest, ClearsFromTheColumnAskedInEveryRow) {
    Grid grid(4, 2, 1, 1);
    for (int c = 0; c < 4; ++c) {
        grid.setCell(c, 0, "A" + std::to_string(c));
        grid.setCell(c, 1, "B" + std::to_string(c));
    }
    // Columns 2 and 3 go while column 1 stays. The checks look at both rows, so a clear that
    // stopped after the first row would be caught.
    grid.clearColumnsFrom(2);
    EXPECT_EQ(grid.Cells(1, 0), "A1");
    EXPECT_EQ(grid.Cells(1, 1), "B1");
    EXPECT_EQ(grid.Cells(2, 0), "");
    EXPECT_EQ(grid.Cells(3, 1), "");
}

// Describes the second grid of a comparison: its counts, its written cells and whether it must
// equal the fixed grid built in the test.
struct SameCellsCase {
    const char* name;
    int otherCols;
    int otherRows;
    std::vector<std::pair<int, int>> otherCells;  // written "x" at (column, row)
    bool same;
};

void PrintTo(const SameCellsCase& c, std::ostream* os) {
    *os << c.name;
}

class GridSameCellsTest : public testing::TestWithParam<SameCellsCase> {};

// Against a 3 x 3 grid with "x" at (1, 1) and an empty text written at (2, 2).
TEST_P(GridSameCellsTest, ComparesCountsAndEveryText) {
    Grid grid(3, 3, 1, 1);
    grid.setCell(1, 1, "x");
    // An empty text that was written must count the same as a cell never written: the SameTexts
    // case writes only (1, 1) in the other grid and still has to be equal.
    grid.setCell(2, 2, "");
    Grid other(GetParam().otherCols, GetParam().otherRows, 1, 1);
    for (const auto& [col, row] : GetParam().otherCells) {
        // A cell may lie outside the counts, as (5, 7) does in a 3 x 3 grid. That text is hidden,
        // yet it must make the grids differ.
        other.setCell(col, row, "x");
    }
    EXPECT_EQ(grid.sameCells(other), GetParam().same);
    // Asked both ways because a comparison that walked only its own stored cells would miss a text
    // that just the other grid has.
    EXPECT_EQ(other.sameCells(grid), GetParam().same);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grids, GridSameCellsTest, testing::Values(
    SameCellsCase{"SameTexts",            3, 3, {{1, 1}},         true},
    SameCellsCase{"MoreRows",             3, 4, {{1, 1}},         false},
    SameCellsCase{"FewerColumns",         2, 3, {{1, 1}},         false},
    SameCellsCase{"OtherCell",            3, 3, {{1, 2}},         false},
    SameCellsCase{"ExtraTextInTheCorner", 3, 3, {{1, 1}, {0, 0}}, false},
    SameCellsCase{"ExtraTextHidden",      3, 3, {{1, 1}, {5, 7}}, false},
    SameCellsCase{"NoText",               3, 3, {},               false}),
    rowprint::byName);
// clang-format on

// ---------------------------------------------------------------- FormCreate

TEST(FormCreateTest, StartsWithOneProductTwoApparatusAndTwoTanks) {
    const Form form;
    // The grid sizes below follow from these three values. One product plus the header row gives
    // two rows; two tanks or two apparatus plus the label column give three columns.
    EXPECT_EQ(form.SpinEdit3(), 1);
    EXPECT_EQ(form.SpinEdit1(), 2);
    EXPECT_EQ(form.SpinEdit2(), 2);
    for (const Grid* grid : form.productGrids()) {
        EXPECT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(grid->Cells(0, 1), productLabel(1));
        EXPECT_EQ(grid->Cells(1, 1), "");
    }
    // This grid has one data row for all products, so its two rows do not come from the product
    // count.
    EXPECT_EQ(form.StringGrid6.RowCount(), 2);
    EXPECT_EQ(form.StringGrid6.Cells(0, 1), "Размер");
    EXPECT_EQ(form.Capacity.ColCount(), 3);
    EXPECT_EQ(form.Capacity.RowCount(), 3);
    // Capacity and Apparatus carry their labels in column 0 and have data from row 0 on, hence no
    // fixed row.
    EXPECT_EQ(form.Capacity.FixedRows(), 0);
    EXPECT_EQ(form.Apparatus.ColCount(), 3);
    EXPECT_EQ(form.Apparatus.RowCount(), 2);
    EXPECT_EQ(form.Apparatus.FixedRows(), 0);
    // Stops the test here if a list is empty, since the lines below index element 0.
    ASSERT_EQ(form.rowListHeat.size(), 1u);
    ASSERT_EQ(form.rowListCool.size(), 1u);
    EXPECT_FALSE(form.rowListHeat[0].check);
    // The tick picks which fields of a row are in use: clear, the self-heating time is enabled;
    // the temperatures are expected to be disabled.
    EXPECT_TRUE(form.rowListHeat[0].selfHeatEnabled());
    EXPECT_FALSE(form.rowListCool[0].temperaturesEnabled());
    EXPECT_EQ(form.RadioGroup1, 0);
}

TEST(FormCreateTest, RatioIsOneHalfWithTheLocaleSeparator) {
    // The constructor argument is the decimal separator, and the starting text has to be written
    // with it.
    EXPECT_EQ(Form(',').EditRatioV_H, "0,5");
    EXPECT_EQ(Form('.').EditRatioV_H, "0.5");
}

TEST(FormCreateTest, GridShapesMatchTheirTables) {
    const Form form;
    // Pairs a grid's address with its expected column count. The pointers stay valid because the
    // form outlives the loop.
    struct Shape {
        const Grid* grid;
        int cols;
    };
    for (const auto& [grid, cols] :
         {Shape{&form.StringGrid1, 2}, Shape{&form.StringGrid2, 2}, Shape{&form.StringGrid3, 2},
          Shape{&form.StringGrid4, 4}, Shape{&form.StringGrid5, 3}, Shape{&form.StringGrid6, 4},
          Shape{&form.StringGrid11, 2}, Shape{&form.StringGrid12, 2}, Shape{&form.StringGrid13, 3},
          Shape{&form.StringGrid14, 4}}) {
        EXPECT_EQ(grid->ColCount(), cols);
        EXPECT_EQ(grid->FixedCols(), 1);
        EXPECT_EQ(grid->FixedRows(), 1);
    }
}

struct HeaderCase {
    // A pointer to member names the grid without needing a Form, so the case table can be built
    // before any form exists.
    Grid Form::*grid;
    int col;
    int row;
    const char* text;
};

// The grid's name in the window, for messages and test names.
std::string gridName(Grid Form::*grid) {
    // Pointers to data members can be compared for equality but not used in a switch, hence the
    // linear search through a table that is built once.
    static const std::pair<Grid Form::*, const char*> names[] = {
        {&Form::StringGrid1, "StringGrid1"},   {&Form::StringGrid2, "StringGrid2"},
        {&Form::StringGrid3, "StringGrid3"},   {&Form::StringGrid4, "StringGrid4"},
        {&Form::StringGrid5, "StringGrid5"},   {&Form::StringGrid6, "StringGrid6"},
        {&Form::StringGrid11, "StringGrid11"}, {&Form::StringGrid12, "StringGrid12"},
        {&Form::StringGrid13, "StringGrid13"}, {&Form::StringGrid14, "StringGrid14"},
        {&Form::Capacity, "Capacity"},         {&Form::Apparatus, "Apparatus"}};
    for (const auto& [member, name] : names) {
        if (member == grid) {
            return name;
        }
    }
    // Reached when a grid is used in a case but has no entry above. Two such grids with a header
    // in the same cell would then get the same test name, which GoogleTest rejects.
    return "UnnamedGrid";
}

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << gridName(c.grid) << " cell (" << c.col << ", " << c.row << ") "
        << rowprint::quoted(c.text);
}

class FormHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(FormHeaderTest, IsWrittenAtStart) {
    const Form form;
    const HeaderCase& c = GetParam();
    // The inner parentheses are required: a call binds tighter than .*, so without them Cells
    // would be looked up on the member pointer.
    EXPECT_EQ((form.*c.grid).Cells(c.col, c.row), c.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Headers, FormHeaderTest, testing::Values(
    HeaderCase{&Form::StringGrid1,  1, 0, "Размер партии"},
    HeaderCase{&Form::StringGrid2,  1, 0, "Плотность"},
    HeaderCase{&Form::StringGrid3,  1, 0, "Плотность"},
    HeaderCase{&Form::StringGrid4,  1, 0, "Вх. поток"},
    HeaderCase{&Form::StringGrid4,  2, 0, "Доб. поток"},
    HeaderCase{&Form::StringGrid4,  3, 0, "Вых. поток"},
    HeaderCase{&Form::StringGrid5,  1, 0, "Доб/Вых"},
    HeaderCase{&Form::StringGrid5,  2, 0, "Вх/Вых"},
    HeaderCase{&Form::StringGrid6,  1, 0, "Выгрузка"},
    HeaderCase{&Form::StringGrid6,  2, 0, "Загрузки вх. пот."},
    HeaderCase{&Form::StringGrid6,  3, 0, "Загрузки доб. пот."},
    HeaderCase{&Form::StringGrid11, 1, 0, "Коэф. теплопер."},
    HeaderCase{&Form::StringGrid12, 1, 0, "Длит. ХР"},
    HeaderCase{&Form::StringGrid13, 1, 0, "РМ"},
    HeaderCase{&Form::StringGrid13, 2, 0, "Аппарата"},
    HeaderCase{&Form::StringGrid14, 1, 0, "Для аппаратов"},
    HeaderCase{&Form::StringGrid14, 2, 0, "Мерников для вх. потока"},
    HeaderCase{&Form::StringGrid14, 3, 0, "Мерников для доб. потока"},
    HeaderCase{&Form::Apparatus,    0, 0, "V, м^3"},
    HeaderCase{&Form::Apparatus,    0, 1, "m, кг"},
    HeaderCase{&Form::Capacity,     0, 0, "D, м"},
    HeaderCase{&Form::Capacity,     0, 1, "H, м"},
    HeaderCase{&Form::Capacity,     0, 2, "V, м^3"}),
    [](const auto& info) {
        // Column and row keep several headers of one grid apart, as in "StringGrid4_2_0".
        const HeaderCase& c = info.param;
        return gridName(c.grid) + "_" + std::to_string(c.col) + "_" + std::to_string(c.row);
    });
// clang-format on

// ---------------------------------------------------------------- Spin edits

struct ClampCase {
    // Setter and getter come as a pair of member pointers, so one test body serves all three spin
    // edits.
    void (Form::*set)(int);
    int (Form::*get)() const;
    int value;
    int expected;
};

// A getter that is neither SpinEdit1 nor SpinEdit2 is called SpinEdit3, so a fourth spin edit
// would need a branch of its own here.
std::string spinName(int (Form::*get)() const) {
    if (get == &Form::SpinEdit1) {
        return "SpinEdit1";
    }
    return get == &Form::SpinEdit2 ? "SpinEdit2" : "SpinEdit3";
}

void PrintTo(const ClampCase& c, std::ostream* os) {
    *os << spinName(c.get) << " set to " << c.value << " reads " << c.expected;
}

class FormSpinClampTest : public testing::TestWithParam<ClampCase> {};

TEST_P(FormSpinClampTest, BringsTheValueIntoRange) {
    Form form;
    const ClampCase& c = GetParam();
    (form.*c.set)(c.value);
    // The cases expect 1 to 50 for SpinEdit3 and 2 to 20 for the other two. A value outside goes
    // to the nearer end, so 80 reads 50 and -7 reads 1, while 50 itself stays.
    EXPECT_EQ((form.*c.get)(), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ranges, FormSpinClampTest, testing::Values(
    ClampCase{&Form::setSpinEdit3, &Form::SpinEdit3,   0,  1},
    ClampCase{&Form::setSpinEdit3, &Form::SpinEdit3,  -7,  1},
    ClampCase{&Form::setSpinEdit3, &Form::SpinEdit3,  80, 50},
    ClampCase{&Form::setSpinEdit3, &Form::SpinEdit3,  50, 50},
    ClampCase{&Form::setSpinEdit1, &Form::SpinEdit1,   1,  2},
    ClampCase{&Form::setSpinEdit1, &Form::SpinEdit1,  21, 20},
    ClampCase{&Form::setSpinEdit2, &Form::SpinEdit2,   1,  2},
    ClampCase{&Form::setSpinEdit2, &Form::SpinEdit2, 999, 20}),
    [](const auto& info) {
        const int value = info.param.value;
        // A minus sign is not allowed in a test name, so -7 becomes "SpinEdit3_Minus7" and 0
        // becomes "SpinEdit3_0".
        return spinName(info.param.get) + (value < 0 ? "_Minus" : "_") +
               std::to_string(std::abs(value));
    });
// clang-format on

TEST(FormSpinTest, ClampedValuesReachTheGridsAndRows) {
    Form form;
    form.setSpinEdit3(80);
    form.setSpinEdit1(80);
    form.setSpinEdit2(1);
    // The sizes must follow the clamped values, not the ones passed in: 50 products plus a header
    // give 51 rows, 20 apparatus plus the label column give 21 columns, and the 1 raised to 2
    // tanks gives 3.
    EXPECT_EQ(form.StringGrid14.RowCount(), 51);
    EXPECT_EQ(form.rowListHeat.size(), 50u);
    EXPECT_EQ(form.rowListCool.size(), 50u);
    EXPECT_EQ(form.Apparatus.ColCount(), 21);
    EXPECT_EQ(form.Capacity.ColCount(), 3);
}

TEST(FormSpinTest, SettingTheSameValueRunsNoHandler) {
    Form form;
    // Seven is a marker that fits none of the current spin values. A handler that ran would resize
    // the grid, so a 7 read back at the end shows that none did.
    form.Apparatus.setColCount(7);
    form.Capacity.setColCount(7);
    form.StringGrid1.setRowCount(7);
    form.setSpinEdit1(2);
    form.setSpinEdit2(1);  // clamps to the value it already has
    // Zero clamps to 1, the count a new form already has.
    form.setSpinEdit3(0);
    EXPECT_EQ(form.Apparatus.ColCount(), 7);
    EXPECT_EQ(form.Capacity.ColCount(), 7);
    EXPECT_EQ(form.StringGrid1.RowCount(), 7);
}

TEST(FormSpinTest, ApparatusColumnsComeBackAfterTwoFiveTwoFive) {
    Form form;
    form.setSpinEdit1(5);
    // Columns 1 and 2 stay shown at a count of two, so only columns 3 to 5 are hidden and have to
    // come back.
    for (int c = 3; c <= 5; ++c) {
        form.Apparatus.setCell(c, 0, "V" + std::to_string(c));
        form.Apparatus.setCell(c, 1, "m" + std::to_string(c));
    }
    form.setSpinEdit1(2);
    EXPECT_EQ(form.Apparatus.ColCount(), 3);
    // Nothing is written between hiding and showing, so the texts checked below can only come from
    // what the grid kept.
    form.setSpinEdit1(5);
    EXPECT_EQ(form.Apparatus.ColCount(), 6);
    for (int c = 3; c <= 5; ++c) {
        EXPECT_EQ(form.Apparatus.Cells(c, 0), "V" + std::to_string(c));
        EXPECT_EQ(form.Apparatus.Cells(c, 1), "m" + std::to_string(c));
    }
}

// The rows a lower count drops come back with their ticks and texts, as the
// grids' hidden cells do; a row never shown before starts empty.
TEST(FormSpinTest, ProductsFiveTwoFiveKeepGridTextsAndRows) {
    Form form;
    form.setSpinEdit3(5);
    for (std::size_t i = 0; i < 5; ++i) {
        // The row lists count products from 0 and the grids from 1, below their header: element 0
        // belongs to grid row 1.
        const int r = static_cast<int>(i) + 1;
        for (Grid* grid : form.productGrids()) {
            grid->setCell(1, r, "x" + std::to_string(r));
        }
        // The fields are the tick, start, end and agent temperatures, then the self-heating time.
        form.rowListHeat[i] = {true, "20", "80", "120", "h" + std::to_string(r)};
        // Alternating ticks and numbered texts would reveal rows that came back shifted or in
        // another order.
        form.rowListCool[i] = {i % 2 == 0, "80", "20", "10", "c" + std::to_string(r)};
    }
    form.setSpinEdit3(2);
    ASSERT_EQ(form.rowListHeat.size(), 2u);
    ASSERT_EQ(form.rowListCool.size(), 2u);
    EXPECT_EQ(form.StringGrid13.RowCount(), 3);
    // One more than the five filled before, so a single step has to restore dropped rows and also
    // add one never shown.
    form.setSpinEdit3(6);
    ASSERT_EQ(form.rowListHeat.size(), 6u);
    ASSERT_EQ(form.rowListCool.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string r = std::to_string(i + 1);
        EXPECT_TRUE(form.rowListHeat[i].check) << "row " << i;
        EXPECT_EQ(form.rowListHeat[i].agentTemp, "120") << "row " << i;
        EXPECT_EQ(form.rowListHeat[i].selfHeat, "h" + r) << "row " << i;
        EXPECT_EQ(form.rowListCool[i].check, i % 2 == 0) << "row " << i;
        EXPECT_EQ(form.rowListCool[i].selfHeat, "c" + r) << "row " << i;
    }
    // Index 5 is the sixth product, which has not been shown until now.
    for (const auto* row : {&form.rowListHeat[5], &form.rowListCool[5]}) {
        EXPECT_FALSE(row->check);
        // The joined text is empty only if all four fields are, so one check covers them.
        EXPECT_EQ(row->startTemp + row->endTemp + row->agentTemp + row->selfHeat, "");
    }
    for (const Grid* grid : form.productGrids()) {
        EXPECT_EQ(grid->RowCount(), 7);
        for (int r = 1; r <= 5; ++r) {
            EXPECT_EQ(grid->Cells(1, r), "x" + std::to_string(r));
        }
    }
}

// A row changed while shown is kept as changed when it is dropped again.
TEST(FormSpinTest, RowsDroppedTwiceComeBackAsLastShown) {
    Form form;
    form.setSpinEdit3(3);
    form.rowListHeat[2] = {true, "1", "2", "3", ""};
    // Drops two rows, and the later change to 2 drops just one, so the third product's row is put
    // aside twice from different counts.
    form.setSpinEdit3(1);
    form.setSpinEdit3(3);
    form.rowListHeat[2].check = false;
    form.rowListHeat[2].selfHeat = "4";
    form.setSpinEdit3(2);
    form.setSpinEdit3(3);
    // If the copy from the first drop came back, this tick would still be set and the self-heating
    // time empty. The start temperature was not edited and has to survive both rounds.
    EXPECT_FALSE(form.rowListHeat[2].check);
    EXPECT_EQ(form.rowListHeat[2].startTemp, "1");
    EXPECT_EQ(form.rowListHeat[2].selfHeat, "4");
}

TEST(FormSpinTest, ProductCountChangeRelabelsDraggedRowsInOrder) {
    Form form;
    form.setSpinEdit3(3);
    for (int r = 1; r <= 3; ++r) {
        form.StringGrid1.setCell(1, r, "B" + std::to_string(r));
    }
    // The label travels with its row, so product 3 now stands first and the labels read 3, 1, 2.
    form.StringGrid1.moveRow(3, 1);
    EXPECT_EQ(form.StringGrid1.Cells(0, 1), productLabel(3));
    EXPECT_EQ(form.StringGrid1.Cells(1, 1), "B3");
    // A new count writes the labels afresh by position but leaves the data where the drag put it:
    // row 1 is called product 1 again and still holds B3.
    form.setSpinEdit3(4);
    // The first entry is a filler that lets the row number serve as index; the last is the newly
    // added fourth row.
    const char* dataAfter[] = {"", "B3", "B1", "B2", ""};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(form.StringGrid1.Cells(0, r), productLabel(r));
        EXPECT_EQ(form.StringGrid1.Cells(1, r), dataAfter[r]);
    }
}

TEST(FormSpinTest, NozzleGridKeepsTwoRowsAtAnyProductCount) {
    Form form;
    // The counts go up and down and touch both ends of the range, 50 and 1.
    for (int n : {3, 50, 1, 7}) {
        form.setSpinEdit3(n);
        EXPECT_EQ(form.StringGrid6.RowCount(), 2) << n;
        EXPECT_EQ(form.StringGrid6.Cells(0, 2), "") << n;
    }
}

TEST(FormSpinTest, SeriesAndNozzleGridsAreNotTouchedByTheProductCount) {
    Form form;
    form.setSpinEdit3(4);
    // Four products would mean five rows in a product grid; these two must keep the 3 and 2 rows
    // they started with.
    EXPECT_EQ(form.Capacity.RowCount(), 3);
    EXPECT_EQ(form.Apparatus.RowCount(), 2);
    EXPECT_EQ(form.Capacity.Cells(0, 3), "");
}

// ---------------------------------------------------------------- Page checks

// Every cell of the three pages well-formed for n products.
Form filledForm(int n) {
    Form form;
    // Comes first because it sizes the grids and both row lists that the loops below fill. n has
    // to lie within 1 to 50: above that the count is clamped, and the loops would write rows that
    // are not shown.
    form.setSpinEdit3(n);
    for (int r = 1; r <= n; ++r) {
        for (Grid* grid : form.productGrids()) {
            // Starts at 1 to leave the product labels in column 0 alone.
            for (int c = 1; c < grid->ColCount(); ++c) {
                grid->setCell(c, r, "12");
            }
        }
        for (int c = 1; c <= 3; ++c) {
            // Written after the general fill so that it has the last word on this grid, whose
            // cells hold two numbers parted by a semicolon.
            form.StringGrid14.setCell(c, r, "0,6;0,9");
        }
    }
    for (int c = 1; c <= 3; ++c) {
        // A point here and commas elsewhere: the AllFilled cases need both decimal separators to
        // be accepted.
        form.StringGrid6.setCell(c, 1, "0.05");
    }
    // Fills only the columns shown, so a test that raises the spin value later gets empty ones.
    for (int c = 1; c < form.Capacity.ColCount(); ++c) {
        for (int row = 0; row < 3; ++row) {
            form.Capacity.setCell(c, row, "0,5");
        }
    }
    for (int c = 1; c < form.Apparatus.ColCount(); ++c) {
        form.Apparatus.setCell(c, 0, "1,6");
        form.Apparatus.setCell(c, 1, "900");
    }
    // Heating rows stay unticked with just a self-heating time, and cooling rows are ticked with
    // just temperatures. The valid form thus exercises both kinds of row.
    for (auto& row : form.rowListHeat) {
        row.selfHeat = "1";
    }
    for (auto& row : form.rowListCool) {
        row = {true, "80", "20", "10", ""};
    }
    return form;
}

using PageCheck = std::optional<std::string> (*)(const Form&);

// `change` is a plain function pointer, so the lambdas in the table cannot capture anything. An
// empty `message` means the page must pass.
struct PageCase {
    const char* name;
    PageCheck check;
    void (*change)(Form&);
    std::optional<std::string> message;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class PageCheckTest : public testing::TestWithParam<PageCase> {};

TEST_P(PageCheckTest, ReportsTheFirstFailingCell) {
    // Two products are the fewest that can show which of them a check looks at first.
    Form form = filledForm(2);
    GetParam().change(form);
    // Both sides are optionals, so a pass matches only an empty expectation and a rejection has to
    // match its text to the letter.
    EXPECT_EQ(GetParam().check(form), GetParam().message);
}

constexpr PageCheck page1 = form::Button2Click;
constexpr PageCheck page2 = form::Button6Click;
constexpr PageCheck page3 = form::Button7Click;
const std::optional<std::string> kPass;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pages, PageCheckTest, testing::Values(
    PageCase{"Page1AllFilled", page1, [](Form&) {}, kPass},
    PageCase{"Page1NozzleRowIsTestedWithTheFirstProduct", page1, [](Form& f) {
                 // Both the second batch size and the nozzle row are broken, and the nozzle
                 // message must win. That fixes the order: the shared row is tested along with
                 // product 1, before product 2 is reached.
                 f.StringGrid1.setCell(1, 2, "");
                 f.StringGrid6.setCell(1, 1, ""); },
             "Таблица \"Диаметры штуцеров\" заполнена неверно или неполностью"},
    PageCase{"Page1SecondBatchSize", page1, [](Form& f) { f.StringGrid1.setCell(1, 2, ""); },
             "Таблица \"Размеры партиий продуктов\" заполнена неверно или неполностью"},
    PageCase{"Page1DensityWithSpace", page1, [](Form& f) { f.StringGrid2.setCell(1, 1, " 1000"); },
             "Таблица \"Плотность входных потоков\" заполнена неверно или неполностью"},
    PageCase{"Page1NegativeDensity", page1, [](Form& f) { f.StringGrid3.setCell(1, 2, "-1"); },
             "Таблица \"Плотность доп. потоков\" заполнена неверно или неполностью"},
    PageCase{"Page1OutputFlowExponent", page1, [](Form& f) { f.StringGrid4.setCell(3, 1, "1e3"); },
             "Таблица \"Коэффициенты расхода\" заполнена неверно или неполностью"},
    PageCase{"Page1ConsumptionBeforeNozzle", page1, [](Form& f) {
                 // Within product 1 the consumption grid has to be tested before the nozzle grid.
                 f.StringGrid5.setCell(1, 1, "");
                 f.StringGrid6.setCell(3, 1, ""); },
             "Таблица \"расходные коэффициенты\" заполнена неверно или неполностью"},
    PageCase{"Page1IgnoresRowsAboveTheCount", page1, [](Form& f) {
                 // Leaves a third row that is hidden and has no data; the check must stop at the
                 // current count.
                 f.setSpinEdit3(3);
                 f.setSpinEdit3(2); }, kPass},
    PageCase{"Page1IgnoresPage2And3Grids", page1, [](Form& f) {
                 f.StringGrid11.setCell(1, 1, "");
                 f.StringGrid14.setCell(1, 1, ""); }, kPass},
    PageCase{"Page2AllFilled", page2, [](Form&) {}, kPass},
    PageCase{"Page2TickedRowIgnoresSelfTime", page2, [](Form& f) {
                 // With the tick set, the empty self-heating time at the end must not matter.
                 f.rowListHeat[1] = {true, "20", "80", "120", ""}; }, kPass},
    PageCase{"Page2ClearRowIgnoresTemperatures", page2, [](Form& f) {
                 // With the tick clear, even the malformed "bad" is passed over because the self
                 // time "2" is valid.
                 f.rowListCool[0] = {false, "", "bad", "", "2"}; }, kPass},
    PageCase{"Page2HeatStartTemp", page2, [](Form& f) {
                 // The start temperature has to be rejected for its sign before the two empty
                 // fields after it are looked at.
                 f.rowListHeat[1] = {true, "-10", "", "", "1"}; },
             "Поле \"Начальная температура нагревания\" заполнено неверно или не заполнено"},
    PageCase{"Page2HeatEndTemp", page2, [](Form& f) {
                 f.rowListHeat[0] = {true, "20", "", "", "1"}; },
             "Поле \"Конечная температура нагревания\" заполнено неверно или не заполнено"},
    PageCase{"Page2HeatCarrierTemp", page2, [](Form& f) {
                 f.rowListHeat[0] = {true, "20", "80", "", "1"}; },
             "Поле \"Температура теплоносителя\" заполнена неверно или не заполнено"},
    PageCase{"Page2SelfHeatTime", page2, [](Form& f) { f.rowListHeat[0].selfHeat = ""; },
             "Поле \"Длительность самонагревания\" заполнена неверно или не заполнено"},
    PageCase{"Page2CoolStartTemp", page2, [](Form& f) { f.rowListCool[1].startTemp = "a"; },
             "Поле \"Начальная температура охлаждения\" заполнена неверно или не заполнено"},
    PageCase{"Page2CoolEndTemp", page2, [](Form& f) { f.rowListCool[0].endTemp = ""; },
             "Поле \"Конечная температура охлаждения\" заполнена неверно или не заполнено"},
    PageCase{"Page2CoolantTemp", page2, [](Form& f) { f.rowListCool[0].agentTemp = "1 0"; },
             "Поле \"Температура хладагента\" заполнена неверно или не заполнено"},
    PageCase{"Page2SelfCoolTime", page2, [](Form& f) { f.rowListCool[1].check = false; },
             "Поле \"Длительность самоохлаждения\" заполнена неверно или не заполнено"},
    PageCase{"Page2FirstProductCoolingBeforeSecondHeating", page2, [](Form& f) {
                 // Cooling of product 1 must be reported before heating of product 2, so the check
                 // goes product by product, not list by list.
                 f.rowListHeat[1].selfHeat = "";
                 f.rowListCool[0].endTemp = ""; },
             "Поле \"Конечная температура охлаждения\" заполнена неверно или не заполнено"},
    PageCase{"Page2HeatingBeforeCoolingOfTheSameProduct", page2, [](Form& f) {
                 // For one product, heating comes before cooling.
                 f.rowListHeat[0].selfHeat = "";
                 f.rowListCool[0].endTemp = ""; },
             "Поле \"Длительность самонагревания\" заполнена неверно или не заполнено"},
    PageCase{"Page3AllFilled", page3, [](Form&) {}, kPass},
    PageCase{"Page3FillFactor", page3, [](Form& f) { f.StringGrid14.setCell(3, 2, ""); },
             "Таблица \"Коэффициенты заполнения\" заполнена неверно или не заполнена"},
    PageCase{"Page3LastShownTankColumn", page3, [](Form& f) { f.Capacity.setCell(2, 2, ""); },
             "Таблица \"Стандартный ряд емкостей\" заполнена неверно или не заполнена"},
    PageCase{"Page3LastShownApparatusColumn", page3, [](Form& f) { f.Apparatus.setCell(2, 1, ""); },
             "Таблица \"Стандартный ряд аппаратов\" заполнена неверно или не заполнена"},
    PageCase{"Page3TanksBeforeApparatus", page3, [](Form& f) {
                 // The broken apparatus cell is in an earlier column than the broken tank cell,
                 // and the tank message is still expected: the whole tank table is tested first.
                 f.Apparatus.setCell(1, 0, "");
                 f.Capacity.setCell(2, 0, ""); },
             "Таблица \"Стандартный ряд емкостей\" заполнена неверно или не заполнена"},
    PageCase{"Page3IgnoresHiddenColumns", page3, [](Form& f) {
                 // Columns 3 to 5 of both grids have been shown but never filled. Once hidden
                 // again, they must not fail the page.
                 f.setSpinEdit1(5);
                 f.setSpinEdit2(5);
                 f.setSpinEdit1(2);
                 f.setSpinEdit2(2); }, kPass},
    PageCase{"Page3TestsNewlyShownColumns", page3, [](Form& f) { f.setSpinEdit1(3); },
             "Таблица \"Стандартный ряд аппаратов\" заполнена неверно или не заполнена"}),
    rowprint::byName);
// clang-format on

// The Calculate command words a few rejections apart from the page checks.
TEST(PageMessagesTest, CalculateOnlyTextsAreExact) {
    // The constants are C strings, so EXPECT_STREQ compares their characters and not their
    // addresses. This text has "заполнено" where the page 2 message for the same field has
    // "заполнена", so the two cannot share a constant.
    EXPECT_STREQ(form::kMsgSelfCoolTimeCalc,
                 "Поле \"Длительность самоохлаждения\" заполнено неверно или не заполнено");
    EXPECT_STREQ(form::kMsgHeatCapacity,
                 "Таблица \"Теплоемкость\" заполнена неверно или не заполнена");
    EXPECT_STREQ(form::kMsgHeatTransfer,
                 "Таблица \"Коэффициенты теплопередачи\" заполнена неверно или не заполнена");
    EXPECT_STREQ(form::kMsgReactionDuration,
                 "Таблица \"Длительность химечской реакции\" заполнена неверно или не заполнена");
}

}  // namespace

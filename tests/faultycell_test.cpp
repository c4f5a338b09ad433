// Finding the input behind a rejection message, so the window can show it.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "form/faultycell.h"
#include "form/messages.h"
#include "tests/rowprint.h"

namespace {

using form::FaultyCell;
using form::Form;
using form::Grid;

// The grid is a pointer to member, so the case table can name a table of the form before any form
// exists. The test applies it to its own form.
struct BadCell {
    Grid Form::*grid;
    int col;
    int row;
};

// One message, the cells to spoil and the cell that find must return. The spoiled cells are often
// listed with the expected one last or in the middle, so the answer must come from the checking
// order and not from the order of the list.
struct GridCase {
    const char* name;
    const char* message;
    // All cells of a case have to lie in the same table, because the test compares the found grid
    // with that of the last entry.
    std::vector<BadCell> bad;
    // With -1 here the row is not looked at.
    int col;  // expected; -1: none
    int row;
};

void PrintTo(const GridCase& c, std::ostream* out) {
    *out << c.name;
}

class FaultyGridCell : public testing::TestWithParam<GridCase> {};

// Three products, three tanks, two apparatus; every cell well formed but the
// bad ones.
TEST_P(FaultyGridCell, IsTheFirstInTheTablesCheckingOrder) {
    const GridCase& c = GetParam();
    Form form;
    // Only products and tanks are set. The two apparatus are what a new form starts with.
    form.setSpinEdit3(3);
    form.setSpinEdit2(3);
    for (Grid* grid : {&form.StringGrid1, &form.StringGrid2, &form.StringGrid3, &form.StringGrid4,
                       &form.StringGrid5, &form.StringGrid6, &form.StringGrid11, &form.StringGrid12,
                       &form.StringGrid13, &form.StringGrid14, &form.Capacity, &form.Apparatus}) {
        for (int col = 1; col < grid->ColCount(); ++col) {
            // Rows begin after the fixed ones, which includes row 0 in the series tables. Filling
            // up to row 5 goes past the three products, so a spoiled cell is the only fault even
            // in hidden rows.
            for (int row = grid->FixedRows(); row < 6; ++row) {
                grid->setCell(col, row, "1");
            }
        }
    }
    Grid* target = nullptr;
    for (const BadCell& bad : c.bad) {
        target = &(form.*bad.grid);
        // The trailing space is enough to make the text malformed.
        target->setCell(bad.col, bad.row, "1 ");
    }
    // The order differs by table. The tank series goes column by column: faults at (2, 0) and (1,
    // 2) give (1, 2). Flow coefficients go row by row: (1, 3), (3, 2) and (2, 2) give (2, 2).
    // Consumption also goes by row, but takes column 2 before column 1. The nozzle row takes
    // column 3, then 1, then 2.
    const auto found = FaultyCell::find(form, c.message);
    // Covers faults in hidden columns or rows beyond the counts, which are not read, and a message
    // that belongs to no input.
    if (c.col < 0) {
        EXPECT_FALSE(found.has_value());
        return;
    }
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->grid, target);
    EXPECT_EQ(std::make_pair(found->col, found->row), std::make_pair(c.col, c.row));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Tables, FaultyGridCell, testing::Values(
    GridCase{"ConsumptionReadsColumnTwoFirst", form::kMsgConsumptionCoefficients,
             {{&Form::StringGrid5, 1, 2}, {&Form::StringGrid5, 2, 2}, {&Form::StringGrid5, 1, 1}}, 1, 1},
    GridCase{"ConsumptionSameRow",   form::kMsgConsumptionCoefficients,
             {{&Form::StringGrid5, 1, 2}, {&Form::StringGrid5, 2, 2}},                        2, 2},
    GridCase{"NozzlesFromColumnThree", form::kMsgNozzleDiameters,
             {{&Form::StringGrid6, 1, 1}, {&Form::StringGrid6, 3, 1}},                        3, 1},
    GridCase{"TankSeriesByColumn",   form::kMsgTankSeries,
             {{&Form::Capacity, 2, 0}, {&Form::Capacity, 1, 2}},                              1, 2},
    GridCase{"HiddenTankColumn",     form::kMsgTankSeries,
             {{&Form::Capacity, 4, 0}},                                                      -1, 0},
    GridCase{"RowAboveTheCount",     form::kMsgBatchSizes,
             {{&Form::StringGrid1, 1, 4}},                                                   -1, 0},
    GridCase{"MessageOfNoInput",     "Floating point overflow",
             {{&Form::StringGrid1, 1, 1}},                                                   -1, 0},
    // A fault in each column of each table, in its last row or before one there.
    GridCase{"BatchLastProduct",     form::kMsgBatchSizes,
             {{&Form::StringGrid1, 1, 3}},                                                    1, 3},
    GridCase{"InputDensity",         form::kMsgInputDensities,
             {{&Form::StringGrid2, 1, 3}},                                                    1, 3},
    GridCase{"AdditiveDensity",      form::kMsgAdditiveDensities,
             {{&Form::StringGrid3, 1, 3}},                                                    1, 3},
    GridCase{"FlowInput",            form::kMsgFlowCoefficients,
             {{&Form::StringGrid4, 3, 2}, {&Form::StringGrid4, 1, 2}},                        1, 2},
    GridCase{"FlowAdditive",         form::kMsgFlowCoefficients,
             {{&Form::StringGrid4, 1, 3}, {&Form::StringGrid4, 3, 2}, {&Form::StringGrid4, 2, 2}}, 2, 2},
    GridCase{"FlowOutput",           form::kMsgFlowCoefficients,
             {{&Form::StringGrid4, 3, 3}},                                                    3, 3},
    GridCase{"ConsumptionLastRow",   form::kMsgConsumptionCoefficients,
             {{&Form::StringGrid5, 1, 3}},                                                    1, 3},
    GridCase{"NozzleColumnTwo",      form::kMsgNozzleDiameters,
             {{&Form::StringGrid6, 2, 1}},                                                    2, 1},
    GridCase{"NozzleOneBeforeTwo",   form::kMsgNozzleDiameters,
             {{&Form::StringGrid6, 2, 1}, {&Form::StringGrid6, 1, 1}},                        1, 1},
    GridCase{"HeatTransfer",         form::kMsgHeatTransfer,
             {{&Form::StringGrid11, 1, 3}},                                                   1, 3},
    GridCase{"ReactionDuration",     form::kMsgReactionDuration,
             {{&Form::StringGrid12, 1, 3}},                                                   1, 3},
    GridCase{"HeatCapacityProduct",  form::kMsgHeatCapacity,
             {{&Form::StringGrid13, 2, 2}, {&Form::StringGrid13, 1, 2}},                      1, 2},
    GridCase{"HeatCapacityApparatus", form::kMsgHeatCapacity,
             {{&Form::StringGrid13, 1, 3}, {&Form::StringGrid13, 2, 2}},                      2, 2},
    GridCase{"FillFactorFirst",      form::kMsgFillFactors,
             {{&Form::StringGrid14, 2, 2}, {&Form::StringGrid14, 1, 2}},                      1, 2},
    GridCase{"FillFactorSecond",     form::kMsgFillFactors,
             {{&Form::StringGrid14, 3, 2}, {&Form::StringGrid14, 2, 2}},                      2, 2},
    GridCase{"FillFactorThird",      form::kMsgFillFactors,
             {{&Form::StringGrid14, 3, 3}},                                                   3, 3},
    GridCase{"TankLastColumnLastRow", form::kMsgTankSeries,
             {{&Form::Capacity, 3, 2}},                                                       3, 2},
    GridCase{"TankFirstRow",         form::kMsgTankSeries,
             {{&Form::Capacity, 2, 0}},                                                       2, 0},
    GridCase{"ApparatusFirstRow",    form::kMsgApparatusSeries,
             {{&Form::Apparatus, 1, 0}},                                                      1, 0},
    GridCase{"ApparatusLastCell",    form::kMsgApparatusSeries,
             {{&Form::Apparatus, 2, 1}},                                                      2, 1},
    GridCase{"ApparatusByColumn",    form::kMsgApparatusSeries,
             {{&Form::Apparatus, 2, 0}, {&Form::Apparatus, 1, 1}},                            1, 1},
    GridCase{"HiddenApparatusColumn", form::kMsgApparatusSeries,
             {{&Form::Apparatus, 3, 0}},                                                     -1, 0},
    GridCase{"NoThirdApparatusRow",  form::kMsgApparatusSeries,
             {{&Form::Apparatus, 1, 2}},                                                     -1, 0},
    GridCase{"NoFourthTankRow",      form::kMsgTankSeries,
             {{&Form::Capacity, 1, 3}},                                                      -1, 0}
), rowprint::byName);
// clang-format on

TEST(FaultyRow, IsTheFirstRowWhoseOwnCheckStopsAtTheNamedEdit) {
    Form form;
    form.setSpinEdit3(4);
    // The empty agent temperature and the bad self time are never reached, since the end
    // temperature comes first.
    form.rowListHeat[0] = {true, "20", "", "", "x"};   // stops at the end temperature
    form.rowListHeat[1] = {true, "", "80", "90", ""};  // stops at the start temperature
    // Without a tick the three temperatures are not needed, just the self time.
    form.rowListHeat[2] = {false, "", "", "", ""};     // stops at the self time
    // Not the row that is found: the cooling rows before it are still as in a new form, and
    // product 0 already stops at its empty self time.
    form.rowListCool[3] = {false, "1", "1", "1", ""};
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {form::kMsgHeatStartTemp, {1, 1}},    {form::kMsgHeatEndTemp, {0, 2}},
        {form::kMsgSelfHeatTime, {2, 4}},     {form::kMsgSelfCoolTimePage, {0, 4}},
        {form::kMsgSelfCoolTimeCalc, {0, 4}},
    };
    for (const auto& [message, expected] : cases) {
        const auto found = FaultyCell::find(form, message);
        ASSERT_TRUE(found.has_value()) << message;
        EXPECT_EQ(found->grid, nullptr);
        // Two messages speak of the self cooling time, and both must lead to the cooling list.
        EXPECT_EQ(found->cooling,
                  message == form::kMsgSelfCoolTimePage || message == form::kMsgSelfCoolTimeCalc);
        EXPECT_EQ(std::make_pair(found->product, found->field), expected) << message;
    }
    // Row 0 has no agent temperature, but its check stops earlier, at the end temperature. No row
    // stops at the agent temperature, so the message has no cell.
    EXPECT_FALSE(FaultyCell::find(form, form::kMsgHeatCarrierTemp).has_value());
}

// Every message of a heating or cooling row names the row list and the edit:
// four products whose rows each stop at a different edit.
TEST(FaultyRow, EachMessageNamesItsListAndEdit) {
    Form form;
    form.setSpinEdit3(4);
    form.rowListHeat = {{true, "20", "80", "x", ""},
                        {true, "20", "x", "90", ""},
                        {true, "x", "80", "90", ""},
                        {false, "", "", "", "x"}};
    // The faults are placed so that a given field fails at another product than in the heating
    // list: the start temperature at product 1 here and at 2 there. An answer taken from the wrong
    // list therefore cannot match.
    form.rowListCool = {{false, "", "", "", ""},
                        {true, "x", "", "", ""},
                        {true, "20", "20", "x", ""},
                        {true, "20", "x", "", ""}};
    // The two self cooling messages share one expected place, so there are nine messages for eight
    // rows.
    struct Expected {
        const char* message;
        bool cooling;
        int product;
        int field;
    };
    // clang-format off
    const Expected cases[] = {
        {form::kMsgHeatStartTemp,    false, 2, 1}, {form::kMsgHeatEndTemp,      false, 1, 2},
        {form::kMsgHeatCarrierTemp,  false, 0, 3}, {form::kMsgSelfHeatTime,     false, 3, 4},
        {form::kMsgCoolStartTemp,    true,  1, 1}, {form::kMsgCoolEndTemp,      true,  3, 2},
        {form::kMsgCoolantTemp,      true,  2, 3}, {form::kMsgSelfCoolTimePage, true,  0, 4},
        {form::kMsgSelfCoolTimeCalc, true,  0, 4},
    };
    // clang-format on
    for (const Expected& e : cases) {
        const auto found = FaultyCell::find(form, e.message);
        ASSERT_TRUE(found.has_value()) << e.message;
        // A null grid marks a find in a row list, where cooling, product and field give the place.
        // Otherwise column and row of the grid do.
        EXPECT_EQ(found->grid, nullptr);
        EXPECT_EQ(std::make_tuple(found->cooling, found->product, found->field),
                  std::make_tuple(e.cooling, e.product, e.field))
            << e.message;
    }
}

// Rows whose check passes are passed over, ticked or not.
TEST(FaultyRow, PassesOverRowsThatPassTheirCheck) {
    Form form;
    form.setSpinEdit3(3);
    // A ticked row passes with its three temperatures alone, so the empty self time does not stop
    // it.
    form.rowListHeat[0] = {true, "20", "80", "90", ""};
    // An unticked row passes with its self time alone.
    form.rowListHeat[1] = {false, "", "", "", "5"};
    form.rowListHeat[2] = {true, "x", "80", "90", ""};
    const auto found = FaultyCell::find(form, form::kMsgHeatStartTemp);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(std::make_pair(found->product, found->field), std::make_pair(2, 1));
}

}  // namespace

// A conversion error names the text itself; the window finds the cell or the
// edit that holds it, and nothing for a copy of that text.
TEST(FaultyCellHolding, IsTheCellOrEditWhoseTextItIs) {
    Form form;
    form.setSpinEdit3(3);
    form.StringGrid4.setCell(2, 3, "1.5");
    form.Apparatus.setCell(1, 1, "2.5");
    form.rowListCool[2].agentTemp = "9.5";

    const auto cell = FaultyCell::holding(form, &form.StringGrid4.Cells(2, 3));
    ASSERT_TRUE(cell.has_value());
    EXPECT_EQ(cell->grid, &form.StringGrid4);
    EXPECT_EQ(std::make_pair(cell->col, cell->row), std::make_pair(2, 3));

    const auto series = FaultyCell::holding(form, &form.Apparatus.Cells(1, 1));
    ASSERT_TRUE(series.has_value());
    EXPECT_EQ(series->grid, &form.Apparatus);
    EXPECT_EQ(std::make_pair(series->col, series->row), std::make_pair(1, 1));

    const auto edit = FaultyCell::holding(form, &form.rowListCool[2].agentTemp);
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(edit->grid, nullptr);
    EXPECT_TRUE(edit->cooling);
    // Product 2 is the third row, and field 3 is the agent temperature, the same numbering that
    // find uses.
    EXPECT_EQ(std::make_pair(edit->product, edit->field), std::make_pair(2, 3));

    // Product 0 in the heating list is the lowest place a row can have. The result must still
    // count as found and not be mistaken for nothing.
    form.rowListHeat[0].agentTemp = "7.5";
    const auto first = FaultyCell::holding(form, &form.rowListHeat[0].agentTemp);
    ASSERT_TRUE(first.has_value()) << "the first product's heating row";
    EXPECT_FALSE(first->cooling);
    EXPECT_EQ(std::make_pair(first->product, first->field), std::make_pair(0, 3));

    // Equal to the cell's text but stored elsewhere, so its address matches nothing in the form.
    const std::string copy = form.StringGrid4.Cells(2, 3);
    EXPECT_FALSE(FaultyCell::holding(form, &copy).has_value());
}

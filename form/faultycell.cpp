/*
 * Traces a rejected input back to its place on the form, either from the message given for it or
 * from the address of its text. find() looks the message up in two tables, first the heating and
 * cooling rows and then the grids, and repeats the matching check until an input fails. holding()
 * runs no check and compares addresses across the input grids and both row lists. A result for a
 * grid points into the form passed in, so it must not outlive that form.
 */
#include "form/faultycell.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "form/messages.h"
#include "numbers/numbers.h"

namespace form {

namespace {

using Found = std::optional<FaultyCell>;

// Product rows 1..N, the given columns of each row in turn.
Found inProductRows(const Grid& grid, int products, std::initializer_list<int> cols) {
    // Row 0 holds the headings, so products start at row 1. The order of cols decides between two
    // bad cells of one row: with {2, 1} and both failing, column 2 is returned.
    for (int row = 1; row <= products; ++row) {
        for (int col : cols) {
            if (!numbers::CheckString(grid.Cells(col, row))) {
                return FaultyCell{&grid, col, row};
            }
        }
    }
    return std::nullopt;
}

// The nozzle diameters: one row, in the order (3, 1), (1, 1), (2, 1).
Found inNozzles(const Grid& grid) {
    for (int col : {3, 1, 2}) {
        if (!numbers::CheckString(grid.Cells(col, 1))) {
            return FaultyCell{&grid, col, 1};
        }
    }
    return std::nullopt;
}

// A standard series: shown columns from 1, each from row 0 down.
Found inSeries(const Grid& grid, int rowsPerItem) {
    // Column 0 holds the row labels and ColCount includes it, so a count of 2 gives columns 1 and
    // 2. There is no heading row, hence row 0 is checked.
    for (int col = 1; col < grid.ColCount(); ++col) {
        for (int row = 0; row < rowsPerItem; ++row) {
            if (!numbers::CheckString(grid.Cells(col, row))) {
                return FaultyCell{&grid, col, row};
            }
        }
    }
    return std::nullopt;
}

// Returns a reference to the row's own string, not a copy, because editHolding compares its
// address. Field 4 falls to the default.
const std::string& rowField(const HeatRow& row, int field) {
    switch (field) {
        case 1:
            return row.startTemp;
        case 2:
            return row.endTemp;
        case 3:
            return row.agentTemp;
        default:
            return row.selfHeat;
    }
}

// Where a row's own check stops: a ticked row at the first temperature that
// fails, a clear row at its self time (4); 0 when the row passes.
int stopField(const HeatRow& row) {
    if (!row.check) {
        return numbers::CheckString(row.selfHeat) ? 0 : 4;
    }
    for (int field = 1; field <= 3; ++field) {
        if (!numbers::CheckString(rowField(row, field))) {
            return field;
        }
    }
    return 0;
}

// Matches the field at which a row stops, not just a field that fails: a ticked row with bad
// endTemp and agentTemp stops at 2, so a search for 3 passes over it and goes on to the next
// product.
Found inRows(const std::vector<HeatRow>& rows, int products, bool cooling, int field) {
    for (int i = 0; i < products && i < static_cast<int>(rows.size()); ++i) {
        if (stopField(rows[static_cast<std::size_t>(i)]) == field) {
            FaultyCell cell;
            cell.cooling = cooling;
            cell.product = i;
            cell.field = field;
            return cell;
        }
    }
    return std::nullopt;
}

// Ties a message to the list and field it speaks of. Two messages may share a place, as the last
// two entries do with field 4 of the cooling rows.
struct RowMessage {
    const char* text;
    bool cooling;
    int field;
};

// clang-format off
constexpr RowMessage kRowMessages[] = {
    {kMsgHeatStartTemp,    false, 1}, {kMsgHeatEndTemp,      false, 2},
    {kMsgHeatCarrierTemp,  false, 3}, {kMsgSelfHeatTime,     false, 4},
    {kMsgCoolStartTemp,    true,  1}, {kMsgCoolEndTemp,      true,  2},
    {kMsgCoolantTemp,      true,  3}, {kMsgSelfCoolTimePage, true,  4},
    {kMsgSelfCoolTimeCalc, true,  4},
};
// clang-format on

struct GridMessage {
    // The locate lambdas capture nothing and so convert to a plain function pointer, which lets
    // the table be constexpr. The nozzle and series entries ignore the product count.
    const char* text;
    Found (*locate)(const Form& form, int products);
};

// clang-format off
constexpr GridMessage kGridMessages[] = {
    {kMsgBatchSizes,              [](const Form& f, int n) { return inProductRows(f.StringGrid1,  n, {1}); }},
    {kMsgInputDensities,          [](const Form& f, int n) { return inProductRows(f.StringGrid2,  n, {1}); }},
    {kMsgAdditiveDensities,       [](const Form& f, int n) { return inProductRows(f.StringGrid3,  n, {1}); }},
    {kMsgFlowCoefficients,        [](const Form& f, int n) { return inProductRows(f.StringGrid4,  n, {1, 2, 3}); }},
    {kMsgConsumptionCoefficients, [](const Form& f, int n) { return inProductRows(f.StringGrid5,  n, {2, 1}); }},
    {kMsgNozzleDiameters,         [](const Form& f, int)   { return inNozzles(f.StringGrid6); }},
    {kMsgHeatTransfer,            [](const Form& f, int n) { return inProductRows(f.StringGrid11, n, {1}); }},
    {kMsgReactionDuration,        [](const Form& f, int n) { return inProductRows(f.StringGrid12, n, {1}); }},
    {kMsgHeatCapacity,            [](const Form& f, int n) { return inProductRows(f.StringGrid13, n, {1, 2}); }},
    {kMsgFillFactors,             [](const Form& f, int n) { return inProductRows(f.StringGrid14, n, {1, 2, 3}); }},
    {kMsgTankSeries,              [](const Form& f, int)   { return inSeries(f.Capacity, 3); }},
    {kMsgApparatusSeries,         [](const Form& f, int)   { return inSeries(f.Apparatus, 2); }},
};
// clang-format on

constexpr Grid Form::*kInputGrids[] = {
    &Form::StringGrid1,  &Form::StringGrid2,  &Form::StringGrid3,  &Form::StringGrid4,
    &Form::StringGrid5,  &Form::StringGrid6,  &Form::StringGrid11, &Form::StringGrid12,
    &Form::StringGrid13, &Form::StringGrid14, &Form::Capacity,     &Form::Apparatus,
};

Found cellHolding(const Grid& grid, const std::string* text) {
    for (int row = 0; row < grid.RowCount(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            // Addresses, not contents: two cells may both hold "5", and just one of them is the
            // string in question.
            if (&grid.Cells(col, row) == text) {
                return FaultyCell{&grid, col, row};
            }
        }
    }
    return std::nullopt;
}

Found editHolding(const std::vector<HeatRow>& rows, bool cooling, const std::string* text) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (int field = 1; field <= 4; ++field) {
            if (&rowField(rows[i], field) == text) {
                FaultyCell cell;
                cell.cooling = cooling;
                cell.product = static_cast<int>(i);
                cell.field = field;
                return cell;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// `text` has to point at a string inside `form` itself; a copy with the same contents finds
// nothing.
std::optional<FaultyCell> FaultyCell::holding(const Form& form, const std::string* text) {
    for (Grid Form::*grid : kInputGrids) {
        if (Found cell = cellHolding(form.*grid, text)) {
            return cell;
        }
    }
    if (Found edit = editHolding(form.rowListHeat, false, text)) {
        return edit;
    }
    return editHolding(form.rowListCool, true, text);
}

std::optional<FaultyCell> FaultyCell::find(const Form& form, std::string_view message) {
    const int n = form.SpinEdit3();
    for (const RowMessage& row : kRowMessages) {
        if (message == row.text) {
            // Returned even when empty: a known message whose inputs now pass gives nothing, and
            // the grid table is not tried.
            return inRows(row.cooling ? form.rowListCool : form.rowListHeat, n, row.cooling,
                          row.field);
        }
    }
    for (const GridMessage& grid : kGridMessages) {
        if (message == grid.text) {
            return grid.locate(form, n);
        }
    }
    return std::nullopt;
}

}  // namespace form

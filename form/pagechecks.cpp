/*
 * Checks the inputs of three pages and returns the message for the first fault, or nothing when
 * all required texts pass numbers::CheckString. Each handler goes through the products up to
 * SpinEdit3 and stops at the first message, so the order of the checks decides what the user sees.
 * The functions only read the form and leave showing the message to the caller.
 */
#include "form/pagechecks.h"

#include <initializer_list>
#include <utility>

#include "form/messages.h"
#include "numbers/numbers.h"

namespace form {

namespace {

using Message = std::optional<std::string>;
using Cell = std::pair<int, int>;  // (column, row)

// The message when any of the cells, tested in the order given, fails.
Message checkCells(const Grid& grid, std::initializer_list<Cell> cells, const char* message) {
    for (const auto& [col, row] : cells) {
        if (!numbers::CheckString(grid.Cells(col, row))) {
            return message;
        }
    }
    return std::nullopt;
}

// Lets heating and cooling share one row check while each keeps its own wording.
struct RowMessages {
    const char* startTemp;
    const char* endTemp;
    const char* agentTemp;
    const char* selfTime;
};

// A ticked row needs its three temperatures, a clear one its own time.
Message checkHeatRow(const HeatRow& row, const RowMessages& messages) {
    // The texts of the mode not chosen are not checked, so a faulty self-heating time does not
    // block a ticked row.
    if (!row.check) {
        return numbers::CheckString(row.selfHeat) ? Message() : Message(messages.selfTime);
    }
    const std::pair<const std::string*, const char*> ticked[] = {
        {&row.startTemp, messages.startTemp},
        {&row.endTemp, messages.endTemp},
        {&row.agentTemp, messages.agentTemp},
    };
    for (const auto& [text, message] : ticked) {
        if (!numbers::CheckString(*text)) {
            return message;
        }
    }
    return std::nullopt;
}

// Here `r` is both the product number and its grid row, counted from 1; row 0 is not checked.
Message checkProductRow(const Form& form, int r) {
    // All the checks in the braces run before the loop starts. The loop then picks the first
    // message in list order, so a batch size fault is reported ahead of a density fault in the
    // same row.
    for (auto message : {
             checkCells(form.StringGrid1, {{1, r}}, kMsgBatchSizes),
             checkCells(form.StringGrid2, {{1, r}}, kMsgInputDensities),
             checkCells(form.StringGrid3, {{1, r}}, kMsgAdditiveDensities),
             checkCells(form.StringGrid4, {{1, r}, {2, r}, {3, r}}, kMsgFlowCoefficients),
             checkCells(form.StringGrid5, {{2, r}, {1, r}}, kMsgConsumptionCoefficients),
             // The one row of nozzle diameters serves every product.
             checkCells(form.StringGrid6, {{3, 1}, {1, 1}, {2, 1}}, kMsgNozzleDiameters),
         }) {
        if (message) {
            return message;
        }
    }
    return std::nullopt;
}

// Columns 1 .. ColCount - 1 of a standard series; hidden columns are not
// part of the series.
Message checkSeries(const Grid& grid, int rowsPerItem, const char* message) {
    // A ColCount of 4 checks columns 1 to 3, while 0 or 1 leaves nothing to check and passes.
    // Unlike the product tables, row 0 holds values here and is checked.
    for (int c = 1; c < grid.ColCount(); ++c) {
        for (int row = 0; row < rowsPerItem; ++row) {
            if (!numbers::CheckString(grid.Cells(c, row))) {
                return message;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> Button2Click(const Form& form) {
    const int n = form.SpinEdit3();
    for (int r = 1; r <= n; ++r) {
        if (auto message = checkProductRow(form, r)) {
            return message;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Button6Click(const Form& form) {
    static constexpr RowMessages kHeating{kMsgHeatStartTemp, kMsgHeatEndTemp, kMsgHeatCarrierTemp,
                                          kMsgSelfHeatTime};
    static constexpr RowMessages kCooling{kMsgCoolStartTemp, kMsgCoolEndTemp, kMsgCoolantTemp,
                                          kMsgSelfCoolTimePage};
    const int n = form.SpinEdit3();
    for (int i = 0; i < n; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Both rows of one product are checked before the next product, so a cooling fault of
        // product 1 comes ahead of a heating fault of product 2. Using at() throws if a list has
        // fewer rows than the product count.
        if (auto message = checkHeatRow(form.rowListHeat.at(index), kHeating)) {
            return message;
        }
        if (auto message = checkHeatRow(form.rowListCool.at(index), kCooling)) {
            return message;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Button7Click(const Form& form) {
    const int n = form.SpinEdit3();
    for (int r = 1; r <= n; ++r) {
        if (auto message =
                checkCells(form.StringGrid14, {{1, r}, {2, r}, {3, r}}, kMsgFillFactors)) {
            return message;
        }
    }
    // The series do not depend on the product count and are checked even when it is 0. A tank
    // column has three values to check, an apparatus column two.
    if (auto message = checkSeries(form.Capacity, 3, kMsgTankSeries)) {
        return message;
    }
    return checkSeries(form.Apparatus, 2, kMsgApparatusSeries);
}

}  // namespace form

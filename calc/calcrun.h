#pragma once

#include <string>
#include <string_view>

#include "calc/formulas.h"
#include "calc/records.h"
#include "form/form.h"
#include "numbers/numbers.h"
#include "report/report.h"

namespace calc {

using numbers::numberToText;

// Iterations of the equipment choice before "Решение было не найдено".
inline constexpr int kMaxIterations = 9;

// What the stages of one Calculate run share: the form it reads, the state it
// fills, the report it writes and the flags of the equipment iterations.
struct CalcRun {
    const form::Form& form;
    CalcState& state;
    report::Report& report;
    char decimalSeparator;
    bool searchMaxApp = false;
    // Set at the start of every iteration; only the re-checks after a tank
    // correction clear them.
    bool wasFirstCapacityFound = true;
    bool wasSecCapacityFound = true;
    // The iteration in hand (from 1) and whether one passed every re-check;
    // after the loop countRetries is one past the last iteration run.
    int countRetries = 0;
    bool isFind = false;

    void line(std::string_view text, report::Color color = report::clBlack) const {
        report.AddColoredLine(text, color);
    }
    void blank() const { report.AddColoredLine("", report::clBlack); }
    std::string number(long double value) const { return numberToText(value, decimalSeparator); }
    int productCount() const { return state.NumbOfProduct; }
};

// "Для продукта №N: " for product index i.
inline std::string productHeader(int i) {
    return "Для продукта №" + std::to_string(i + 1) + ": ";
}

// Where a real fill factor lies against its permitted range, compared at five
// decimals.
enum class Deviation { Within, Below, Above };

Deviation deviationOf(long double realFillFactor, const FillFactor& limits);

// The batch size that brings a deviating fill factor back onto the limit it
// crossed: the lower limit when it fell below, the upper when it rose above.
long double correctedBatchSize(Deviation deviation, long double volume, long double density,
                               long double expFact, const FillFactor& limits);

}  // namespace calc

#pragma once

#include <vector>

#include "calc/records.h"
#include "form/form.h"
#include "report/report.h"

namespace calc {

// How a Calculate run ended when neither a message nor an error stopped it,
// and what it computed, so that nothing after it works a value out again.
struct CalcOutcome {
    enum class Ending {
        Solved,  // an iteration passed every re-check and every duration was computed
        NoSolution,  // nine iterations without a solution ("Решение было не найдено")
        DeadEnd,  // no fitting apparatus or tank, or an impossible heating or cooling
    };
    Ending ending = Ending::DeadEnd;
    // The last iteration that ran (the solving one when solved); 0 when none did.
    int iteration = 0;
    // The common equipment chosen: the apparatus (pMachine) and the two tanks;
    // zero where none was chosen.
    product equipment;
    // Every product as the run left it: batch size, step material index,
    // real fill factors, and when solved its durations and the apparatus
    // diameter and heat-transfer surface they were computed with.
    std::vector<product> products;

    bool solved() const { return ending == Ending::Solved; }
};

// The Calculate command on the form model: collects and checks every input,
// echoes it, selects the equipment, corrects batch sizes and computes the
// durations, writing every step into `report`. It ends early by throwing
// InputRejected (a message box; nothing written) or PlatformError (an error
// box; lines written so far stay; UnreadableInput when an input is no
// number). The report is never cleared.
CalcOutcome calculate(const form::Form& form, CalcState& state, report::Report& report,
                      char decimalSeparator);

// The inputs of `form` as Calculate reads them, with every product's step
// material index (products[i].StepMapIndex) as its equipment stage computes
// it, and nothing chosen yet; for sizing batches before a calculation. Throws
// as calculate does for an input it rejects or cannot read.
CalcState collectedInputs(const form::Form& form, char decimalSeparator);

}  // namespace calc

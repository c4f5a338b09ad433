#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/calculate.h"
#include "calc/records.h"
#include "form/form.h"
#include "results/cycleresults.h"
#include "results/plan.h"

namespace results {

// One calculation variant as the comparison shows it: how the calculation
// ended, the common equipment it chose and the batch sizes it reached.
struct VariantRun {
    enum class Ending { Solved, NoSolution, DeadEnd, Message, Error };

    bool searchMaxApp = false;
    Ending ending = Ending::DeadEnd;
    // The text of the message or error that ended it, or the red lines that
    // stopped the calculation (one text line each); when solved, why no count
    // of apparatus makes the plan, else empty.
    std::string text;
    int iteration = 0;    // the last iteration run, the solving one when solved
    Equipment equipment;  // zero where nothing was chosen
    // The final batch sizes, when the iterations ran to their end.
    std::vector<long double> batchSizes;
    std::optional<CycleResults> results;  // when solved
    PlanOutcome plan;

    // Whether a message or an error ended the calculation before its end.
    bool endedEarly() const { return ending == Ending::Message || ending == Ending::Error; }
    // The plan when it was computed; null otherwise.
    const PlanResults* computedPlan() const { return std::get_if<PlanResults>(&plan); }
    // Why a plan that is set was refused; null when it was not.
    const PlanRefusal* planRefusal() const { return std::get_if<PlanRefusal>(&plan); }
};

// "solved", "noSolution", "deadEnd", "message" or "error", as the JSON
// outputs name the endings.
const char* endingName(VariantRun::Ending ending);

// The variant of a calculation that ran to its end into `state`, with the
// plan on the plan's inputs it read (nothing: no plan).
VariantRun variantRun(const calc::CalcState& state, const calc::CalcOutcome& outcome,
                      bool searchMaxApp, const std::optional<form::PlanInputs>& planInputs);

// The Calculate command on a copy of `form` with the given variant, into a
// state and a report of its own: nothing of the caller's changes.
VariantRun runVariant(const form::Form& form, bool searchMaxApp, char decimalSeparator);

// After a Calculate that ran to its end on a form with a plan: the section
// "План производства" when it found a solution, else a line saying there is
// no plan to compute, or in red why it could not be computed. Without a
// plan it writes nothing.
void writePlanOutcome(report::Report& report, const VariantRun& run, char decimalSeparator);

// "Минимальный размер" and "Максимальный размер" on the same inputs.
std::array<VariantRun, 2> compareVariants(const form::Form& form, char decimalSeparator);

}  // namespace results

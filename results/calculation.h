#pragma once

#include <optional>
#include <string>

#include "calc/records.h"
#include "form/faultycell.h"
#include "form/form.h"
#include "form/plan.h"
#include "report/report.h"
#include "results/variantrun.h"

namespace results {

// What one Calculate command leaves: how it ended, with its text, the
// results and the plan's outcome (in `run`), and where the input it refused
// sits.
struct Calculation {
    using PlanInput = results::PlanInput;

    VariantRun run;
    // The grid cell or row edit of the refused input; it points into the
    // form the command ran on.
    std::optional<form::FaultyCell> faultyCell;

    // Whether a message or an error ended the command before its end.
    bool endedEarly() const;
    // The plan input the command refused, so the plan dialog opens there.
    std::optional<PlanInput> faultyPlanInput() const;
};

// The text of an error that ran out of memory, wherever it is shown.
inline constexpr char kOutOfMemory[] = "Недостаточно памяти";

// The Calculate command: checks the plan's inputs, runs the calculation on
// `form` (its own variant) into `state` and `report`, and appends the plan's
// outcome. It never throws for what the user typed or the calculation met:
// a rejected input ends it as Message, a platform fault or lack of memory as
// Error, each with its text; a dead end or no solution carries the red lines
// that stopped it, one text line each.
Calculation calculateCommand(const form::Form& form, calc::CalcState& state, report::Report& report,
                             char decimalSeparator);

// Why there are no results to draw or list after `run`; empty when it was
// solved.
std::string noResultsReason(const VariantRun& run);

}  // namespace results

/*
 * Turns the outcome of a calculation into one record per variant and reports what became of its
 * production plan. The comparison runs the Calculate command twice on the same form, once for each
 * setting of the search, and keeps the records alone. A record for a calculation that ran to its
 * end is filled from the outcome in steps, the plan after the cycle results it is computed from.
 * Writing the plan section depends on which alternative the plan holds.
 */
#include "results/variantrun.h"

#include "report/memoryreport.h"
#include "results/calculation.h"

namespace results {

namespace {

// Never yields Message or Error, which have no counterpart in a calculation's outcome. DeadEnd
// leaves the switch for the return below it, so every path returns a value.
VariantRun::Ending endingOf(const calc::CalcOutcome& outcome) {
    switch (outcome.ending) {
        case calc::CalcOutcome::Ending::Solved:
            return VariantRun::Ending::Solved;
        case calc::CalcOutcome::Ending::NoSolution:
            return VariantRun::Ending::NoSolution;
        case calc::CalcOutcome::Ending::DeadEnd:
            break;
    }
    return VariantRun::Ending::DeadEnd;
}

}  // namespace

VariantRun variantRun(const calc::CalcState& state, const calc::CalcOutcome& outcome,
                      bool searchMaxApp, const std::optional<form::PlanInputs>& planInputs) {
    VariantRun run;
    run.searchMaxApp = searchMaxApp;
    run.ending = endingOf(outcome);
    run.iteration = outcome.iteration;
    run.equipment = equipmentOf(outcome);
    // The batch sizes are final once the iterations ran to their end, with or
    // without a solution; a dead end leaves them half corrected.
    if (outcome.ending != calc::CalcOutcome::Ending::DeadEnd) {
        for (const calc::product& p : outcome.products) {
            run.batchSizes.push_back(p.pBatchSize);
        }
    }
    run.results = cycleResults(state, outcome, searchMaxApp);
    // Needs run.results already filled in, so it cannot move above the cycle results.
    run.plan = planOutcome(planInputs, run.results);
    // A plan that no count of apparatus makes says why, as a stop does.
    if (const auto* plan = std::get_if<PlanResults>(&run.plan); plan && !plan->parallelApparatus) {
        run.text = kChangeoversPassTheLimit;
    }
    return run;
}

const char* endingName(VariantRun::Ending ending) {
    switch (ending) {
        case VariantRun::Ending::Solved:
            return "solved";
        case VariantRun::Ending::NoSolution:
            return "noSolution";
        case VariantRun::Ending::DeadEnd:
            return "deadEnd";
        case VariantRun::Ending::Message:
            return "message";
        case VariantRun::Ending::Error:
            break;
    }
    return "error";
}

VariantRun runVariant(const form::Form& form, bool searchMaxApp, char decimalSeparator) {
    // The variant is set on a copy because the caller's form is const and is used again for the
    // other variant. The state and report are dropped on return.
    form::Form variantForm = form;
    variantForm.setSearchMaxApp(searchMaxApp);
    calc::CalcState state;
    report::MemoryReport report;
    return calculateCommand(variantForm, state, report, decimalSeparator).run;
}

namespace {

// A plan refused for one of its inputs never gets here: that refusal ends
// the command with its message.
struct PlanOutcomeWriter {
    report::Report& report;
    char separator;

    // Without a plan, or with an interrupted one, not even the blank line is written.
    void operator()(const PlanNotSet&) const {}
    void operator()(const PlanInterrupted&) const {}
    void operator()(const PlanUnsolved&) const {
        report.AddColoredLine("", report::clBlack);
        report.AddColoredLine(kNoPlanResults, report::clBlack);
    }
    void operator()(const PlanRefusal& refusal) const {
        report.AddColoredLine("", report::clBlack);
        report.AddColoredLine(refusal.text, report::clRed);
    }
    void operator()(const PlanResults& plan) const { writePlanSection(report, plan, separator); }
};

}  // namespace

void writePlanOutcome(report::Report& report, const VariantRun& run, char decimalSeparator) {
    std::visit(PlanOutcomeWriter{report, decimalSeparator}, run.plan);
}

std::array<VariantRun, 2> compareVariants(const form::Form& form, char decimalSeparator) {
    // The order is part of the result: index 0 has searchMaxApp off, index 1 has it on.
    return {runVariant(form, false, decimalSeparator), runVariant(form, true, decimalSeparator)};
}

}  // namespace results

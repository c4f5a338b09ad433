#include "results/variantrun.h"

#include "report/memoryreport.h"
#include "results/calculation.h"

namespace results {

namespace {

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

VariantRun variantRun(const form::Form& form, const calc::CalcState& state,
                      const calc::CalcOutcome& outcome, char decimalSeparator) {
    VariantRun run;
    run.searchMaxApp = form.searchMaxApp();
    run.ending = endingOf(outcome);
    run.iteration = outcome.iteration;
    run.equipment = equipmentOf(state);
    // The batch sizes are final once the iterations ran to their end, with or
    // without a solution; a dead end leaves them half corrected.
    if (outcome.ending != calc::CalcOutcome::Ending::DeadEnd) {
        for (const calc::product& p : state.products) {
            run.batchSizes.push_back(p.pBatchSize);
        }
    }
    run.results = cycleResults(form, state, outcome);
    try {
        run.plan = planFor(form, run.results, decimalSeparator);
    } catch (const PlanRefused& refused) {
        run.planRefusal = refused.what();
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
    form::Form variantForm = form;
    variantForm.setSearchMaxApp(searchMaxApp);
    calc::CalcState state;
    report::MemoryReport report;
    return calculateCommand(variantForm, state, report, decimalSeparator).run;
}

void writePlanOutcome(report::Report& report, const form::Form& form, const VariantRun& run,
                      char decimalSeparator) {
    if (run.plan) {
        writePlanSection(report, *run.plan, decimalSeparator);
    } else if (!run.planRefusal.empty()) {
        report.AddColoredLine("", report::clBlack);
        report.AddColoredLine(run.planRefusal, report::clRed);
    } else if (form.plan.isSet()) {
        report.AddColoredLine("", report::clBlack);
        report.AddColoredLine(kNoPlanResults, report::clBlack);
    }
}

std::array<VariantRun, 2> compareVariants(const form::Form& form, char decimalSeparator) {
    return {runVariant(form, false, decimalSeparator), runVariant(form, true, decimalSeparator)};
}

}  // namespace results

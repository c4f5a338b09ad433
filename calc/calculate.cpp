/*
 * Runs one calculation as a chain over a shared CalcRun: inputs are collected into the state,
 * echoed to the report, used to choose equipment and then to compute durations, and what the run
 * leaves behind becomes a CalcOutcome. Collecting must come first, since the later stages take the
 * state it fills. A second entry point only collects and adds the step material indices, with no
 * report.
 */
#include "calc/calculate.h"

#include "calc/calcrun.h"
#include "calc/collect.h"
#include "calc/durations.h"
#include "calc/echo.h"
#include "calc/selection.h"
#include "numbers/floatfaults.h"

namespace calc {

using numbers::FloatFaults;

namespace {

CalcOutcome outcomeOf(const CalcRun& run, bool durationsDone) {
    CalcOutcome outcome;
    outcome.equipment = run.state.mainEqipment;
    outcome.products = run.state.products;
    if (run.isFind) {
        // The loop counter stands one past the iteration that solved it.
        outcome.iteration = run.countRetries - 1;
        outcome.ending = durationsDone ? CalcOutcome::Ending::Solved : CalcOutcome::Ending::DeadEnd;
    } else if (run.countRetries > kMaxIterations) {
        outcome.iteration = kMaxIterations;
        outcome.ending = CalcOutcome::Ending::NoSolution;
    } else {
        // Neither solved nor out of iterations, so ending keeps its default, DeadEnd.
        outcome.iteration = run.countRetries;
    }
    return outcome;
}

}  // namespace

CalcOutcome calculate(const form::Form& form, CalcState& state, report::Report& report,
                      char decimalSeparator) {
    // Floating-point flags left by earlier work would otherwise be blamed on this run.
    FloatFaults::clear();
    CalcRun run{form, state, report, decimalSeparator};
    run.searchMaxApp = collectInputs(form, state, decimalSeparator);
    writeEcho(form, state, report, decimalSeparator);
    const bool found = selectEquipment(run);
    // When no equipment was found, computeDurations is not called at all.
    const bool durationsDone = found && computeDurations(run);
    return outcomeOf(run, durationsDone);
}

CalcState collectedInputs(const form::Form& form, char decimalSeparator) {
    FloatFaults::clear();
    CalcState state;
    collectInputs(form, state, decimalSeparator);
    for (int i = 0; i < state.NumbOfProduct; ++i) {
        state.products[i].StepMapIndex = stepMapIndexOf(state, i);
    }
    return state;
}

}  // namespace calc

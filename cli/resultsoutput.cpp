/*
 * Runs the calculation on a loaded form, for one variant or both, prints the outcome and turns it
 * into an exit status. The output text is put together in full before anything is printed; the
 * message that ended a run follows on standard error, so standard output carries only the summary
 * or the JSON. With a single variant a chart may be written last. A failed step does not stop the
 * later ones, but status 0 needs all of them to succeed.
 */
#include "cli/resultsoutput.h"

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "numbers/separatorhint.h"
#include "project/atomicfile.h"
#include "results/calculation.h"
#include "results/cyclechart.h"
#include "results/resultsjson.h"
#include "results/summarytext.h"
#include "results/variantrun.h"

namespace cli {

namespace {

constexpr int kCompleted = 0;
constexpr int kEndedEarly = 1;

bool endedEarly(const results::VariantRun& run) {
    return run.endedEarly();
}

// Flushes at once, so that a write error the buffer would hide until exit can still change the
// status.
bool print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0) {
        std::perror("kalmeno-calc: writing the summary");
        return false;
    }
    return true;
}

// A line of its own after an empty one. Appended piece by piece: g++ 12 at
// -O3 misreads "literal" + string as an overlapping copy.
std::string separateLine(const std::string& line) {
    std::string text;
    text += '\n';
    text += line;
    text += '\n';
    return text;
}

// The plan after the summary: the whole plan of one variant, or a line that
// the plan could not be computed. A plan refused for one of its inputs was
// said as the run's ending.
struct PlanAfterSummary {
    char sep;

    // An empty string adds nothing to the summary, not even the blank line that separateLine()
    // would put first.
    std::string operator()(const results::PlanNotSet&) const { return {}; }
    std::string operator()(const results::PlanInterrupted&) const { return {}; }
    std::string operator()(const results::PlanUnsolved&) const {
        return separateLine(results::kNoPlanResults);
    }
    std::string operator()(const results::PlanRefusal& refusal) const {
        return refusal.input ? std::string() : separateLine(refusal.text);
    }
    std::string operator()(const results::PlanResults& plan) const {
        std::string text;
        text += '\n';
        text += results::planText(plan, sep);
        return text;
    }
};

// Whether the calculation ran to its end on a plan that is set and left it
// uncomputed: no solution, or numbers too large.
bool planLeftUncomputed(const results::VariantRun& run) {
    const results::PlanRefusal* refusal = run.planRefusal();
    // planRefusal() can give null, so the pointer is tested before `input` is read.
    return std::holds_alternative<results::PlanUnsolved>(run.plan) ||
           (refusal != nullptr && !refusal->input);
}

// `runs` must hold one or two entries: two select the comparison, otherwise front() is read, which
// an empty vector does not allow.
std::string summaryOf(const Options& options, const std::vector<results::VariantRun>& runs,
                      char sep) {
    // JSON takes one run or two alike, and `sep` has no influence on it.
    if (options.format == Format::ResultsJson) {
        return results::resultsJson(runs);
    }
    if (runs.size() == 2) {
        std::string text = results::comparisonText({runs[0], runs[1]}, sep);
        // The line speaks for both variants, so it is left out when only one plan went uncomputed.
        if (planLeftUncomputed(runs[0]) && planLeftUncomputed(runs[1])) {
            text += separateLine(results::kNoPlanResults);
        }
        return text;
    }
    const results::VariantRun& run = runs.front();
    std::string text =
        run.results ? results::summaryText(*run.results, sep) : results::noSummaryText(run);
    // The plan is visited even when there are no results and noSummaryText() supplied the text.
    text += std::visit(PlanAfterSummary{sep}, run.plan);
    return text;
}

}  // namespace

int printSummary(const Options& options, const form::Form& form, char decimalSeparator) {
    if (options.bothVariants) {
        const auto variants = results::compareVariants(form, decimalSeparator);
        const bool written =
            print(summaryOf(options, {variants[0], variants[1]}, decimalSeparator));
        reportEnding(variants[0], decimalSeparator);
        reportEnding(variants[1], decimalSeparator);
        // The whole && chain is the condition: if the first variant ended early and the second
        // completed, the status is 1.
        return written && !endedEarly(variants[0]) && !endedEarly(variants[1]) ? kCompleted
                                                                               : kEndedEarly;
    }
    const results::VariantRun run =
        results::runVariant(form, options.searchMaxApp, decimalSeparator);
    const bool written = print(summaryOf(options, {run}, decimalSeparator));
    reportEnding(run, decimalSeparator);
    // Without a chart path this is true and writeChart() is not called. Evaluated on its own line,
    // the chart is attempted even when printing failed.
    const bool charted =
        !options.chartPath || writeChart(*options.chartPath, run, decimalSeparator);
    return written && charted && !endedEarly(run) ? kCompleted : kEndedEarly;
}

void reportEnding(const results::VariantRun& run, char decimalSeparator) {
    if (!run.endedEarly()) {
        return;
    }
    std::fprintf(stderr, "kalmeno-calc: %s\n", run.text.c_str());
    if (const auto hint = numbers::separatorHint(run.text, decimalSeparator)) {
        std::fprintf(stderr, "%s\n", hint->c_str());
    }
}

bool writeChart(const std::string& path, const results::VariantRun& run, char decimalSeparator) {
    // Returns before the path is touched, so a chart from an earlier run stays.
    if (!run.results) {
        std::fprintf(stderr, "kalmeno-calc: no chart written to '%s': %s\n", path.c_str(),
                     results::noResultsReason(run).c_str());
        return false;
    }
    try {
        // The SVG is built as an argument, before the write begins; a ChartError therefore leaves
        // the file as it was.
        project::writeFileAtomically(path, results::cycleChartSvg(*run.results, decimalSeparator));
    } catch (const project::SaveError& error) {
        std::fprintf(stderr, "kalmeno-calc: %s\n", error.what());
        return false;
    } catch (const results::ChartError& error) {
        std::fprintf(stderr, "kalmeno-calc: no chart written to '%s': %s\n", path.c_str(),
                     error.what());
        return false;
    }
    return true;
}

}  // namespace cli

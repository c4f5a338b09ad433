#include "cli/resultsoutput.h"

#include <cstdio>
#include <string>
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

bool print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0) {
        std::perror("kalmeno-calc: writing the summary");
        return false;
    }
    return true;
}

// The plan after the summary: the whole plan of one variant, or a line that
// the plan could not be computed.
std::string planAfterSummary(const form::Form& form, const results::VariantRun& run, char sep) {
    // Appended piece by piece: g++ 12 at -O3 misreads "literal" + string as
    // an overlapping copy.
    std::string text;
    if (run.plan) {
        text += '\n';
        text += results::planText(*run.plan, sep);
    } else if (!run.planRefusal.empty()) {
        text += '\n';
        text += run.planRefusal;
        text += '\n';
    } else if (form.plan.isSet() && !endedEarly(run)) {
        text += '\n';
        text += results::kNoPlanResults;
        text += '\n';
    }
    return text;
}

std::string summaryOf(const Options& options, const form::Form& form,
                      const std::vector<results::VariantRun>& runs, char sep) {
    if (options.format == Format::ResultsJson) {
        return results::resultsJson(runs);
    }
    if (runs.size() == 2) {
        std::string text = results::comparisonText({runs[0], runs[1]}, sep);
        if (form.plan.isSet() && !runs[0].plan && !runs[1].plan && !endedEarly(runs[0]) &&
            !endedEarly(runs[1])) {
            text += '\n';
            text += results::kNoPlanResults;
            text += '\n';
        }
        return text;
    }
    const results::VariantRun& run = runs.front();
    std::string text =
        run.results ? results::summaryText(*run.results, sep) : results::noSummaryText(run);
    text += planAfterSummary(form, run, sep);
    return text;
}

}  // namespace

int printSummary(const Options& options, const form::Form& form, char decimalSeparator) {
    if (options.bothVariants) {
        const auto variants = results::compareVariants(form, decimalSeparator);
        const bool written =
            print(summaryOf(options, form, {variants[0], variants[1]}, decimalSeparator));
        reportEnding(variants[0], decimalSeparator);
        reportEnding(variants[1], decimalSeparator);
        return written && !endedEarly(variants[0]) && !endedEarly(variants[1]) ? kCompleted
                                                                               : kEndedEarly;
    }
    const results::VariantRun run =
        results::runVariant(form, options.searchMaxApp, decimalSeparator);
    const bool written = print(summaryOf(options, form, {run}, decimalSeparator));
    reportEnding(run, decimalSeparator);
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
    if (!run.results) {
        std::fprintf(stderr, "kalmeno-calc: no chart written to '%s': %s\n", path.c_str(),
                     results::noResultsReason(run).c_str());
        return false;
    }
    try {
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

#include "cli/resultsoutput.h"

#include <cstdio>
#include <string>

#include "project/atomicfile.h"
#include "results/cyclechart.h"
#include "results/summarytext.h"
#include "results/variantrun.h"

namespace cli {

namespace {

constexpr int kCompleted = 0;
constexpr int kEndedEarly = 1;

bool endedEarly(const results::VariantRun& run) {
    return run.ending == results::VariantRun::Ending::Message ||
           run.ending == results::VariantRun::Ending::Error;
}

bool print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0) {
        std::perror("kalmeno-calc: writing the summary");
        return false;
    }
    return true;
}

}  // namespace

int printSummary(const Options& options, const form::Form& form, char decimalSeparator) {
    if (options.bothVariants) {
        const auto variants = results::compareVariants(form, decimalSeparator);
        const bool written = print(results::comparisonText(variants, decimalSeparator));
        return written && !endedEarly(variants[0]) && !endedEarly(variants[1]) ? kCompleted
                                                                               : kEndedEarly;
    }
    const results::VariantRun run =
        results::runVariant(form, options.searchMaxApp, decimalSeparator);
    const bool written = print(run.results ? results::summaryText(*run.results, decimalSeparator)
                                           : results::noSummaryText(run));
    const bool charted =
        !options.chartPath || writeChart(*options.chartPath, run.results, decimalSeparator);
    return written && charted && !endedEarly(run) ? kCompleted : kEndedEarly;
}

bool writeChart(const std::string& path, const std::optional<results::CycleResults>& results,
                char decimalSeparator) {
    if (!results) {
        std::fprintf(stderr,
                     "kalmeno-calc: no chart written to '%s': the calculation found no solution\n",
                     path.c_str());
        return false;
    }
    try {
        project::writeFileAtomically(path, results::cycleChartSvg(*results, decimalSeparator));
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

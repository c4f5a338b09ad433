#pragma once

#include <optional>
#include <string>

#include "cli/options.h"
#include "form/form.h"
#include "results/cycleresults.h"
#include "results/variantrun.h"

namespace cli {

// "--format summary" (and "--variant both"): runs the variant(s) on the
// loaded form and prints the summary. Returns the exit status: 1 when a
// message or an error ended a variant or the chart could not be written.
int printSummary(const Options& options, const form::Form& form, char decimalSeparator);

// Writes the chart of the run's results to `path` for "--chart"; without
// results (no solution) or on a refused write it says why on standard error,
// leaves any file there untouched and returns false.
bool writeChart(const std::string& path, const results::VariantRun& run, char decimalSeparator);

// The text of the message or error that ended the run on standard error, as
// the window's box shows it (with the separator hint on its own line); nothing
// for a run that went to its end.
void reportEnding(const results::VariantRun& run, char decimalSeparator);

}  // namespace cli

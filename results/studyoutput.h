#pragma once

#include <string>

#include "results/designstudy.h"
#include "results/summarytext.h"

namespace results {

// How a candidate ended, in a table cell: "найдено", "не найдено за 9
// итераций", or the red line, message or error that stopped it, quoted.
std::string candidateOutcome(const Candidate& candidate);

// A row per candidate: the column, V, the outcome, the iteration, the final
// batch sizes, the longest cycle, hours per year, load, apparatus in parallel,
// cost and the verdict ("рекомендуется" on the recommended row).
TextTable studyTable(const DesignStudy& study, char decimalSeparator);

// The line under the table: the recommended apparatus, that a plan is needed
// to choose, or that no candidate meets the plan.
std::string studyVerdict(const DesignStudy& study, char decimalSeparator);

// The rule, the variant and the cost law, above the table.
std::string studyHeading(const DesignStudy& study, char decimalSeparator);

// The whole study as kalmeno-calc prints it.
std::string studyText(const DesignStudy& study, char decimalSeparator);

// The study as one JSON document (kalmeno-calc --format study-json).
std::string studyJson(const DesignStudy& study);

}  // namespace results

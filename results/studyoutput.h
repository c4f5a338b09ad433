#pragma once

#include <optional>
#include <string>
#include <vector>

#include "results/designstudy.h"
#include "results/summarytext.h"

namespace results {

// How a candidate ended, in a table cell: "найдено", "не найдено за 9
// итераций", or the red line, message or error that stopped it, quoted.
std::string candidateOutcome(const Candidate& candidate);

// The header of the column that names, per product, the vessel that set its
// batch.
inline constexpr char kLimitsColumn[] = "Партию ограничивает";

// A row per candidate: the column, V, the outcome, the iteration, the final
// batch sizes, the vessels that set them, the longest cycle, hours per year,
// load, apparatus in parallel, one apparatus's hours, its reserve, the
// reserve with one apparatus fewer, the headroom on the outputs, steam and
// water per year, the peak heating and cooling duty of all N apparatus at
// once, cost and the verdict ("рекомендуется" on the recommended row).
TextTable studyTable(const DesignStudy& study, char decimalSeparator);

// One cell of the study's table: its text and, for a number, the number
// it shows (a reserve below zero for a shortfall), to sort by.
struct StudyCell {
    std::string text;
    std::optional<long double> value;
};

// The cells of the candidate's row of studyTable.
std::vector<StudyCell> studyCells(const Candidate& candidate, const DesignStudy& study,
                                  char decimalSeparator);

// "1 аппарата", "4 аппаратов", "21 аппарата": the count after "не более" or
// "больше".
std::string apparatusCount(int count);

// "резерв 1802,3 ч (22,8 %)" or "не хватает 65,8 ч (0,8 %)": one of `units`
// apparatus against the load limit, in hours and in % of the fund.
std::string reserveWithText(const PlanResults& plan, long double units, char decimalSeparator);

// "следующий: аппарат №6 (4 м^3 × 1), стоимость 2,2974, дороже на 14,3 %",
// or that no other candidate meets the plan.
std::string runnerUpText(const Candidate& best, const Candidate* next, char decimalSeparator);

// The line under the table: the recommended apparatus and the runner-up,
// that a plan is needed to choose, or that no candidate meets the plan.
std::string studyVerdict(const DesignStudy& study, char decimalSeparator);

// The rule, the variant and the cost law, above the table.
std::string studyHeading(const DesignStudy& study, char decimalSeparator);

// The whole study as kalmeno-calc prints it.
std::string studyText(const DesignStudy& study, char decimalSeparator);

// The study as one JSON document (kalmeno-calc --format study-json).
std::string studyJson(const DesignStudy& study);

}  // namespace results

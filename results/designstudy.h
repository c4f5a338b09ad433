#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/records.h"
#include "form/form.h"
#include "results/variantrun.h"

namespace results {

// The study's settings, their rules and their reading are the form's; the
// study's code has always found them here.
using form::BatchRule;
using form::CostLaw;
using form::kDefaultMaxParallel;
using form::ruleLabel;
using form::ruleName;
using form::ruleNamed;
using form::studyInputsOf;
using form::StudySettings;
using form::studySettingsOf;

// One apparatus of the series as a design of its own.
struct Candidate {
    int column = 0;                          // from 1
    std::optional<calc::machine> apparatus;  // when its V and m read as numbers
    form::Form project;                      // the very project that was calculated
    // Its batch sizes read as numbers; nothing for a text that is no number.
    std::vector<std::optional<long double>> enteredBatchSizes;
    VariantRun run;
    std::optional<long double> cost;  // N a V^b, with a cost law and a plan
    bool meetsPlan = false;           // solved, with a plan, N at most the maximum
    bool recommended = false;

    // The apparatus working in parallel that the plan needs; 0 without a plan
    // or when no count makes it.
    long double parallelApparatus() const;
    // The batch sizes the candidate project holds, as typed.
    std::vector<std::string> batchSizes() const;
};

struct DesignStudy {
    StudySettings settings;
    bool searchMaxApp = false;
    bool planSet = false;
    std::vector<Candidate> candidates;  // one per column of the apparatus series, in order

    const Candidate* recommended() const;
};

// The largest batch of a product that an apparatus of volume `volume` holds
// with its fill factor still below `upper`: (upper - 0,00001) V / index,
// rounded down to 5 decimals.
long double largestBatch(long double upper, long double volume, long double stepMapIndex);

// The candidate project of column `column`: the series narrowed to that
// apparatus and the batch sizes set by the rule.
form::Form candidateProject(const form::Form& form, int column, BatchRule rule,
                            char decimalSeparator);

// Marks which candidates meet the plan, their cost and the recommended one.
void rankCandidates(DesignStudy& study);

// Every apparatus of `form`'s series as a candidate, each calculated by the
// Calculate command with the form's variant into a state and a report of its
// own; nothing of `form` changes. The plan's inputs are those of `form`.
DesignStudy designStudy(const form::Form& form, const StudySettings& settings,
                        char decimalSeparator);

}  // namespace results

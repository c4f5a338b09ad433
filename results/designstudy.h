#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/records.h"
#include "form/form.h"
#include "results/variantrun.h"

namespace results {

// How the batch sizes of a candidate design are set.
enum class BatchRule {
    Entered,  // "как введены"
    Largest,  // "наибольшие для аппарата": the most the apparatus holds below the upper limit
};

// The cost of one apparatus of volume V: a · V^b.
struct CostLaw {
    long double a = 1;
    long double b = 0.6L;
};

inline constexpr int kDefaultMaxParallel = 4;

struct StudySettings {
    BatchRule rule = BatchRule::Largest;
    std::optional<CostLaw> cost;
    int maxParallel = kDefaultMaxParallel;

    bool operator==(const StudySettings& other) const;
};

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

    // The apparatus working in parallel that the plan needs; 0 without a plan.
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

// The settings a project keeps; a text that is empty or cannot be read
// gives the default (no cost law for CostA).
StudySettings studySettingsOf(const form::StudyInputs& inputs, char decimalSeparator);
// The texts to keep: none at all when every setting is the default.
form::StudyInputs studyInputsOf(const StudySettings& settings, char decimalSeparator);

// The rule as the project file and study-json name it: "largest" or "entered".
const char* ruleName(BatchRule rule);
std::optional<BatchRule> ruleNamed(const std::string& name);

}  // namespace results

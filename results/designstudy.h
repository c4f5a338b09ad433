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

// The vessel that sets a product's largest batch.
enum class BatchLimit { Apparatus, InputTank, AdditiveTank };

// "аппарат", "мерник вх. потока", "мерник доб. потока".
const char* batchLimitLabel(BatchLimit limit);
// "apparatus", "inputTank", "additiveTank", as study-json names them.
const char* batchLimitName(BatchLimit limit);

// One stream of a product as its measuring tank bounds the batch.
struct StreamVessel {
    long double expFact = 0;  // kg of the stream per kg of product
    long double density = 0;  // kg/m^3
    long double upper = 0;    // the tank's upper fill-factor limit
};

// Every vessel one batch of a product passes through, as far as they bound
// its size.
struct ProductVessels {
    long double apparatusVolume = 0;
    long double apparatusUpper = 0;
    long double stepMapIndex = 0;  // as the calculation rounds it
    long double largestTank = 0;   // the largest tank of the series; 0: none
    StreamVessel input;
    StreamVessel additive;
};

// A product's largest batch and the vessel that sets it.
struct BatchBound {
    long double batch = 0;
    BatchLimit limitedBy = BatchLimit::Apparatus;
};

// The largest batch, at 5 decimals, that every vessel holds below its upper
// fill-factor limit: the apparatus on the larger of the rounded and the
// unrounded step material index, each stream in the largest tank. Where the
// calculation's own rounding of a stream's volume to 5 decimals would still
// pass a limit, the batch is lowered to the largest that passes. Nothing when
// no vessel bounds it or no batch above zero passes.
std::optional<BatchBound> largestBatchOf(const ProductVessels& vessels);

// One apparatus of the series as a design of its own.
struct Candidate {
    int column = 0;                          // from 1
    std::optional<calc::machine> apparatus;  // when its V and m read as numbers
    form::Form project;                      // the very project that was calculated
    // Its batch sizes read as numbers; nothing for a text that is no number.
    std::vector<std::optional<long double>> enteredBatchSizes;
    // Per product, the vessel that set its batch; empty for the rule "как
    // введены", nothing for a product that keeps its typed size.
    std::vector<std::optional<BatchLimit>> limitedBy;
    VariantRun run;
    std::optional<long double> cost;  // N a V^b, with a cost law and a plan
    // The largest common factor on every output with which the same N
    // apparatus still make the plan (see outputHeadroom).
    std::optional<long double> headroom;
    bool meetsPlan = false;  // solved, with a plan, N at most the maximum
    bool recommended = false;
    bool runnerUp = false;  // the next after the recommended one by the same rule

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
    const Candidate* runnerUp() const;
};

// The largest batch of a product that an apparatus of volume `volume` holds
// with its fill factor still below `upper`: (upper - 0,00001) V / index,
// rounded down to 5 decimals.
long double largestBatch(long double upper, long double volume, long double stepMapIndex);

// The candidate project of column `column`: the series narrowed to that
// apparatus and the batch sizes set by the rule.
form::Form candidateProject(const form::Form& form, int column, BatchRule rule,
                            char decimalSeparator);

// Marks which candidates meet the plan, their cost, the recommended one and
// the runner-up.
void rankCandidates(DesignStudy& study);

// Every apparatus of `form`'s series as a candidate, each calculated by the
// Calculate command with the form's variant into a state and a report of its
// own; nothing of `form` changes. The plan's inputs are those of `form`.
DesignStudy designStudy(const form::Form& form, const StudySettings& settings,
                        char decimalSeparator);

}  // namespace results

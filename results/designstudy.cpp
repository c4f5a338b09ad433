#include "results/designstudy.h"

#include <cmath>
#include <exception>

#include "calc/calculate.h"
#include "form/candidate.h"
#include "numbers/numbers.h"
#include "results/calculation.h"

namespace results {

namespace {

// The Calculate command writes its whole report; the study keeps only the
// outcome.
class DiscardedReport : public report::Report {
public:
    void AddColoredLine(std::string_view, report::Color) override {}
    void insertTable(const report::Table&) override {}
};

// x rounded down to 5 decimals; a value that misses a step only by the
// rounding of its operands counts as that step.
long double floorAtFiveDecimals(long double x) {
    const long double scaled = x * 100000.0L;
    const long double nearest = std::nearbyint(scaled);
    const bool onStep = std::fabs(scaled - nearest) <= 1e-9L * std::max(1.0L, std::fabs(scaled));
    return (onStep ? nearest : std::floor(scaled)) / 100000.0L;
}

// The largest batch of every product for the one apparatus of a narrowed
// project, on the step material index the calculation computes; nothing
// when an input cannot be read (Calculate then says which).
std::optional<std::vector<std::string>> largestBatchSizes(const form::Form& project,
                                                          char separator) {
    try {
        const calc::CalcState s = calc::collectedInputs(project, separator);
        const long double volume = s.pMachine.front().V;
        std::vector<std::string> texts = form::batchSizeTexts(project);
        for (int i = 0; i < s.NumbOfProduct; ++i) {
            const long double batch =
                largestBatch(s.machFillFactor[i].upper, volume, s.products[i].StepMapIndex);
            if (std::isfinite(batch) && batch > 0) {
                texts[static_cast<std::size_t>(i)] = numbers::numberToText(batch, separator);
            }
        }
        return texts;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Candidate candidateOf(const form::Form& form, int column, BatchRule rule, char separator) {
    Candidate candidate;
    candidate.column = column;
    if (const auto size = form::apparatusSizeOf(form, column, separator)) {
        candidate.apparatus = calc::machine{};
        candidate.apparatus->V = size->V;
        candidate.apparatus->m = size->m;
    }
    candidate.project = candidateProject(form, column, rule, separator);
    candidate.enteredBatchSizes = form::numbersIn(candidate.batchSizes(), separator);
    calc::CalcState state;
    DiscardedReport report;
    candidate.run = calculateCommand(candidate.project, state, report, separator).run;
    return candidate;
}

std::optional<long double> costOf(const Candidate& c, const StudySettings& settings) {
    if (!settings.cost || c.run.computedPlan() == nullptr || !c.apparatus ||
        c.parallelApparatus() < 1) {
        return std::nullopt;
    }
    return c.parallelApparatus() * settings.cost->a * std::pow(c.apparatus->V, settings.cost->b);
}

// Cheapest with a cost law; else fewest apparatus, then the smallest volume.
bool better(const Candidate& c, const Candidate& best) {
    if (c.cost && best.cost) {
        return *c.cost < *best.cost;
    }
    if (c.parallelApparatus() != best.parallelApparatus()) {
        return c.parallelApparatus() < best.parallelApparatus();
    }
    return c.apparatus && best.apparatus && c.apparatus->V < best.apparatus->V;
}

}  // namespace

long double Candidate::parallelApparatus() const {
    const PlanResults* plan = run.computedPlan();
    return plan != nullptr ? plan->parallelApparatus.value_or(0) : 0;
}

std::vector<std::string> Candidate::batchSizes() const {
    return form::batchSizeTexts(project);
}

const Candidate* DesignStudy::recommended() const {
    for (const Candidate& c : candidates) {
        if (c.recommended) {
            return &c;
        }
    }
    return nullptr;
}

long double largestBatch(long double upper, long double volume, long double stepMapIndex) {
    return floorAtFiveDecimals((upper - 0.00001L) * volume / stepMapIndex);
}

form::Form candidateProject(const form::Form& form, int column, BatchRule rule,
                            char decimalSeparator) {
    form::Form project = form;
    form::narrowApparatusSeries(project, column);
    if (rule == BatchRule::Largest) {
        if (const auto sizes = largestBatchSizes(project, decimalSeparator)) {
            form::replaceBatchSizes(project, *sizes);
        }
    }
    return project;
}

void rankCandidates(DesignStudy& study) {
    Candidate* best = nullptr;
    for (Candidate& c : study.candidates) {
        c.recommended = false;
        c.cost = costOf(c, study.settings);
        // No count at all (the changeovers alone pass the load limit) is no design.
        c.meetsPlan = c.run.results && c.run.computedPlan() != nullptr &&
                      c.parallelApparatus() >= 1 &&
                      c.parallelApparatus() <= study.settings.maxParallel;
        if (c.meetsPlan && (best == nullptr || better(c, *best))) {
            best = &c;
        }
    }
    if (best != nullptr) {
        best->recommended = true;
    }
}

DesignStudy designStudy(const form::Form& form, const StudySettings& settings,
                        char decimalSeparator) {
    DesignStudy study;
    study.settings = settings;
    study.searchMaxApp = form.searchMaxApp();
    study.planSet = form.plan.isSet();
    for (int column = 1; column <= form.SpinEdit1(); ++column) {
        study.candidates.push_back(candidateOf(form, column, settings.rule, decimalSeparator));
    }
    rankCandidates(study);
    return study;
}

}  // namespace results

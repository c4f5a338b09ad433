#include "results/designstudy.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>
#include <tuple>
#include <utility>

#include "calc/calculate.h"
#include "calc/fivedecimals.h"
#include "calc/formulas.h"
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
// rounding of its operands (a few units in the last of long double's 19
// digits) counts as that step. A tolerance wider than that would round up
// quotients that truly fall short of the step.
long double floorAtFiveDecimals(long double x) {
    const long double scaled = x * 100000.0L;
    const long double nearest = std::nearbyint(scaled);
    const bool onStep = std::fabs(scaled - nearest) <= 1e-15L * std::max(1.0L, std::fabs(scaled));
    return (onStep ? nearest : std::floor(scaled)) / 100000.0L;
}

// Every largest batch keeps its fill this far below the upper limit.
constexpr long double kBelowTheLimit = 0.00001L;

// A stream's volume for a batch as the calculation rounds it.
long double streamVolume(const StreamVessel& stream, long double batch) {
    return calc::getVolume(static_cast<double>(stream.expFact), static_cast<double>(batch),
                           static_cast<double>(stream.density));
}

bool tankHolds(const StreamVessel& stream, long double tank, long double batch) {
    const long double volume = streamVolume(stream, batch);
    return !calc::lessAtFiveDecimals(tank, volume / stream.upper) &&
           !calc::greaterAtFiveDecimals(calc::getRealFactorForCapacity(volume, tank), stream.upper);
}

// The calculation's fill stays strictly below the limit (as the apparatus is
// chosen) and the streams' volumes fill it no further than the limit.
bool apparatusHolds(const ProductVessels& v, long double batch) {
    const long double fill = calc::getReallFillFactor(v.stepMapIndex, batch, v.apparatusVolume);
    const long double streams = streamVolume(v.input, batch) + streamVolume(v.additive, batch);
    return calc::greaterAtFiveDecimals(v.apparatusUpper, fill) &&
           !calc::greaterAtFiveDecimals(calc::getRealFactorForCapacity(streams, v.apparatusVolume),
                                        v.apparatusUpper);
}

// The largest batch at 5 decimals, not above `batch`, that `holds`; the
// check only turns from true to false as the batch grows. Nothing when none
// above zero does.
template <typename Holds>
std::optional<long double> largestHeld(long double batch, Holds holds) {
    if (!std::isfinite(batch) || batch <= 0) {
        return std::nullopt;
    }
    if (holds(batch)) {
        return batch;
    }
    long double held = 0;  // in steps of 0,00001
    long double refused = std::nearbyint(batch * 100000.0L);
    while (refused - held > 1) {
        const long double middle = std::floor((held + refused) / 2);
        (holds(middle / 100000.0L) ? held : refused) = middle;
    }
    return held > 0 ? std::optional<long double>(held / 100000.0L) : std::nullopt;
}

// The stream's volume per kilogram of product, m^3/kg.
long double perKilogram(const StreamVessel& stream) {
    return stream.density > 0 ? stream.expFact / stream.density : 0;
}

// A vessel that bounds no batch: a stream the product does not take, or no
// tank series to hold it.
constexpr long double kUnbounded = std::numeric_limits<long double>::infinity();

std::optional<long double> tankBound(const StreamVessel& stream, long double tank) {
    if (tank <= 0 || stream.expFact <= 0 || stream.density <= 0) {
        return kUnbounded;
    }
    return largestHeld(largestBatch(stream.upper, tank, perKilogram(stream)),
                       [&](long double batch) { return tankHolds(stream, tank, batch); });
}

// Each product's largest batch for the one apparatus of a narrowed project,
// on the inputs the calculation reads; nothing when an input cannot be read
// (Calculate then says which).
std::optional<std::vector<std::optional<BatchBound>>> largestBatches(const form::Form& project,
                                                                     char separator) {
    try {
        const calc::CalcState s = calc::collectedInputs(project, separator);
        long double largestTank = 0;
        for (const calc::Capacity& tank : s.pCapacity) {
            largestTank = std::max(largestTank, tank.V);
        }
        std::vector<std::optional<BatchBound>> bounds;
        for (int i = 0; i < s.NumbOfProduct; ++i) {
            ProductVessels v;
            v.apparatusVolume = s.pMachine.front().V;
            v.apparatusUpper = s.machFillFactor[i].upper;
            v.stepMapIndex = s.products[i].StepMapIndex;
            v.largestTank = largestTank;
            v.input = {s.productExpFact[i].InpStr, s.DensInpStr[i],
                       s.capacityInputStrFillFactor[i].upper};
            v.additive = {s.productExpFact[i].AddStr, s.DensAddStr[i],
                          s.capacityAddStrFillFactor[i].upper};
            bounds.push_back(largestBatchOf(v));
        }
        return bounds;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The narrowed project with its batch sizes set by the rule, and per product
// the vessel that set each.
std::pair<form::Form, std::vector<std::optional<BatchLimit>>> projectWithLimits(
    const form::Form& form, int column, BatchRule rule, char separator) {
    form::Form project = form;
    form::narrowApparatusSeries(project, column);
    std::vector<std::optional<BatchLimit>> limits;
    if (rule != BatchRule::Largest) {
        return {project, limits};
    }
    if (const auto bounds = largestBatches(project, separator)) {
        std::vector<std::string> texts = form::batchSizeTexts(project);
        for (std::size_t i = 0; i < bounds->size() && i < texts.size(); ++i) {
            const std::optional<BatchBound>& bound = (*bounds)[i];
            limits.push_back(bound ? std::optional(bound->limitedBy) : std::nullopt);
            if (bound) {
                texts[i] = numbers::numberToText(bound->batch, separator);
            }
        }
        form::replaceBatchSizes(project, texts);
    }
    return {project, limits};
}

std::optional<long double> headroomOf(const Candidate& c, char separator) {
    const PlanResults* plan = c.run.computedPlan();
    if (plan == nullptr || !plan->parallelApparatus || !c.run.results) {
        return std::nullopt;
    }
    try {
        const std::optional<form::PlanInputs> inputs = form::readPlan(c.project, separator);
        return inputs ? outputHeadroom(*inputs, *c.run.results, *plan->parallelApparatus)
                      : std::nullopt;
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
    std::tie(candidate.project, candidate.limitedBy) =
        projectWithLimits(form, column, rule, separator);
    candidate.enteredBatchSizes = form::numbersIn(candidate.batchSizes(), separator);
    calc::CalcState state;
    DiscardedReport report;
    candidate.run = calculateCommand(candidate.project, state, report, separator).run;
    candidate.headroom = headroomOf(candidate, separator);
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
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [](const Candidate& c) { return c.recommended; });
    return found != candidates.end() ? &*found : nullptr;
}

const Candidate* DesignStudy::runnerUp() const {
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [](const Candidate& c) { return c.runnerUp; });
    return found != candidates.end() ? &*found : nullptr;
}

long double largestBatch(long double upper, long double volume, long double stepMapIndex) {
    return floorAtFiveDecimals((upper - kBelowTheLimit) * volume / stepMapIndex);
}

const char* batchLimitLabel(BatchLimit limit) {
    switch (limit) {
        case BatchLimit::InputTank:
            return "мерник вх. потока";
        case BatchLimit::AdditiveTank:
            return "мерник доб. потока";
        case BatchLimit::Apparatus:
            break;
    }
    return "аппарат";
}

const char* batchLimitName(BatchLimit limit) {
    switch (limit) {
        case BatchLimit::InputTank:
            return "inputTank";
        case BatchLimit::AdditiveTank:
            return "additiveTank";
        case BatchLimit::Apparatus:
            break;
    }
    return "apparatus";
}

std::optional<BatchBound> largestBatchOf(const ProductVessels& v) {
    // The streams' own volume per kilogram may exceed the rounded index.
    const long double unrounded = perKilogram(v.input) + perKilogram(v.additive);
    const long double index = std::max(v.stepMapIndex, unrounded);
    const std::optional<long double> bounds[] = {
        largestHeld(largestBatch(v.apparatusUpper, v.apparatusVolume, index),
                    [&](long double batch) { return apparatusHolds(v, batch); }),
        tankBound(v.input, v.largestTank),
        tankBound(v.additive, v.largestTank),
    };
    const BatchLimit vessels[] = {BatchLimit::Apparatus, BatchLimit::InputTank,
                                  BatchLimit::AdditiveTank};
    // A vessel that holds no batch at all leaves the product as typed.
    std::optional<BatchBound> least;
    for (std::size_t k = 0; k < std::size(bounds); ++k) {
        if (!bounds[k]) {
            return std::nullopt;
        }
        if (!least || *bounds[k] < least->batch) {
            least = BatchBound{*bounds[k], vessels[k]};
        }
    }
    return least->batch < kUnbounded ? least : std::nullopt;
}

form::Form candidateProject(const form::Form& form, int column, BatchRule rule,
                            char decimalSeparator) {
    return projectWithLimits(form, column, rule, decimalSeparator).first;
}

void rankCandidates(DesignStudy& study) {
    Candidate* best = nullptr;
    Candidate* next = nullptr;
    for (Candidate& c : study.candidates) {
        c.recommended = false;
        c.runnerUp = false;
        c.cost = costOf(c, study.settings);
        // No count at all (the changeovers alone pass the load limit) is no design.
        c.meetsPlan = c.run.results && c.run.computedPlan() != nullptr &&
                      c.parallelApparatus() >= 1 &&
                      c.parallelApparatus() <= study.settings.maxParallel;
        if (!c.meetsPlan) {
            continue;
        }
        if (best == nullptr || better(c, *best)) {
            next = best;
            best = &c;
        } else if (next == nullptr || better(c, *next)) {
            next = &c;
        }
    }
    if (best != nullptr) {
        best->recommended = true;
    }
    if (next != nullptr) {
        next->runnerUp = true;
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

// The year's plan and the design study on a generated plant: the rules the
// plan's numbers follow, checked from the numbers the run left, not by the
// plan's own code.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calc/calculate.h"
#include "calc/fivedecimals.h"
#include "calc/formulas.h"
#include "form/form.h"
#include "fuzz/checks.h"
#include "fuzz/jsoncheck.h"
#include "fuzz/nonnumber.h"
#include "fuzz/workfolder.h"
#include "project/projectfile.h"
#include "report/memoryreport.h"
#include "results/calculation.h"
#include "results/designstudy.h"
#include "results/resultsjson.h"
#include "results/studyoutput.h"

namespace fuzz {

namespace {

using results::PlanResults;
using results::ProductPlan;

bool finite(long double x) {
    return std::isfinite(x);
}

// Two sides of a rule agree when they differ by less than the plan's five
// decimals, or by the rounding of numbers as large as theirs.
long double slack(long double a, long double b) {
    return 2e-5L + 1e-12L * std::max(std::fabs(a), std::fabs(b));
}
bool near(long double a, long double b) {
    return std::fabs(a - b) <= slack(a, b);
}
bool atMost(long double a, long double b) {
    return a <= b + slack(a, b);
}
bool above(long double a, long double b) {
    return a > b - slack(a, b);
}
bool whole(long double x) {
    return x == std::floor(x);
}

std::string numbersOf(const ProductPlan& p) {
    const long double all[] = {p.annualOutput, p.batchSize,      p.batches,
                               p.cycleHours,   p.auxiliaryHours, p.changeoverHours,
                               p.campaigns,    p.hours,          p.share};
    if (!std::all_of(std::begin(all), std::end(all), finite)) {
        return "a number of product " + std::to_string(p.number) + "'s plan is not finite";
    }
    return {};
}

// n is the fewest whole batches of B kg that hold 1000 Q, t = n (T + aux) +
// k c, and a product made in no batch is changed over to in no campaign.
std::string productFault(const ProductPlan& p, const results::ProductCycle& cycle) {
    if (std::string fault = numbersOf(p); !fault.empty()) {
        return fault;
    }
    const std::string name = "product " + std::to_string(p.number) + ": ";
    const long double mass = 1000 * p.annualOutput;
    if (p.batchSize != cycle.batchSize || p.cycleHours != cycle.cycleHours) {
        return name + "the plan's batch or cycle is not the calculation's";
    }
    if (!whole(p.batches) || p.batches < 0 || !atMost(mass, p.batches * p.batchSize) ||
        (p.batches >= 1 && !above(mass, (p.batches - 1) * p.batchSize))) {
        return name + "the batches are not the fewest that make the output";
    }
    if (p.batches == 0 && p.campaigns != 0) {
        return name + "campaigns without batches";
    }
    const long double hours =
        p.batches * (p.cycleHours + p.auxiliaryHours) + p.campaigns * p.changeoverHours;
    if (!near(p.hours, hours)) {
        return name + "hours are not n (T + aux) + k c";
    }
    return {};
}

// The products in the plan are those up to the count with an output typed,
// in order, each by the rules above.
std::string productsFault(const PlanResults& plan, const form::Form& form,
                          const results::CycleResults& cycles) {
    std::size_t next = 0;
    for (const results::ProductCycle& cycle : cycles.products) {
        const auto index = static_cast<std::size_t>(cycle.number - 1);
        if (form.plan.outputs[index].empty()) {
            continue;
        }
        if (next >= plan.products.size() || plan.products[next].number != cycle.number) {
            return "product " + std::to_string(cycle.number) + " has an output but no plan";
        }
        if (std::string fault = productFault(plan.products[next++], cycle); !fault.empty()) {
            return fault;
        }
    }
    return next == plan.products.size() ? std::string() : "a product left out is in the plan";
}

// One of N apparatus works sum n (T + aux) / N + sum k c hours; N is the
// fewest for which that fits within the limit, none when the changeovers
// alone pass it.
std::string parallelFault(const PlanResults& plan) {
    const long double limit = plan.fund * plan.maxLoad / 100;
    const long double batchHours = plan.hours - plan.changeoverHours;
    const long double left = limit - plan.changeoverHours;
    if (!plan.parallelApparatus) {
        return above(plan.changeoverHours, limit) ? std::string()
                                                  : "no apparatus count, though one would fit";
    }
    const long double n = *plan.parallelApparatus;
    if (!whole(n) || n < 1 || plan.fits != (n == 1)) {
        return "the apparatus count is no whole number from 1, or the verdict says otherwise";
    }
    if (n == 1) {
        return atMost(plan.hours, limit) ? std::string() : "one apparatus, though it does not fit";
    }
    if (!atMost(batchHours, n * left)) {
        return "the apparatus in parallel do not fit within the load limit";
    }
    if (!above(batchHours, (n - 1) * left)) {
        return "fewer apparatus in parallel would fit";
    }
    return {};
}

std::string planFault(const PlanResults& plan, const form::Form& form,
                      const results::CycleResults& cycles) {
    const results::UtilityTotals& u = plan.utilities;
    const long double all[] = {plan.fund,     plan.hours,   plan.changeoverHours,
                               plan.load,     plan.reserve, u.heatingGJ,
                               u.steamTonnes, u.coolingGJ,  u.waterTonnes};
    if (!std::all_of(std::begin(all), std::end(all), finite)) {
        return "a number of the plan is not finite";
    }
    if (std::string fault = productsFault(plan, form, cycles); !fault.empty()) {
        return fault;
    }
    long double hours = 0;
    long double changeovers = 0;
    for (const ProductPlan& p : plan.products) {
        hours += p.hours;
        changeovers += p.changeoverYearHours();
    }
    if (!near(plan.hours, hours) || !near(plan.changeoverHours, changeovers)) {
        return "the plant's hours are not the sum of the products'";
    }
    return parallelFault(plan);
}

// How the plan ended must follow from how the run ended; a refusal says why.
std::string outcomeFault(const results::VariantRun& run, const form::Form& form) {
    if (run.endedEarly() && run.text.empty()) {
        return "a run refused without a message";
    }
    if (const results::PlanRefusal* refusal = run.planRefusal()) {
        return refusal->text.empty() ? "a plan refused without a message" : std::string();
    }
    if (!form.plan.isSet()) {
        return std::holds_alternative<results::PlanNotSet>(run.plan) ? std::string()
                                                                     : "a plan with no fund";
    }
    if (run.endedEarly()) {
        return std::holds_alternative<results::PlanInterrupted>(run.plan)
                   ? std::string()
                   : "a plan after a run that was stopped";
    }
    if (!run.results) {
        return std::holds_alternative<results::PlanUnsolved>(run.plan) ? std::string()
                                                                       : "a plan without results";
    }
    const PlanResults* plan = run.computedPlan();
    return plan == nullptr ? "a solved run with a plan set has no plan"
                           : planFault(*plan, form, *run.results);
}

std::string runFault(const results::VariantRun& run, const form::Form& form) {
    if (std::string fault = outcomeFault(run, form); !fault.empty()) {
        return fault;
    }
    if (!isValidJson(results::resultsJson({run}))) {
        return "results-json is no valid JSON";
    }
    return {};
}

PlanReached reached(const results::VariantRun& run) {
    if (std::holds_alternative<results::PlanNotSet>(run.plan)) {
        return PlanReached::NotSet;
    }
    if (run.planRefusal() != nullptr) {
        return PlanReached::Refused;
    }
    const PlanResults* plan = run.computedPlan();
    if (plan == nullptr) {
        return PlanReached::NotComputed;
    }
    if (!plan->parallelApparatus) {
        return PlanReached::NoCount;
    }
    return plan->fits ? PlanReached::Fits : PlanReached::Parallel;
}

PlanStudyVerdict commandVerdict(const form::Form& form, char separator) {
    calc::CalcState state;
    report::MemoryReport report;
    const results::Calculation done = results::calculateCommand(form, state, report, separator);
    PlanStudyVerdict verdict;
    verdict.plans.push_back(reached(done.run));
    verdict.fault = nonNumberIn(report.entries(), 0);
    if (verdict.fault.empty()) {
        verdict.fault = runFault(done.run, form);
    }
    return verdict;
}

// ---- the study ----

bool meets(const results::Candidate& c, int mostParallel) {
    return c.run.results && c.run.computedPlan() != nullptr && c.parallelApparatus() >= 1 &&
           c.parallelApparatus() <= mostParallel;
}

// Cheapest by the cost law; without one, fewest apparatus, then the smallest.
bool cheaper(const results::Candidate& a, const results::Candidate& b, bool costLaw) {
    if (costLaw) {
        return *a.cost < *b.cost;
    }
    if (a.parallelApparatus() != b.parallelApparatus()) {
        return a.parallelApparatus() < b.parallelApparatus();
    }
    return a.apparatus->V < b.apparatus->V;
}

std::string recommendationFault(const results::DesignStudy& study) {
    const bool costLaw = study.settings.cost.has_value();
    const results::Candidate* chosen = study.recommended();
    for (const results::Candidate& c : study.candidates) {
        if (c.meetsPlan != meets(c, study.settings.maxParallel)) {
            return "candidate " + std::to_string(c.column) + " is wrongly said to meet the plan";
        }
        if (c.recommended && &c != chosen) {
            return "two candidates recommended";
        }
        if (c.meetsPlan && (costLaw ? !c.cost || !finite(*c.cost) : !c.apparatus)) {
            return "candidate " + std::to_string(c.column) + " meets the plan without a cost";
        }
    }
    const bool anyMeets = std::any_of(study.candidates.begin(), study.candidates.end(),
                                      [](const results::Candidate& c) { return c.meetsPlan; });
    if (anyMeets != (chosen != nullptr) || (chosen != nullptr && !chosen->meetsPlan)) {
        return "the recommendation is not one of the candidates that meet the plan";
    }
    for (const results::Candidate& c : study.candidates) {
        if (c.meetsPlan && cheaper(c, *chosen, costLaw)) {
            return "candidate " + std::to_string(c.column) + " is cheaper than the recommended";
        }
    }
    return {};
}

// A candidate's project saved and opened again calculates as it did in the
// study: what kalmeno-calc --write-candidates promises. The variant and the
// ratio of diameter to height are no part of a project file; they are chosen
// again, as the study's were.
std::string reopenedFault(const results::Candidate& c, char separator) {
    const std::string& folder = workFolder();
    if (folder.empty()) {
        return {};
    }
    // Removed at once: the round-trip check counts what is in the folder.
    const std::string path = folder + "/candidate.ini";
    form::Form opened(separator);
    std::string failed;
    try {
        project::saveProject(c.project, path);
        project::loadProject(opened, path);
    } catch (const std::exception& error) {
        failed = std::string("a candidate does not save and open: ") + error.what();
    }
    ::unlink(path.c_str());
    if (!failed.empty()) {
        return failed;
    }
    opened.setSearchMaxApp(c.project.searchMaxApp());
    opened.EditRatioV_H = c.project.EditRatioV_H;
    calc::CalcState state;
    report::MemoryReport report;
    const results::Calculation again = results::calculateCommand(opened, state, report, separator);
    if (results::resultsJson({again.run}) != results::resultsJson({c.run})) {
        return "candidate " + std::to_string(c.column) + " calculates otherwise once saved";
    }
    return {};
}

// A stream's volume as the calculation rounds it, against its vessel's upper
// limit at the calculation's five decimals; a vessel the stream does not use
// holds it, and without a tank series there is no tank to bound it.
bool holds(long double volume, long double vesselVolume, long double upper) {
    return volume == 0 || vesselVolume <= 0 ||
           !calc::greaterAtFiveDecimals(calc::getRealFactorForCapacity(volume, vesselVolume),
                                        upper);
}

long double volumeOf(long double expFact, long double batch, long double density) {
    return calc::getVolume(static_cast<double>(expFact), static_cast<double>(batch),
                           static_cast<double>(density));
}

// One batch's two streams and the three vessels they fill.
struct Filled {
    long double input = 0;  // the streams' volumes, m^3
    long double additive = 0;
    long double apparatus = 0;  // its volume and the two tanks', m^3
    long double inputTank = 0;
    long double additiveTank = 0;
};

bool holdsAll(const calc::CalcState& s, std::size_t i, const Filled& f) {
    return holds(f.input + f.additive, f.apparatus, s.machFillFactor[i].upper) &&
           holds(f.input, f.inputTank, s.capacityInputStrFillFactor[i].upper) &&
           holds(f.additive, f.additiveTank, s.capacityAddStrFillFactor[i].upper);
}

Filled streamsOf(const calc::CalcState& s, std::size_t i, long double batch) {
    Filled f;
    f.input = volumeOf(s.productExpFact[i].InpStr, batch, s.DensInpStr[i]);
    f.additive = volumeOf(s.productExpFact[i].AddStr, batch, s.DensAddStr[i]);
    return f;
}

// The study's promise on each batch it sets: its streams fill neither the
// apparatus nor the largest tanks past their upper limits, and its reaction
// mass stays below the apparatus's.
bool setBatchHolds(const calc::CalcState& s, std::size_t i, long double batch) {
    Filled f = streamsOf(s, i, batch);
    f.apparatus = s.pMachine.front().V;
    for (const calc::Capacity& tank : s.pCapacity) {
        f.inputTank = f.additiveTank = std::max(f.inputTank, tank.V);
    }
    const long double mass =
        calc::getReallFillFactor(s.products[i].StepMapIndex, batch, f.apparatus);
    return holdsAll(s, i, f) && calc::greaterAtFiveDecimals(s.machFillFactor[i].upper, mass);
}

// The calculation's promise on each batch it keeps as the study set it: it
// fits the common tanks chosen. A batch it corrects is set from a volume
// rounded to five decimals and may end a hair past the limit it was set to.
bool keptBatchHolds(const calc::CalcState& s, std::size_t i, const results::ProductCycle& p,
                    const results::Equipment& e) {
    Filled f = streamsOf(s, i, p.batchSize);
    f.apparatus = e.apparatus.V;
    f.inputTank = e.inputTank.V;
    f.additiveTank = e.additiveTank.V;
    return holdsAll(s, i, f);
}

// With the rule "largest" the study sets every batch it can bound; no batch
// it sets, nor any the calculation keeps, fills a vessel past its upper limit.
std::string fillFault(const results::Candidate& c, char separator) {
    calc::CalcState s;
    try {
        s = calc::collectedInputs(c.project, separator);
    } catch (const std::exception&) {
        return c.run.results ? "a solved candidate's inputs do not read" : std::string();
    }
    const std::string candidate = "candidate " + std::to_string(c.column) + ": product ";
    for (std::size_t i = 0; i < c.limitedBy.size() && i < c.enteredBatchSizes.size(); ++i) {
        const std::optional<long double>& set = c.enteredBatchSizes[i];
        if (c.limitedBy[i] && set && !setBatchHolds(s, i, *set)) {
            return candidate + std::to_string(i + 1) + " is set a batch past a vessel's limit";
        }
    }
    if (!c.run.results) {
        return {};
    }
    for (const results::ProductCycle& p : c.run.results->products) {
        const auto i = static_cast<std::size_t>(p.number - 1);
        const bool kept =
            i < c.enteredBatchSizes.size() && c.enteredBatchSizes[i] &&
            calc::atFiveDecimals(p.batchSize) == calc::atFiveDecimals(*c.enteredBatchSizes[i]);
        if (kept && !keptBatchHolds(s, i, p, c.run.results->equipment)) {
            return candidate + std::to_string(p.number) + " fills a common vessel past its limit";
        }
    }
    return {};
}

std::string studyFault(const results::DesignStudy& study, const form::Form& form, char separator) {
    if (study.candidates.size() != static_cast<std::size_t>(form.SpinEdit1())) {
        return "the study has not one candidate per apparatus";
    }
    for (const results::Candidate& c : study.candidates) {
        if (std::string fault = runFault(c.run, c.project); !fault.empty()) {
            return "candidate " + std::to_string(c.column) + ": " + fault;
        }
        if (c.cost && !finite(*c.cost)) {
            return "candidate " + std::to_string(c.column) + " has a cost that is no number";
        }
        if (study.settings.rule == form::BatchRule::Largest) {
            if (std::string fault = fillFault(c, separator); !fault.empty()) {
                return fault;
            }
        }
    }
    if (std::string fault = recommendationFault(study); !fault.empty()) {
        return fault;
    }
    if (!isValidJson(results::studyJson(study))) {
        return "study-json is no valid JSON";
    }
    if (mentionsNonNumber(results::studyText(study, separator))) {
        return "the study's text shows a number that is none";
    }
    for (const results::Candidate& c : study.candidates) {
        if (std::string fault = reopenedFault(c, separator); !fault.empty()) {
            return fault;
        }
    }
    return {};
}

}  // namespace

PlanStudyVerdict checkPlanAndStudy(const form::Form& form, char separator) {
    PlanStudyVerdict verdict = commandVerdict(form, separator);
    if (!verdict.fault.empty()) {
        verdict.fault = "Calculate: " + verdict.fault;
        return verdict;
    }
    const results::StudySettings settings = form::studySettingsOf(form.study, separator);
    const results::DesignStudy study = results::designStudy(form, settings, separator);
    verdict.recommended = study.recommended() != nullptr;
    for (const results::Candidate& c : study.candidates) {
        verdict.plans.push_back(reached(c.run));
    }
    if (std::string fault = studyFault(study, form, separator); !fault.empty()) {
        verdict.fault = "the study: " + fault;
    }
    return verdict;
}

}  // namespace fuzz

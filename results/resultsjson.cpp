/*
 * Turns finished variant runs into one JSON document by building strings. Each helper returns a
 * complete JSON value, and its caller puts that text unchanged into a larger object or array, so
 * free text from a run has to pass through text(), while "null", quoted literals and
 * std::to_string output go in as they are. Control runs from resultsJson to variantJson, which
 * gathers equipment, products and plan, and ends in withRefusal, which may append one more key.
 * The helpers share no state.
 */
#include "results/resultsjson.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "form/plan.h"
#include "report/writers.h"
#include "results/jsonbuild.h"

namespace results {

using json::array;
using json::boolean;
using json::number;
using json::object;
using json::text;

namespace {

std::string tankJson(const calc::Capacity& tank) {
    return object({{"D", number(tank.D)}, {"H", number(tank.H)}, {"V", number(tank.V)}});
}

std::string equipmentJson(const Equipment& e) {
    return object(
        {{"apparatus", object({{"V", number(e.apparatus.V)}, {"m", number(e.apparatus.m)}})},
         {"inputTank", tankJson(e.inputTank)},
         {"additiveTank", tankJson(e.additiveTank)}});
}

std::string stageSecondsJson(const ProductCycle& cycle) {
    return object({{"inputLoading", number(cycle.secondsOf(Stage::InputLoading))},
                   {"additiveLoading", number(cycle.secondsOf(Stage::AdditiveLoading))},
                   {"heating", number(cycle.secondsOf(Stage::Heating))},
                   {"reaction", number(cycle.secondsOf(Stage::Reaction))},
                   {"cooling", number(cycle.secondsOf(Stage::Cooling))},
                   {"unloading", number(cycle.secondsOf(Stage::Unloading))}});
}

// Serves heating and cooling alike: only the key of the yearly tonnes differs, so the caller names
// it. An absent utility becomes null as a whole, not an object of zeros.
std::string utilityJson(const std::optional<YearUtility>& u, const char* tonnesKey) {
    if (!u) {
        return "null";
    }
    return object({{"heatPerBatchMJ", number(u->duty.heatPerBatchMJ)},
                   {"meanKW", number(u->duty.meanKW)},
                   {"peakKW", number(u->duty.peakKW)},
                   {"perYearGJ", number(u->perYearGJ)},
                   {tonnesKey, number(u->tonnesPerYear)}});
}

// A null pointer covers two cases that read the same in the document: the variant has no computed
// plan, or the plan's lookup gave nothing for this product.
std::string productPlanJson(const ProductPlan* p) {
    if (p == nullptr) {
        return "null";
    }
    return object(
        {{"annualOutput", number(p->annualOutput)},
         {"batches", number(p->batches)},
         {"auxiliaryHours", number(p->auxiliaryHours)},
         {"changeoverHours", number(p->changeoverHours)},
         {"campaigns", number(p->campaigns)},
         {"hours", number(p->hours)},
         {"share", number(p->share)},
         {"utilities", object({{"heating", utilityJson(p->heating, "steamTonnesPerYear")},
                               {"cooling", utilityJson(p->cooling, "waterTonnesPerYear")}})}});
}

// The tonnes keys are the same as those passed to utilityJson, so a reader can match the plan's
// totals with the products' parts by name.
std::string totalsJson(const UtilityTotals& u) {
    return object({{"heatingGJ", number(u.heatingGJ)},
                   {"steamTonnesPerYear", number(u.steamTonnes)},
                   {"coolingGJ", number(u.coolingGJ)},
                   {"waterTonnesPerYear", number(u.waterTonnes)}});
}

std::string productJson(const ProductCycle& cycle, const PlanResults* plan) {
    return object({{"number", std::to_string(cycle.number)},
                   {"batchSize", number(cycle.batchSize)},
                   {"cycleHours", number(cycle.cycleHours)},
                   {"stageSeconds", stageSecondsJson(cycle)},
                   {"plan", productPlanJson(plan ? plan->product(cycle.number) : nullptr)}});
}

std::string planJson(const PlanResults* plan) {
    if (plan == nullptr) {
        return "null";
    }
    // The number of parallel apparatus is optional even inside a computed plan, so it can be null
    // while the other figures are present.
    return object(
        {{"fund", number(plan->fund)},
         {"hours", number(plan->hours)},
         {"load", number(plan->load)},
         {"reserve", number(plan->reserve)},
         {"fits", boolean(plan->fits)},
         {"parallelApparatus", plan->parallelApparatus ? number(*plan->parallelApparatus) : "null"},
         {"utilities", totalsJson(plan->utilities)}});
}

std::string fieldName(form::PlanField field) {
    return std::string(form::planInput(field).jsonName);
}

// The product from 1; null for the inputs of the whole plan.
std::string refusedInputJson(const std::optional<PlanInput>& input) {
    if (!input) {
        return "null";
    }
    // Products are counted from 0 here and from 1 in the document: 0 is written as 1 and 2 as 3,
    // while a negative index is written as null.
    return object({{"field", text(fieldName(input->field))},
                   {"product", input->product < 0 ? "null" : std::to_string(input->product + 1)}});
}

// "planRefusal" is added to a variant whose plan was refused only, so that
// every other variant reads as it always did.
std::string withRefusal(std::string variant, const PlanRefusal* refusal) {
    if (refusal == nullptr) {
        return variant;
    }
    // Reopens the finished object to add a last key. This relies on the closing brace being the
    // very last character: a line end or a space after it would be removed instead and leave
    // broken JSON. The brace is put back at the end of the expression below.
    variant.pop_back();  // the object's closing brace
    return variant + ", \"planRefusal\": " +
           object({{"text", text(refusal->text)}, {"input", refusedInputJson(refusal->input)}}) +
           "}";
}

std::string variantJson(const VariantRun& run) {
    // Stays empty for a run without results, so "products" is then an empty array and not null.
    std::vector<std::string> products;
    if (run.results) {
        for (const ProductCycle& cycle : run.results->products) {
            products.push_back(productJson(cycle, run.computedPlan()));
        }
    }
    // Kept whole, as one closed object, because withRefusal cuts off its last brace. An empty run
    // text is written as null, not as an empty string.
    const std::string variant = object({{"variant", run.searchMaxApp ? "\"max\"" : "\"min\""},
                                        {"solved", boolean(run.results.has_value())},
                                        {"ending", text(endingName(run.ending))},
                                        {"text", run.text.empty() ? "null" : text(run.text)},
                                        {"iteration", std::to_string(run.iteration)},
                                        {"equipment", equipmentJson(run.equipment)},
                                        {"products", array(products)},
                                        {"plan", planJson(run.computedPlan())}});
    return withRefusal(variant, run.planRefusal());
}

}  // namespace

std::string resultsJson(const std::vector<VariantRun>& variants) {
    std::vector<std::string> items;
    for (const VariantRun& run : variants) {
        items.push_back(variantJson(run));
    }
    // The outermost object is written by hand and closed with a line end; an empty list of
    // variants still gives a valid document with an empty array.
    return "{\"variants\": " + array(items) + "}\n";
}

}  // namespace results

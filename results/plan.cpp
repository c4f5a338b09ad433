/*
 * Computes a year's production plan from the typed outputs and the cycle results, then words it as
 * lines, tables and a report section. planResults builds one ProductPlan per product with an
 * output, sums them, and only then derives the load, the parallel count and the reserve from the
 * sums. outputHeadroom repeats that whole computation with raised outputs, and planOutcome turns
 * its refusal into a value. The text functions only read a finished PlanResults. The
 * floating-point fault flags are shared state: planResults clears them at its start, and
 * computable checks them once the plan is filled in.
 */
#include "results/plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numbers/floatfaults.h"

#include "numbers/numbers.h"
#include "results/summarytext.h"

namespace results {

using numbers::numberToText;

namespace {

constexpr long double kFiveDecimals = 100000.0L;
constexpr long double kWaterHeatCapacity = 4.19L;  // kJ/(kg K)

// Returns a count of hundred-thousandths, not the rounded value itself: 0.123456 gives 12346.
// Compare its result only with another such count or with 0.
long double atFiveDecimals(long double x) {
    return std::nearbyint(x * kFiveDecimals);
}

// Rounding both sides lets a total that misses the amount by mere rounding still count: 3 units of
// 333.333333 make 999.999999, which equals 1000 at five decimals.
bool holds(long double units, long double unit, long double amount) {
    return atFiveDecimals(units * unit) >= atFiveDecimals(amount);
}

// A shortfall below this many decimals is written in scientific notation.
constexpr int kMostShortfallDecimals = 5;

// A number past which a whole count no longer steps by one.
constexpr long double kCountingLimit = 1e18L;

bool finite(long double x) {
    return std::isfinite(x);
}

// perTonne is in kJ/kg, which is the same number in MJ per tonne, so MJ divided by it gives tonnes
// directly. For 100 batches of 420 MJ at 2100 kJ/kg this makes 42 GJ and 20 t.
YearUtility yearUtility(const HeatDuty& duty, long double batches, long double perTonne) {
    YearUtility utility;
    utility.duty = duty;
    utility.perYearGJ = batches * duty.heatPerBatchMJ / 1000;
    utility.tonnesPerYear = batches * duty.heatPerBatchMJ / perTonne;
    return utility;
}

// The output at `index` must hold a value, since it is dereferenced without a test; planResults
// skips the products without one. The share is left at 0 for planResults to fill in.
ProductPlan productPlan(const form::PlanInputs& inputs, const ProductCycle& cycle,
                        std::size_t index) {
    ProductPlan p;
    p.number = cycle.number;
    p.annualOutput = *inputs.outputs[index];
    p.batchSize = cycle.batchSize;
    // Tonnes become kilograms to match the batch size: 10 t in batches of 300 kg take 34 batches,
    // as 33 would hold only 9900 kg.
    p.batches = wholeUnitsHolding(1000.0L * p.annualOutput, p.batchSize);
    p.cycleHours = cycle.cycleHours;
    p.auxiliaryHours = inputs.auxiliaryOf(index);
    p.changeoverHours = inputs.changeoverOf(index);
    // A product not made in the year is not changed over to.
    p.campaigns = p.batches > 0 ? inputs.campaignsOf(index) : 0;
    // changeoverYearHours multiplies by campaigns, so campaigns must be set before this sum.
    p.hours = p.batches * (p.cycleHours + p.auxiliaryHours) + p.changeoverYearHours();
    if (cycle.heatingDuty) {
        p.heating = yearUtility(*cycle.heatingDuty, p.batches, inputs.steamHeat);
    }
    if (cycle.coolingDuty) {
        // The heat capacity times the rise is the heat one kilogram of water takes up, 41.9 kJ at
        // 10 K; it plays the part that the heat of condensation plays for steam.
        p.cooling =
            yearUtility(*cycle.coolingDuty, p.batches, kWaterHeatCapacity * inputs.waterRise);
    }
    return p;
}

void addUtilities(UtilityTotals& totals, const ProductPlan& p) {
    if (p.heating) {
        totals.heatingGJ += p.heating->perYearGJ;
        totals.steamTonnes += p.heating->tonnesPerYear;
    }
    if (p.cooling) {
        totals.coolingGJ += p.cooling->perYearGJ;
        totals.waterTonnes += p.cooling->tonnesPerYear;
    }
}

// Finite and within the double that results-json and the charts show it as.
bool showable(long double x) {
    // The second test matters where long double reaches further than double: 1e400 can be finite
    // in the one and not in the other.
    return std::isfinite(x) && std::fabs(x) <= std::numeric_limits<double>::max();
}

bool allFinite(const YearUtility& u) {
    return showable(u.duty.heatPerBatchMJ) && showable(u.duty.meanKW) && showable(u.duty.peakKW) &&
           showable(u.perYearGJ) && showable(u.tonnesPerYear);
}

bool allFinite(const ProductPlan& p) {
    return showable(p.batches) && showable(p.hours) && showable(p.share) &&
           (!p.heating || allFinite(*p.heating)) && (!p.cooling || allFinite(*p.cooling));
}

// Every number of the plan is one the texts, the chart and results-json can
// show; the floating-point flags catch an overflow on the way.
bool computable(const PlanResults& plan) {
    // check answers by throwing; turning that into false leaves planResults a single way to refuse
    // a plan.
    try {
        numbers::FloatFaults::check();
    } catch (const numbers::PlatformError&) {
        return false;
    }
    const UtilityTotals& u = plan.utilities;
    // A missing parallel count is a valid answer, not a number out of range, so 1 stands in for it
    // in both tests.
    return showable(plan.hours) && showable(plan.load) && showable(plan.reserve) &&
           showable(plan.parallelApparatus.value_or(1)) &&
           plan.parallelApparatus.value_or(1) < kCountingLimit && showable(u.heatingGJ) &&
           showable(u.steamTonnes) && showable(u.coolingGJ) && showable(u.waterTonnes) &&
           std::all_of(plan.products.begin(), plan.products.end(), [](const ProductPlan& p) {
               return allFinite(p) && p.batches < kCountingLimit;
           });
}

// Whether every tonne of steam (or of cooling water) can be shown.
bool tonnesShowable(const PlanResults& plan, bool steam) {
    // The spelled-out return type keeps this a reference into the plan; a deduced one would copy
    // the optional on each call.
    const auto utility = [steam](const ProductPlan& p) -> const std::optional<YearUtility>& {
        return steam ? p.heating : p.cooling;
    };
    return showable(steam ? plan.utilities.steamTonnes : plan.utilities.waterTonnes) &&
           std::all_of(plan.products.begin(), plan.products.end(), [&](const ProductPlan& p) {
               return !utility(p) || showable(utility(p)->tonnesPerYear);
           });
}

// The one input a plan beyond the range is refused for: the heat of steam
// or the rise of the cooling water, when their tonnes alone leave it.
std::optional<form::PlanField> fieldAtFault(const PlanResults& plan) {
    const bool steam = !tonnesShowable(plan, true);
    const bool water = !tonnesShowable(plan, false);
    // Both true means two inputs are involved, both false that the cause lies elsewhere; either
    // way no single input can be named.
    if (steam == water) {
        return std::nullopt;
    }
    // A copy with all tonnes set to zero shows whether the other numbers are in range. If they are
    // not, changing the steam heat or the water rise would not be enough, so neither is blamed.
    PlanResults rest = plan;
    rest.utilities.steamTonnes = rest.utilities.waterTonnes = 0;
    for (ProductPlan& p : rest.products) {
        for (std::optional<YearUtility>* u : {&p.heating, &p.cooling}) {
            if (*u) {
                (*u)->tonnesPerYear = 0;
            }
        }
    }
    if (!computable(rest)) {
        return std::nullopt;
    }
    return steam ? form::PlanField::SteamHeat : form::PlanField::WaterRise;
}

// One apparatus fits when the hours stay within the limit; else the fewest
// N with the batches' hours / N + the changeovers within it, none when the
// changeovers leave nothing of the limit.
std::optional<long double> parallelCount(const PlanResults& plan) {
    const long double limit = plan.limitHours();
    // Compared at five decimals, like the reserve in planResults, so that whether the plan fits
    // and the sign of its reserve agree.
    if (atFiveDecimals(plan.hours) <= atFiveDecimals(limit)) {
        return 1;
    }
    const long double left = limit - plan.changeoverHours;
    // A remainder that rounds to zero counts as none, which also keeps a zero unit out of the
    // division in wholeUnitsHolding.
    if (atFiveDecimals(left) <= 0) {
        return std::nullopt;
    }
    // The search starts at 2 because one apparatus has just been ruled out. With 10000 h in all,
    // 1000 h of them changeovers, and a limit of 5000 h, 9000 h of batches go into 4000 h each, so
    // 3 apparatus are needed.
    return wholeUnitsHolding(plan.hours - plan.changeoverHours, left, 2);
}

// "резерв 3620,5 ч/год", or "резерв до предела загрузки 90 %: 3620,5 ч/год"
// with a limit; `unit` "ч/год" or "ч".
std::string reserveText(const PlanResults& plan, const std::string& unit, char sep) {
    // The wording tells a reserve from a shortfall, so the number goes in without its sign.
    const long double amount = std::fabs(plan.reserve);
    const std::string hours =
        (plan.fits ? hoursText(amount, sep) : shortfallText(amount, sep)) + " " + unit;
    if (!plan.hasLoadLimit()) {
        return (plan.fits ? "резерв " : "не хватает ") + hours;
    }
    const std::string limit = numberToText(plan.maxLoad, sep) + " %";
    return plan.fits ? "резерв до предела загрузки " + limit + ": " + hours
                     : "до предела загрузки " + limit + " не хватает " + hours;
}

std::string dash() {
    return "—";
}

// `field` is a plain function pointer, so it takes only lambdas that capture nothing, as those in
// utilityRow do.
std::string dutyCell(const std::optional<YearUtility>& u, long double (*field)(const YearUtility&),
                     char sep) {
    return u ? oneDecimal(field(*u), sep) : dash();
}

std::vector<std::string> utilityRow(const ProductPlan& p, bool heating, char sep) {
    const std::optional<YearUtility>& u = heating ? p.heating : p.cooling;
    const Stage stage = heating ? Stage::Heating : Stage::Cooling;
    std::vector<std::string> row = {
        std::to_string(p.number),
        std::string(stageName(stage, !u)),
        dutyCell(
            u, [](const YearUtility& y) { return y.duty.heatPerBatchMJ; }, sep),
        dutyCell(
            u, [](const YearUtility& y) { return y.duty.meanKW; }, sep),
        dutyCell(
            u, [](const YearUtility& y) { return y.duty.peakKW; }, sep),
        dutyCell(
            u, [](const YearUtility& y) { return y.perYearGJ; }, sep),
        "",
        ""};
    // Positions 6 and 7 are the steam and water columns in the header of utilitiesTable and must
    // move with it. The column that does not apply stays empty, while a missing duty shows a dash
    // in the one that does.
    row[heating ? 6 : 7] = dutyCell(
        u, [](const YearUtility& y) { return y.tonnesPerYear; }, sep);
    return row;
}

bool anyAuxiliary(const PlanResults& plan) {
    return std::any_of(plan.products.begin(), plan.products.end(),
                       [](const ProductPlan& p) { return p.auxiliaryHours > 0; });
}

// Goes by the yearly hours, so a changeover typed for a product without campaigns does not bring
// the column in; anyAuxiliary goes by the hours per batch, even when there are no batches.
bool anyChangeover(const PlanResults& plan) {
    return std::any_of(plan.products.begin(), plan.products.end(),
                       [](const ProductPlan& p) { return p.changeoverYearHours() > 0; });
}

}  // namespace

long double wholeUnitsHolding(long double amount, long double unit, long double lowest) {
    // The fewest units whose amount rounds to at least the amount sought;
    // the plain quotient may miss by the rounding of its operands.
    const long double sought = atFiveDecimals(amount);
    // An amount up to half a step short still rounds to the one sought, hence the 0.5. For 1000 in
    // units of 333.333333 the plain quotient is just above 3 and would give 4; with the half taken
    // off it is about 2.99999999 and gives 3. An amount of 0 ends at `lowest`.
    long double units = std::max(lowest, std::ceil((sought - 0.5L) / (unit * kFiveDecimals)));
    // Infinity, as a positive amount gives with a unit of 0, and counts too large to step by one
    // go back as they are; in a plan, computable then refuses them.
    if (!finite(units) || units >= kCountingLimit) {
        return units;
    }
    // The estimate is checked against holds itself: first down while one unit fewer is still
    // enough, then up until the amount is held. The limit of two steps bounds both loops.
    for (int step = 0; step < 2 && units > lowest && holds(units - 1, unit, amount); ++step) {
        units -= 1;
    }
    for (int step = 0; step < 2 && !holds(units, unit, amount); ++step) {
        units += 1;
    }
    return units;
}

std::string oneDecimal(long double value, char sep) {
    // Working on a whole number of tenths carries correctly into the whole part: 11.96 becomes 120
    // tenths, then 12 and 0.
    const long double tenths = std::nearbyint(value * 10);
    // Infinity, NaN and values from 1e16 tenths on go to numberToText as they are, without a
    // forced decimal.
    if (!finite(tenths) || std::fabs(tenths) >= 1e16L) {
        return numberToText(value, sep);
    }
    const long double whole = std::trunc(tenths / 10);
    const long double digit = std::fabs(tenths - whole * 10);
    // Between -1 and 0 the whole part equals zero, so the minus is written here; for -12.3 the
    // whole part is -12 and carries it.
    const std::string sign = tenths < 0 && whole == 0 ? "-" : "";
    return sign + numberToText(whole, sep) + sep + std::to_string(static_cast<int>(digit));
}

std::string hoursText(long double hours, char sep) {
    return oneDecimal(hours, sep);
}

std::string shortfallText(long double hours, char sep) {
    const std::string text = hoursText(hours, sep);
    // Only hours that are not zero but whose usual text shows nothing but zeros go on to the loop.
    if (hours == 0 || !finite(hours) || text.find_first_of("123456789") != std::string::npos) {
        return text;
    }
    // Below 0,05: as many decimals as reach the first digit that is not 0.
    for (int decimals = 2; decimals <= kMostShortfallDecimals; ++decimals) {
        // For 0.004 h two decimals give 0.4, which rounds to 0, and three give 4, written as
        // 0,004.
        const long double units = std::nearbyint(hours * std::pow(10.0L, decimals));
        if (units != 0) {
            std::string digits = std::to_string(static_cast<long long>(units));
            // Hours here are below 0.05, so the digits never outnumber the decimals and the count
            // of zeros cannot go below 0. This needs hours that are not negative, which
            // reserveText ensures by passing the absolute value.
            digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
            return std::string("0") + sep + digits;
        }
    }
    return numberToText(hours, sep);
}

std::string percentText(long double fraction, char sep) {
    return oneDecimal(fraction * 100, sep) + " %";
}

// The pointer leads into `products` and is valid only while that vector lives and is not changed;
// the same goes for product().
const ProductPlan* PlanResults::busiest() const {
    const ProductPlan* most = nullptr;
    for (const ProductPlan& p : products) {
        if (p.hours > 0 && (most == nullptr || p.hours > most->hours)) {
            most = &p;
        }
    }
    return most;
}

const ProductPlan* PlanResults::product(int number) const {
    for (const ProductPlan& p : products) {
        if (p.number == number) {
            return &p;
        }
    }
    return nullptr;
}

long double PlanResults::limitHours() const {
    // The default is the whole fund exactly: 100 / 100 is 1.
    return fund * (maxLoad / 100);
}

bool PlanResults::hasUtilities() const {
    return std::any_of(products.begin(), products.end(),
                       [](const ProductPlan& p) { return p.heating || p.cooling; });
}

// `units` must not be 0. More units shrink only the batch time, so the result never falls below
// changeoverHours.
long double PlanResults::hoursPerApparatus(long double units) const {
    return (hours - changeoverHours) / units + changeoverHours;
}

long double PlanResults::reserveWith(long double units) const {
    const long double used = hoursPerApparatus(units);
    const long double limit = limitHours();
    // The same rule as for the reserve in planResults; the two must change together, or one
    // apparatus would show two different reserves.
    return atFiveDecimals(used) == atFiveDecimals(limit) ? 0 : limit - used;
}

long double PlanResults::largestHeatingPeakKW() const {
    long double peak = 0;
    for (const ProductPlan& p : products) {
        peak = p.heating ? std::max(peak, p.heating->duty.peakKW) : peak;
    }
    return peak;
}

long double PlanResults::largestCoolingPeakKW() const {
    long double peak = 0;
    for (const ProductPlan& p : products) {
        peak = p.cooling ? std::max(peak, p.cooling->duty.peakKW) : peak;
    }
    return peak;
}

PlanResults planResults(const form::PlanInputs& inputs, const CycleResults& results) {
    // Flags left over from earlier arithmetic would otherwise count against this plan in
    // computable.
    numbers::FloatFaults::clear();
    PlanResults plan;
    plan.fund = inputs.fund;
    plan.maxLoad = inputs.maxLoad;
    plan.steamHeat = inputs.steamHeat;
    plan.waterRise = inputs.waterRise;
    for (const ProductCycle& cycle : results.products) {
        // Products are numbered from 1. A number of 0 would turn into a huge index here and be
        // skipped by the bounds test that follows.
        const auto index = static_cast<std::size_t>(cycle.number - 1);
        // Only a product with no output typed is left out; one typed as 0 stays in the plan with
        // no batches.
        if (index >= inputs.outputs.size() || !inputs.outputs[index]) {
            continue;
        }
        ProductPlan p = productPlan(inputs, cycle, index);
        // A fund of 0 makes this infinite or NaN, which computable refuses through the share.
        p.share = p.hours / plan.fund;
        plan.hours += p.hours;
        plan.changeoverHours += p.changeoverYearHours();
        addUtilities(plan.utilities, p);
        plan.products.push_back(p);
    }
    plan.load = plan.hours / plan.fund;
    // parallelCount reads the total hours, the changeover hours and the limit, so it must come
    // after the loop has summed every product.
    plan.parallelApparatus = parallelCount(plan);
    // An empty count compares unequal to 1, so a plan that no number of apparatus can make does
    // not fit.
    plan.fits = plan.parallelApparatus == 1;
    // Hours that equal the limit at five decimals leave nothing over, not a
    // rounding error of either sign.
    const long double limit = plan.limitHours();
    plan.reserve = atFiveDecimals(plan.hours) == atFiveDecimals(limit) ? 0 : limit - plan.hours;
    if (!computable(plan)) {
        const auto field = fieldAtFault(plan);
        // The -1 marks an input of the whole plan, which the steam heat and the water rise both
        // are. Without a field the general text is used.
        throw PlanRefused(field ? form::planFieldRangeMessage(*field, -1) : kPlanTooLarge, field);
    }
    return plan;
}

namespace {

// Whether `units` apparatus make the plan with every output raised by
// `permille` thousandths; a refused plan makes nothing.
bool madeWith(const form::PlanInputs& inputs, const CycleResults& results, long double units,
              long double permille) {
    // Each trial starts again from the typed outputs, so the raises do not build up. A `permille`
    // of 234 makes 1234 t of 1000 t, and 0 tests the plan as typed.
    form::PlanInputs raised = inputs;
    for (std::optional<long double>& output : raised.outputs) {
        if (output) {
            *output = *output * (1000 + permille) / 1000;
        }
    }
    try {
        const PlanResults plan = planResults(raised, results);
        // With no count the changeovers alone pass the limit, so the trial fails whatever `units`
        // is.
        return plan.parallelApparatus && *plan.parallelApparatus <= units;
    } catch (const PlanRefused&) {
        return false;
    }
}

// Past a millionfold output the headroom is no figure worth showing.
constexpr long double kMostPermille = 1e9L;

}  // namespace

std::optional<long double> outputHeadroom(const form::PlanInputs& inputs,
                                          const CycleResults& results, long double units) {
    // madeWith gives false both for a refused plan and for one that needs more apparatus, so the
    // plan is computed once more to tell nothing from 1.
    if (!madeWith(inputs, results, units, 0)) {
        try {
            planResults(inputs, results);
        } catch (const PlanRefused&) {
            return std::nullopt;
        }
        return 1;
    }
    // The batches and hours only grow with the outputs: double the step
    // until it fails, then halve the gap.
    long double made = 0;
    long double failed = 1;
    // If 234 is the most that works, the steps 1, 2, 4 and so on succeed up to 128 and 256 fails;
    // halving the gap then ends at 234 and 235, and the result is 1.234.
    while (madeWith(inputs, results, units, failed)) {
        made = failed;
        failed *= 2;
        // Tested after the doubling and before the next trial, so no step above the bound is ever
        // computed.
        if (failed > kMostPermille) {
            return std::nullopt;
        }
    }
    while (failed - made > 1) {
        // `made` stays a step that works and `failed` one that does not. Both are whole and more
        // than 1 apart, so the middle lies strictly between them and the loop ends.
        const long double middle = std::floor((made + failed) / 2);
        (madeWith(inputs, results, units, middle) ? made : failed) = middle;
    }
    return (1000 + made) / 1000;
}

// Missing inputs are tested first, so with neither inputs nor results the plan counts as not set.
// PlanInterrupted is not produced here, and exceptions other than PlanRefused pass through to the
// caller.
PlanOutcome planOutcome(const std::optional<form::PlanInputs>& inputs,
                        const std::optional<CycleResults>& results) {
    if (!inputs) {
        return PlanNotSet{};
    }
    if (!results) {
        return PlanUnsolved{};
    }
    try {
        return planResults(*inputs, *results);
    } catch (const PlanRefused& refused) {
        if (refused.field()) {
            return PlanRefusal{refused.what(), PlanInput{-1, *refused.field()}};
        }
        return PlanRefusal{refused.what(), std::nullopt};
    }
}

std::string fundLine(const PlanResults& plan, char sep) {
    return "Эффективный фонд рабочего времени: " + numberToText(plan.fund, sep) + " ч/год";
}

// The columns of the auxiliary and changeover hours appear only in a plan
// that has them, so a plan without them reads as it always did.
TextTable planTable(const PlanResults& plan, char sep) {
    // Both choices are made once for the whole table, so the header and the product rows get the
    // same columns.
    const bool auxiliary = anyAuxiliary(plan);
    const bool changeover = anyChangeover(plan);
    TextTable table;
    table.header = {"Продукт", "Годовой выпуск, т/год", "Размер партии, кг", "Партий в год",
                    "Длительность цикла, ч"};
    if (auxiliary) {
        table.header.push_back("Вспом. время, ч/год");
    }
    if (changeover) {
        table.header.push_back("Перенал., ч/год");
    }
    table.header.insert(table.header.end(), {"Часов в год", "Доля фонда"});
    for (const ProductPlan& p : plan.products) {
        std::vector<std::string> row = {std::to_string(p.number), numberToText(p.annualOutput, sep),
                                        numberToText(p.batchSize, sep),
                                        numberToText(p.batches, sep),
                                        numberToText(p.cycleHours, sep)};
        if (auxiliary) {
            row.push_back(hoursText(p.auxiliaryYearHours(), sep));
        }
        if (changeover) {
            row.push_back(hoursText(p.changeoverYearHours(), sep));
        }
        row.insert(row.end(), {hoursText(p.hours, sep), percentText(p.share, sep)});
        table.rows.push_back(row);
    }
    // Sized from the header less the two closing cells, so the total row lines up with or without
    // the optional columns: 7 columns give 5 cells here and 2 appended.
    std::vector<std::string> total(table.header.size() - 2, "");
    total[0] = "Итого";
    total.insert(total.end(), {hoursText(plan.hours, sep), percentText(plan.load, sep)});
    table.rows.push_back(total);
    return table;
}

TextTable utilitiesTable(const PlanResults& plan, char sep) {
    TextTable table;
    table.header = {"Продукт",
                    "Операция",
                    "Теплота на партию, МДж",
                    "Средняя мощность, кВт",
                    "Пиковая мощность, кВт",
                    "Теплота в год, ГДж/год",
                    "Пар, т/год",
                    "Вода, т/год"};
    // Each product gets both rows, even without a carrier, when utilityRow fills them with dashes.
    for (const ProductPlan& p : plan.products) {
        table.rows.push_back(utilityRow(p, true, sep));
        table.rows.push_back(utilityRow(p, false, sep));
    }
    const UtilityTotals& u = plan.utilities;
    // The heat per batch and the two powers stay blank, as they are not yearly amounts that add up
    // over the products.
    table.rows.push_back({"Итого", std::string(stageName(Stage::Heating)), "", "", "",
                          oneDecimal(u.heatingGJ, sep), oneDecimal(u.steamTonnes, sep), ""});
    table.rows.push_back({"Итого", std::string(stageName(Stage::Cooling)), "", "", "",
                          oneDecimal(u.coolingGJ, sep), "", oneDecimal(u.waterTonnes, sep)});
    return table;
}

std::string utilitiesBasisLine(const PlanResults& plan, char sep) {
    return "Теплота конденсации пара " + numberToText(plan.steamHeat, sep) +
           " кДж/кг, нагрев охлаждающей воды " + numberToText(plan.waterRise, sep) + " K";
}

std::string loadText(const PlanResults& plan, char sep) {
    return percentText(plan.load, sep);
}

std::string verdictText(const PlanResults& plan, char sep) {
    const std::string load =
        "загрузка " + loadText(plan, sep) + ", " + reserveText(plan, "ч/год", sep);
    if (plan.fits) {
        return "План выполним: " + load;
    }
    // This case must come before the last return, which dereferences the count without a test.
    if (!plan.parallelApparatus) {
        return "План не выполним: " + load + "; переналадки одни занимают " +
               hoursText(plan.changeoverHours, sep) + " ч/год, больше предела загрузки аппарата " +
               hoursText(plan.limitHours(), sep) + " ч/год: параллельные аппараты не помогают";
    }
    return "План не выполним: " + load + "; нужно аппаратов, работающих параллельно: " +
           numberToText(*plan.parallelApparatus, sep);
}

// Covers the same three cases as verdictText: fits, does not fit with a count, and does not fit
// with any count. A new case belongs in both.
std::string shortVerdictText(const PlanResults& plan, char sep) {
    const std::string reserve = reserveText(plan, "ч", sep);
    if (plan.fits) {
        return "выполним, " + reserve;
    }
    return "не выполним, " + reserve + "; аппаратов: " +
           (plan.parallelApparatus ? numberToText(*plan.parallelApparatus, sep)
                                   : std::string("нет, переналадки превышают предел загрузки"));
}

std::string busiestText(const PlanResults& plan, char sep) {
    if (plan.products.empty()) {
        return "Ни один продукт не включен в план: годовой выпуск не задан";
    }
    const ProductPlan* most = plan.busiest();
    // Reached when products are in the plan but none takes more than 0 hours, as with outputs of 0
    // and no changeovers to count.
    if (most == nullptr) {
        return "Продукты плана не занимают времени: годовой выпуск нулевой";
    }
    return "Больше всего времени занимает продукт №" + std::to_string(most->number) + ": " +
           hoursText(most->hours, sep) + " ч/год (" + percentText(most->share, sep) + ")";
}

// Puts the same pieces in the same order as writePlanSection does for the report, so a line added
// to one usually belongs in the other.
std::string planText(const PlanResults& plan, char sep) {
    std::string text = std::string(kPlanTitle) + "\n" + fundLine(plan, sep) + "\n\n" +
                       alignedText(planTable(plan, sep)) + "\n" + verdictText(plan, sep) + "\n" +
                       busiestText(plan, sep) + "\n";
    if (plan.hasUtilities()) {
        text += std::string("\n") + kUtilitiesTitle + "\n" + utilitiesBasisLine(plan, sep) +
                "\n\n" + alignedText(utilitiesTable(plan, sep));
    }
    return text;
}

void writePlanSection(report::Report& report, const PlanResults& plan, char sep) {
    report.AddColoredLine("", report::clBlack);
    report.AddColoredLine(kPlanTitle, report::clBlack);
    report.AddColoredLine(fundLine(plan, sep), report::clBlack);
    const TextTable text = planTable(plan, sep);
    // The report's table has no separate header, so the header goes in as its first row; the
    // utilities below are passed the same way.
    report::Table table = {text.header};
    table.insert(table.end(), text.rows.begin(), text.rows.end());
    report.insertTableToFit(table);
    report.AddColoredLine(verdictText(plan, sep), plan.fits ? report::clBlack : report::clRed);
    report.AddColoredLine(busiestText(plan, sep), report::clBlack);
    // Leaves early without utilities, so anything meant for every plan must be written above this
    // point.
    if (!plan.hasUtilities()) {
        return;
    }
    report.AddColoredLine("", report::clBlack);
    report.AddColoredLine(kUtilitiesTitle, report::clBlack);
    report.AddColoredLine(utilitiesBasisLine(plan, sep), report::clBlack);
    const TextTable utilities = utilitiesTable(plan, sep);
    report::Table rows = {utilities.header};
    rows.insert(rows.end(), utilities.rows.begin(), utilities.rows.end());
    report.insertTableToFit(rows);
}

}  // namespace results

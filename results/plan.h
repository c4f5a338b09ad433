#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "form/plan.h"
#include "report/report.h"
#include "results/cycleresults.h"

namespace results {

struct TextTable;

// A heating or cooling over the year: the duty of one batch, the heat of
// all batches and the steam (heating) or cooling water (cooling) it takes.
struct YearUtility {
    HeatDuty duty;
    long double perYearGJ = 0;      // n Q
    long double tonnesPerYear = 0;  // steam: n Q / r; water: n Q / (4,19 dt_w)
};

// One product's share of the year's plan.
struct ProductPlan {
    int number = 0;                      // from 1
    long double annualOutput = 0;        // t per year
    long double batchSize = 0;           // kg, as the calculation found it
    long double batches = 0;             // whole batches per year
    long double cycleHours = 0;          // as reported, rounded to 5 decimals
    long double auxiliaryHours = 0;      // per batch, besides the cycle
    long double changeoverHours = 0;     // before each campaign
    long double campaigns = 0;           // per year; none without batches
    long double hours = 0;               // n (T + aux) + campaigns changeover
    long double share = 0;               // hours / fund
    std::optional<YearUtility> heating;  // by a heat carrier only
    std::optional<YearUtility> cooling;  // by a coolant only

    long double cycleYearHours() const { return batches * cycleHours; }
    long double auxiliaryYearHours() const { return batches * auxiliaryHours; }
    long double changeoverYearHours() const { return campaigns * changeoverHours; }
};

// The heat and utilities of all products of a plan together.
struct UtilityTotals {
    long double heatingGJ = 0;
    long double steamTonnes = 0;
    long double coolingGJ = 0;
    long double waterTonnes = 0;
};

// The year's plan on the results of a calculation that found a solution.
struct PlanResults {
    long double fund = 0;                         // h per year
    std::vector<ProductPlan> products;            // those with an output, in product order
    long double maxLoad = form::kDefaultMaxLoad;  // % of the fund one apparatus may take
    long double hours = 0;                        // all products together
    long double changeoverHours = 0;              // all products' changeovers together
    long double load = 0;                         // hours / fund
    long double reserve = 0;  // the load limit - hours; negative when it does not fit
    bool fits = true;
    // The fewest apparatus working in parallel, out of phase, for which one
    // apparatus's hours stay within the load limit; each has every changeover.
    // Nothing when the changeovers alone pass the limit.
    std::optional<long double> parallelApparatus = 1;
    long double steamHeat = form::kDefaultSteamHeat;  // kJ/kg
    long double waterRise = form::kDefaultWaterRise;  // K
    UtilityTotals utilities;

    // The hours one apparatus may work: maxLoad % of the fund.
    long double limitHours() const;
    // Whether a limit below the whole fund is typed.
    bool hasLoadLimit() const { return maxLoad < form::kDefaultMaxLoad; }
    // The product taking the most hours (the first of equal ones); nothing
    // when no product is in the plan or none takes any time.
    const ProductPlan* busiest() const;
    // The product's entry; null when it is left out.
    const ProductPlan* product(int number) const;
    // Whether any product of the plan is heated or cooled by a carrier.
    bool hasUtilities() const;
    // The hours of one of `units` apparatus working out of phase: the
    // batches' hours shared, every changeover its own.
    long double hoursPerApparatus(long double units) const;
    // The limit's hours less one apparatus's hours with `units` of them;
    // below zero a shortfall, zero where they are equal at five decimals.
    long double reserveWith(long double units) const;
    // The largest heating (cooling) peak of a product, kW; 0 with none.
    long double largestHeatingPeakKW() const;
    long double largestCoolingPeakKW() const;
};

// A plan whose numbers leave the range of the arithmetic (a fund or output
// too large or too small to compute with): its text says so to the user.
// When one input of the whole plan is the cause, it is named.
class PlanRefused : public std::runtime_error {
public:
    explicit PlanRefused(const std::string& text,
                         std::optional<form::PlanField> field = std::nullopt)
        : std::runtime_error(text), field_(field) {}
    const std::optional<form::PlanField>& field() const { return field_; }

private:
    std::optional<form::PlanField> field_;
};

inline constexpr char kPlanTooLarge[] =
    "План производства не рассчитан: числа плана выходят за пределы, доступные расчету";

// n whole batches per year, the fewest whose mass holds 1000 Q; t = n (T +
// aux) + k c per product; their sum against the load limit. N apparatus
// share the batches but each has every changeover: one works
// sum n (T + aux) / N + sum k c hours. Whether an amount
// holds another is decided at five decimals, each side times 100000 and
// rounded, as the calculation compares fill factors and volumes: batches,
// whether the plan fits and the apparatus working in parallel alike.
// Throws PlanRefused when the arithmetic overflows or meets no number.
PlanResults planResults(const form::PlanInputs& inputs, const CycleResults& results);

// The plan input that a plan was refused for: the product from 0 (-1 for
// the inputs of the whole plan) and which of its boxes.
struct PlanInput {
    int product = -1;
    form::PlanField field = form::PlanField::Fund;
    bool operator==(const PlanInput&) const = default;
};

// How a plan came to be computed or not; a calculation decides it once and
// every writer shows it from there.
struct PlanNotSet {};       // no fund typed
struct PlanUnsolved {};     // set, but the calculation found no solution
struct PlanInterrupted {};  // set, but a message or an error about another input stopped the run
// Set, but refused: its text, and the input at fault where one is (none
// where the plan's numbers leave the range of the arithmetic).
struct PlanRefusal {
    std::string text;
    std::optional<PlanInput> input;
};
using PlanOutcome =
    std::variant<PlanNotSet, PlanUnsolved, PlanInterrupted, PlanRefusal, PlanResults>;

// The plan on the inputs read for a calculation that ran to its end and the
// results it left: not set without inputs, unsolved without results, else
// computed, or refused when planResults throws PlanRefused.
PlanOutcome planOutcome(const std::optional<form::PlanInputs>& inputs,
                        const std::optional<CycleResults>& results);

// The largest common factor on every product's output, in steps of 0,1 %
// from 1, with which `units` apparatus still make the plan, computed as
// planResults computes the plan: 1,234 when the outputs may grow by 23,4 %.
// 1 when even the plan as typed needs more; nothing when the outputs may
// grow past any bound (no product takes time) or the plan is refused.
std::optional<long double> outputHeadroom(const form::PlanInputs& inputs,
                                          const CycleResults& results, long double units);

// The fewest whole `unit`s (not below `lowest`) that hold `amount` at five
// decimals.
long double wholeUnitsHolding(long double amount, long double unit, long double lowest = 0);

// Hours to one decimal, "1493,9"; a percentage of a fraction to one
// decimal, "26,1 %".
std::string hoursText(long double hours, char decimalSeparator);
// Hours missing from a plan: as hoursText, but a shortfall that would show
// as 0,0 gets as many decimals as its first digit that is not 0 needs
// ("0,04"), so that a plan that does not fit never reads as missing nothing.
std::string shortfallText(long double hours, char decimalSeparator);
std::string percentText(long double fraction, char decimalSeparator);
// A number with one decimal, "12,0".
std::string oneDecimal(long double value, char decimalSeparator);

// The title of the plan wherever it is shown.
inline constexpr char kPlanTitle[] = "План производства";

// "Эффективный фонд рабочего времени: 7920 ч/год".
std::string fundLine(const PlanResults& plan, char decimalSeparator);
// Product, Q, B, n, T, t and the share of the fund, and a total row.
TextTable planTable(const PlanResults& plan, char decimalSeparator);
// "План выполним: загрузка 54,3 %, резерв 3620,5 ч/год", or why it does not
// fit and how many apparatus working in parallel it would take; with a load
// limit the reserve is named as the one to the limit.
std::string verdictText(const PlanResults& plan, char decimalSeparator);
// "выполним, резерв 3620,5 ч" or "не выполним, не хватает 1200 ч;
// аппаратов: 2", for the comparison of the variants.
std::string shortVerdictText(const PlanResults& plan, char decimalSeparator);
// "Больше всего времени занимает продукт №2: 2100 ч/год (26,5 %)", or that
// no product is in the plan.
std::string busiestText(const PlanResults& plan, char decimalSeparator);
// The load as a percentage: "54,3 %".
std::string loadText(const PlanResults& plan, char decimalSeparator);
// Why no count of apparatus working in parallel makes a plan, for the
// variant's text.
inline constexpr char kChangeoversPassTheLimit[] =
    "Переналадки одни превышают предел загрузки аппарата: параллельные аппараты не помогают";
// For a calculation without a solution.
inline constexpr char kNoPlanResults[] = "План производства не рассчитан: расчет не нашел решения";

// "Теплоносители": per product in the plan, its heating and cooling rows
// (self-heating and self-cooling with "—"), and the totals.
inline constexpr char kUtilitiesTitle[] = "Теплоносители";
TextTable utilitiesTable(const PlanResults& plan, char decimalSeparator);
// "Теплота конденсации пара 2100 кДж/кг, нагрев охлаждающей воды 10 K".
std::string utilitiesBasisLine(const PlanResults& plan, char decimalSeparator);

// The plan as kalmeno-calc prints it after the summary.
std::string planText(const PlanResults& plan, char decimalSeparator);

// Appends the section "План производства" to the report: the fund, a
// bordered table, the verdict (red when the plan does not fit), the
// product taking the most hours and, when a product is heated or cooled by
// a carrier, the utilities.
void writePlanSection(report::Report& report, const PlanResults& plan, char decimalSeparator);

}  // namespace results

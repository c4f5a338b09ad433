#pragma once

#include <optional>
#include <string>
#include <vector>

#include "form/plan.h"
#include "report/report.h"
#include "results/cycleresults.h"

namespace results {

struct TextTable;

// One product's share of the year's plan.
struct ProductPlan {
    int number = 0;                // from 1
    long double annualOutput = 0;  // t per year
    long double batchSize = 0;     // kg, as the calculation found it
    long double batches = 0;       // whole batches per year
    long double cycleHours = 0;    // as reported, rounded to 5 decimals
    long double hours = 0;         // batches times the cycle time
    long double share = 0;         // hours / fund
};

// The year's plan on the results of a calculation that found a solution.
struct PlanResults {
    long double fund = 0;               // h per year
    std::vector<ProductPlan> products;  // those with an output, in product order
    long double hours = 0;              // all products together
    long double load = 0;               // hours / fund
    long double reserve = 0;            // fund - hours; negative when it does not fit
    bool fits = true;
    long double parallelApparatus = 1;  // ceil(hours / fund), at least 1

    // The product taking the most hours (the first of equal ones); nothing
    // when no product is in the plan.
    const ProductPlan* busiest() const;
    // The product's entry; null when it is left out.
    const ProductPlan* product(int number) const;
};

// n = ceil(1000 Q / B) whole batches (an exact multiple gives no extra
// batch), t = n T per product; their sum against the fund.
PlanResults planResults(const form::PlanInputs& inputs, const CycleResults& results);

// The plan of `form` on `results`: nothing without a fund or a solution.
// The plan's inputs must have passed form::readPlan.
std::optional<PlanResults> planFor(const form::Form& form,
                                   const std::optional<CycleResults>& results,
                                   char decimalSeparator);

// The title of the plan wherever it is shown.
inline constexpr char kPlanTitle[] = "План производства";

// "Эффективный фонд рабочего времени: 7920 ч/год".
std::string fundLine(const PlanResults& plan, char decimalSeparator);
// Product, Q, B, n, T, t and the share of the fund, and a total row.
TextTable planTable(const PlanResults& plan, char decimalSeparator);
// "План выполним: загрузка 54,3 %, резерв 3620,5 ч/год", or why it does not
// fit and how many apparatus working in parallel it would take.
std::string verdictText(const PlanResults& plan, char decimalSeparator);
// "выполним, резерв 3620,5 ч" or "не выполним, не хватает 1200 ч;
// аппаратов: 2", for the comparison of the variants.
std::string shortVerdictText(const PlanResults& plan, char decimalSeparator);
// "Больше всего времени занимает продукт №2: 2100 ч/год (26,5 %)", or that
// no product is in the plan.
std::string busiestText(const PlanResults& plan, char decimalSeparator);
// The load as a percentage: "54,3 %".
std::string loadText(const PlanResults& plan, char decimalSeparator);
// For a calculation without a solution.
inline constexpr char kNoPlanResults[] = "План производства не рассчитан: расчет не нашел решения";

// The plan as kalmeno-calc prints it after the summary.
std::string planText(const PlanResults& plan, char decimalSeparator);

// Appends the section "План производства" to the report: the fund, a
// bordered table, the verdict (red when the plan does not fit) and the
// product taking the most hours.
void writePlanSection(report::Report& report, const PlanResults& plan, char decimalSeparator);

}  // namespace results

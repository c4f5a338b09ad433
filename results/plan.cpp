#include "results/plan.h"

#include <cmath>

#include "numbers/numbers.h"
#include "results/summarytext.h"

namespace results {

using numbers::numberToText;

namespace {

// The smallest whole number not below `x`; a quotient that misses a whole
// number only by the rounding of its operands counts as that number, so
// that an exact multiple gives no extra batch or apparatus.
long double wholeAtLeast(long double x) {
    const long double nearest = std::nearbyint(x);
    if (std::fabs(x - nearest) <= 1e-12L * std::max(1.0L, std::fabs(x))) {
        return nearest;
    }
    return std::ceil(x);
}

std::string hoursText(long double hours, char sep) {
    return numberToText(numbers::round5(hours), sep);
}

std::string percentText(long double fraction, char sep) {
    return numberToText(std::nearbyint(fraction * 10000.0L) / 100.0L, sep) + " %";
}

}  // namespace

const ProductPlan* PlanResults::busiest() const {
    const ProductPlan* most = nullptr;
    for (const ProductPlan& p : products) {
        if (most == nullptr || p.hours > most->hours) {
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

PlanResults planResults(const form::PlanInputs& inputs, const CycleResults& results) {
    PlanResults plan;
    plan.fund = inputs.fund;
    for (const ProductCycle& cycle : results.products) {
        const auto index = static_cast<std::size_t>(cycle.number - 1);
        if (index >= inputs.outputs.size() || !inputs.outputs[index]) {
            continue;
        }
        ProductPlan p;
        p.number = cycle.number;
        p.annualOutput = *inputs.outputs[index];
        p.batchSize = cycle.batchSize;
        p.batches = wholeAtLeast(1000.0L * p.annualOutput / p.batchSize);
        p.cycleHours = cycle.cycleHours;
        p.hours = p.batches * p.cycleHours;
        p.share = p.hours / plan.fund;
        plan.hours += p.hours;
        plan.products.push_back(p);
    }
    plan.load = plan.hours / plan.fund;
    plan.reserve = plan.fund - plan.hours;
    plan.fits = plan.hours <= plan.fund;
    plan.parallelApparatus = std::max(1.0L, wholeAtLeast(plan.load));
    return plan;
}

std::optional<PlanResults> planFor(const form::Form& form,
                                   const std::optional<CycleResults>& results,
                                   char decimalSeparator) {
    if (!results) {
        return std::nullopt;
    }
    const auto inputs = form::readPlan(form, decimalSeparator);
    if (!inputs) {
        return std::nullopt;
    }
    return planResults(*inputs, *results);
}

std::string fundLine(const PlanResults& plan, char sep) {
    return "Эффективный фонд рабочего времени: " + numberToText(plan.fund, sep) + " ч/год";
}

TextTable planTable(const PlanResults& plan, char sep) {
    TextTable table;
    table.header = {"Продукт",      "Годовой выпуск, т/год", "Размер партии, кг",
                    "Партий в год", "Длительность цикла, ч", "Часов в год",
                    "Доля фонда"};
    for (const ProductPlan& p : plan.products) {
        table.rows.push_back({std::to_string(p.number), numberToText(p.annualOutput, sep),
                              numberToText(p.batchSize, sep), numberToText(p.batches, sep),
                              numberToText(p.cycleHours, sep), hoursText(p.hours, sep),
                              percentText(p.share, sep)});
    }
    table.rows.push_back(
        {"Итого", "", "", "", "", hoursText(plan.hours, sep), percentText(plan.load, sep)});
    return table;
}

std::string loadText(const PlanResults& plan, char sep) {
    return percentText(plan.load, sep);
}

std::string verdictText(const PlanResults& plan, char sep) {
    if (plan.fits) {
        return "План выполним: загрузка " + loadText(plan, sep) + ", резерв " +
               hoursText(plan.reserve, sep) + " ч/год";
    }
    return "План не выполним: загрузка " + loadText(plan, sep) + ", не хватает " +
           hoursText(-plan.reserve, sep) + " ч/год; нужно аппаратов, работающих параллельно: " +
           numberToText(plan.parallelApparatus, sep);
}

std::string shortVerdictText(const PlanResults& plan, char sep) {
    if (plan.fits) {
        return "выполним, резерв " + hoursText(plan.reserve, sep) + " ч";
    }
    return "не выполним, не хватает " + hoursText(-plan.reserve, sep) +
           " ч; аппаратов: " + numberToText(plan.parallelApparatus, sep);
}

std::string busiestText(const PlanResults& plan, char sep) {
    const ProductPlan* most = plan.busiest();
    if (most == nullptr) {
        return "Ни один продукт не включен в план: годовой выпуск не задан";
    }
    return "Больше всего времени занимает продукт №" + std::to_string(most->number) + ": " +
           hoursText(most->hours, sep) + " ч/год (" + percentText(most->share, sep) + ")";
}

std::string planText(const PlanResults& plan, char sep) {
    return std::string(kPlanTitle) + "\n" + fundLine(plan, sep) + "\n\n" +
           alignedText(planTable(plan, sep)) + "\n" + verdictText(plan, sep) + "\n" +
           busiestText(plan, sep) + "\n";
}

void writePlanSection(report::Report& report, const PlanResults& plan, char sep) {
    report.AddColoredLine("", report::clBlack);
    report.AddColoredLine(kPlanTitle, report::clBlack);
    report.AddColoredLine(fundLine(plan, sep), report::clBlack);
    const TextTable text = planTable(plan, sep);
    report::Table table = {text.header};
    table.insert(table.end(), text.rows.begin(), text.rows.end());
    report.insertTable(table);
    report.AddColoredLine(verdictText(plan, sep), plan.fits ? report::clBlack : report::clRed);
    report.AddColoredLine(busiestText(plan, sep), report::clBlack);
}

}  // namespace results

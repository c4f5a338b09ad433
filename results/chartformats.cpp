/*
 * Joins the cycle's output with the plan's, as one SVG or one CSV text, and lists both writers in
 * a table beside PNG, which has none.
 */
#include "results/chartformats.h"

#include "results/cyclechart.h"
#include "results/planchart.h"
#include "results/summarycsv.h"

namespace results {

std::string chartWithPlanSvg(const CycleResults& results, const PlanResults* plan,
                             char decimalSeparator) {
    std::string svg = cycleChartSvg(results, decimalSeparator);
    // A plan that can't be drawn costs only its bar. A refused cycle chart has already thrown
    // ChartError in the call above.
    if (plan != nullptr && !planChartRefusal(*plan, decimalSeparator)) {
        svg = stackedSvg(svg, planBarSvg(*plan, decimalSeparator));
    }
    return svg;
}

std::string summaryWithPlanCsv(const CycleResults& results, const PlanResults* plan,
                               char decimalSeparator) {
    std::string csv = summaryCsv(results, decimalSeparator);
    // The table has no drawing limit, so the plan is added without asking planChartRefusal.
    if (plan != nullptr) {
        csv += planCsv(*plan, decimalSeparator);
    }
    return csv;
}

const std::vector<ChartFormat>& chartFormats() {
    static const std::vector<ChartFormat> formats = {
        {"png", "png", "Диаграмма PNG (*.png)", true, nullptr},
        {"svg", "svg", "Диаграмма SVG (*.svg)", true, chartWithPlanSvg},
        {"csv", "csv", "Сводная таблица CSV (*.csv)", false, summaryWithPlanCsv},
    };
    return formats;
}

}  // namespace results

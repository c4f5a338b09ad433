#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "results/cycleresults.h"
#include "results/plan.h"

// What the chart window saves, listed once: the chart as a picture (PNG,
// SVG) and the summary table (CSV), in the order its save dialog offers them.
namespace results {

struct ChartFormat {
    std::string_view name;
    std::string_view suffix;  // of a file's name, without the point
    std::string_view filter;  // the save dialog's line (UTF-8)
    bool picture;             // the chart, which may be refused, rather than the table
    // The bytes, for results with or without a plan (nullptr); nullptr for
    // PNG, which the window paints from the SVG.
    std::string (*write)(const CycleResults& results, const PlanResults* plan,
                         char decimalSeparator);
};

const std::vector<ChartFormat>& chartFormats();

// The cycle chart with the year bar below it where a plan can be drawn.
std::string chartWithPlanSvg(const CycleResults& results, const PlanResults* plan,
                             char decimalSeparator);

// The summary table, followed by the plan's where there is one.
std::string summaryWithPlanCsv(const CycleResults& results, const PlanResults* plan,
                               char decimalSeparator);

}  // namespace results

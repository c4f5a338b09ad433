#pragma once

#include <optional>
#include <string>

#include "results/cyclechart.h"
#include "results/plan.h"

namespace results {

// Why the year bar of this plan cannot be drawn (a fund or hours no
// coordinate can hold), in Russian for the user; nothing when it can.
std::optional<std::string> planChartRefusal(const PlanResults& plan, char decimalSeparator);

// The year as SVG: one bar of the fund's length with a segment per product
// campaign (its hours: the changeover before it and the auxiliary time of
// its batches hatched, <rect class="changeover"> and <rect
// class="auxiliary">), then the reserve; a plan that does not fit runs past
// the end of the bar, the overflow hatched and marked in red. Each campaign
// is a <rect class="campaign">; the reserve is <rect class="reserve">, the
// overflow <rect class="overflow">. Throws ChartError for a plan that
// planChartRefusal refuses.
std::string planBarSvg(const PlanResults& plan, char decimalSeparator,
                       const ChartColors& colors = {});

// Two SVG documents one above the other in one document of the wider width,
// each drawing a group of the new one (renderers that skip a nested <svg>
// draw them all).
std::string stackedSvg(const std::string& top, const std::string& bottom);

}  // namespace results

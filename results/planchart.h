#pragma once

#include <string>

#include "results/cyclechart.h"
#include "results/plan.h"

namespace results {

// The year as SVG: one bar of the fund's length with a segment per product
// campaign (its hours), then the reserve; a plan that does not fit runs past
// the end of the bar, the overflow hatched and marked in red. Each campaign
// is a <rect class="campaign">; the reserve is <rect class="reserve">, the
// overflow <rect class="overflow">.
std::string planBarSvg(const PlanResults& plan, char decimalSeparator,
                       const ChartColors& colors = {});

// Two SVG documents one above the other in one document of the wider width.
std::string stackedSvg(const std::string& top, const std::string& bottom);

}  // namespace results

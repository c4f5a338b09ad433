#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "results/colours.h"
#include "results/cycleresults.h"

namespace results {

// The colours of what is not a stage: the stage fills are light enough for
// black labels on a dark page and on paper alike.
struct ChartColors {
    std::string background = "#ffffff";
    std::string text = "#000000";
    std::string grid = "#b0b0b0";
    std::string alarm = "#b71c1c";  // what does not fit; alarmColorOn(background)
};

// The longest cycle the chart draws: its time axis and every coordinate
// stay finite numbers up to this many hours.
inline constexpr long double kLongestChartHours = 1e300L;

// Why the chart of these results cannot be drawn (a cycle longer than
// kLongestChartHours, or a duration that is no number), in Russian for the
// user; nothing when it can.
std::optional<std::string> chartRefusal(const CycleResults& results, char decimalSeparator);

// What cycleChartSvg throws for results that chartRefusal refuses: never a
// chart with coordinates that are no numbers.
class ChartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The batch-cycle chart as SVG: one horizontal bar per product, split into
// its stages in the order a batch goes through them, each segment labelled
// with its duration in seconds; a time axis in hours; a legend that marks
// self-heating and self-cooling (pale fill, dashed outline); the longest
// cycle outlined and named. Every product is one <g class="product"> whose
// <rect> elements are its non-zero stages, widths proportional to seconds.
std::string cycleChartSvg(const CycleResults& results, char decimalSeparator,
                          const ChartColors& colors = {});

}  // namespace results

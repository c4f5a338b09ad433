#pragma once

#include <string>

#include "results/cycleresults.h"

namespace results {

// The colours of what is not a stage: the stage fills are light enough for
// black labels on a dark page and on paper alike.
struct ChartColors {
    std::string background = "#ffffff";
    std::string text = "#000000";
    std::string grid = "#b0b0b0";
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

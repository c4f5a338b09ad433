/*
 * Draws the batch cycle of each product as a row of stage segments on a shared time axis, and
 * returns the picture as SVG text. cycleChartSvg first asks chartRefusal whether the times can be
 * drawn and throws if not; only then does it build an SvgWriter. The writer's constructor fixes
 * the height, tick step and scale from the results, and `write` then adds the parts from back to
 * front. All horizontal positions of times come from that one scale, so bars, grid and the
 * bottleneck line agree.
 */
#include "results/cyclechart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "numbers/numbers.h"
#include "results/summarytext.h"
#include "results/svgbuilder.h"

namespace results {

namespace {

constexpr double kWidth = 1000;
constexpr double kLeft = 150;  // product names
constexpr double kRight = 90;  // cycle times
constexpr double kTop = 56;
constexpr double kBarHeight = 26;
// The bar takes 26 and the baseline of a label below it lies at 26 + 17 = 43, which leaves 19
// before the next row.
constexpr double kRowHeight = 62;  // bar, labels below it, gap
constexpr double kFontSize = 11;
// An estimate of the advance of one character at kFontSize, generous so that
// a label never spills over its segment.
constexpr double kCharWidth = 7.0;
constexpr double kLegendRowHeight = 22;
constexpr int kLegendColumns = 4;
constexpr double kLegendLeft = 20;
constexpr double kSecondsPerHour = 3600;

struct StageLook {
    const char* fill;
    bool dashed;
};

// Light fills with a dark outline: they stand out on a dark page and print
// as distinct greys. Self-heating and self-cooling are the pale, dashed
// kin of heating and cooling.
StageLook lookOf(Stage stage, bool self) {
    // `self` changes the look of heating and cooling only; the other stages ignore it.
    switch (stage) {
        case Stage::InputLoading:
            return {"#a6d854", false};
        case Stage::AdditiveLoading:
            return {"#66c2a5", false};
        case Stage::Heating:
            return self ? StageLook{"#fdd9b5", true} : StageLook{"#fc8d62", false};
        case Stage::Reaction:
            return {"#c2b3f2", false};
        case Stage::Cooling:
            return self ? StageLook{"#d4e6f6", true} : StageLook{"#6baed6", false};
        // Unloading takes the grey after the switch. With no default label, a compiler can warn
        // when a new stage is left out here.
        case Stage::Unloading:
            break;
    }
    return {"#c8c8c8", false};
}

// Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped.
// "120 с" is six bytes but five characters, so 35 pixels.
double textWidth(const std::string& text) {
    const auto chars = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return static_cast<double>(chars) * kCharWidth;
}

// A tick step in hours that gives at most about ten ticks.
double tickStep(double hours) {
    // The steps must stay in ascending order, as the first that fits wins: for 7.3 hours 0.5 would
    // give 14.6 ticks, so 1.0 is taken.
    for (const double step : {0.05, 0.1, 0.2, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0,
                              200.0, 500.0, 1000.0, 2000.0, 5000.0}) {
        if (hours / step <= 10) {
            return step;
        }
    }
    // Past the list, the next power of ten: 60000 hours gives 10000, so six ticks.
    return std::pow(10.0, std::ceil(std::log10(hours / 10)));
}

// The axis lies right under the last row: three products put it at 56 + 3 * 62 = 242.
double axisYOf(const CycleResults& results) {
    return kTop + static_cast<double>(results.products.size()) * kRowHeight;
}

// Holds the layout of one chart while it is drawn. It keeps a reference to the results, which must
// outlive it.
class SvgWriter {
public:
    SvgWriter(const CycleResults& results, char decimalSeparator, const ChartColors& colors)
        : results_(results),
          sep_(decimalSeparator),
          colors_(colors),
          axisY_(axisYOf(results)),
          height_(axisY_ + 52 + 2 * kLegendRowHeight + 16),
          svg_(kWidth, height_, {{"font-family", "sans-serif"}, {"font-size", px(kFontSize)}}) {
        for (const ProductCycle& cycle : results.products) {
            longestSeconds_ = std::max(longestSeconds_, static_cast<double>(cycle.totalSeconds()));
        }
        // The floor keeps the scale finite when there are no products or all times are zero; the
        // axis is then a single step of 0.05 hours.
        const double hours = std::max(longestSeconds_ / kSecondsPerHour, 1e-9);
        step_ = tickStep(hours);
        // Rounds up to whole steps: 7.3 hours with step 1 gives an axis of 8. The small
        // subtraction keeps a quotient that rounding left just above a whole number from adding an
        // empty step.
        axisHours_ = std::ceil(hours / step_ - 1e-9) * step_;
        // Pixels per second: 760 pixels are left between the margins, so an 8 hour axis gives 760
        // / 28800, about 0.026.
        scale_ = (kWidth - kLeft - kRight) / (axisHours_ * kSecondsPerHour);
    }

    std::string write() {
        // SVG paints later elements over earlier ones, so the background must come first, the grid
        // before the bars and the bottleneck line after them.
        svg_.add(SvgElement("rect")
                     .attribute("class", "background")
                     .attribute("x", 0.0)
                     .attribute("y", 0.0)
                     .attribute("width", kWidth)
                     .attribute("height", height_)
                     .attribute("fill", colors_.background));
        writeTitle();
        writeGrid();
        for (std::size_t i = 0; i < results_.products.size(); ++i) {
            writeProduct(i);
        }
        writeBottleneckLine();
        writeLegend();
        return svg_.finish();
    }

private:
    static std::string px(double value) { return svgCoordinate(value); }

    std::string number(long double value) const { return numbers::numberToText(value, sep_); }

    // `extra` is ready attribute markup that brings its own leading blank; an empty `fill` means
    // the page's text colour.
    void text(double x, double y, const std::string& content, const std::string& extra = {},
              const std::string& fill = {}) {
        svg_.add(SvgElement("text")
                     .attribute("x", x)
                     .attribute("y", y)
                     .attribute("fill", fill.empty() ? colors_.text : fill)
                     .markup(extra),
                 content);
    }

    void line(double x1, double y1, double x2, double y2, const std::string& stroke,
              const std::string& extra = {}) {
        svg_.add(SvgElement("line")
                     .attribute("x1", x1)
                     .attribute("y1", y1)
                     .attribute("x2", x2)
                     .attribute("y2", y2)
                     .attribute("stroke", stroke)
                     .markup(extra));
    }

    void writeTitle() {
        const Equipment& e = results_.equipment;
        text(kLeft, 22,
             "Цикл партии: " + variantName(results_.searchMaxApp) +
                 ", общий аппарат V = " + number(e.apparatus.V) + " м^3",
             " font-size=\"14\" font-weight=\"bold\"");
        text(kLeft, 40,
             "Мерники: входного потока V = " + number(e.inputTank.V) +
                 " м^3, добавочного потока V = " + number(e.additiveTank.V) + " м^3");
    }

    void writeGrid() {
        svg_.open(SvgElement("g").attribute("class", "axis"));
        // The axis is a whole number of steps, but the division may land just below it; rounding
        // keeps truncation from losing the last tick.
        const int ticks = static_cast<int>(std::lround(axisHours_ / step_));
        for (int t = 0; t <= ticks; ++t) {
            // Multiplied afresh for each tick, so that rounding errors don't add up along the
            // axis.
            const double hours = t * step_;
            const double x = kLeft + hours * kSecondsPerHour * scale_;
            line(x, kTop - 8, x, axisY_, colors_.grid, " stroke-width=\"0.6\"");
            line(x, axisY_, x, axisY_ + 5, colors_.text);
            text(x, axisY_ + 18, number(numbers::round5(hours)), " text-anchor=\"middle\"");
        }
        line(kLeft, axisY_, kWidth - kRight, axisY_, colors_.text);
        text((kLeft + kWidth - kRight) / 2, axisY_ + 36, "Время, ч", " text-anchor=\"middle\"");
        svg_.close("g");
    }

    void writeProduct(std::size_t index) {
        const ProductCycle& cycle = results_.products[index];
        const bool longest = index == results_.bottleneck();
        const double top = kTop + static_cast<double>(index) * kRowHeight;
        const double middle = top + kBarHeight / 2 + 4;
        svg_.open(SvgElement("g")
                      .attribute("class", "product")
                      .attribute("id", "product-" + std::to_string(cycle.number)));
        text(kLeft - 10, middle, "Продукт №" + std::to_string(cycle.number),
             " text-anchor=\"end\"" + std::string(longest ? " font-weight=\"bold\"" : ""));
        if (longest) {
            text(kLeft - 10, middle + 15, "самый длинный цикл",
                 " text-anchor=\"end\" font-weight=\"bold\" font-size=\"10\"");
        }
        double x = kLeft;
        // Far to the left, so the first label below the bar is held back by nothing.
        double belowEnd = -1e9;  // where the last label under the bar ends
        for (const Stage stage : kStages) {
            const double seconds = static_cast<double>(cycle.secondsOf(stage));
            // A stage that takes no time gets neither segment nor label, and x stays where it is.
            if (seconds == 0) {
                continue;
            }
            const double width = seconds * scale_;
            writeSegment(cycle, stage, x, top, width);
            const std::string label = number(cycle.secondsOf(stage)) + " с";
            // The 6 leaves 3 pixels on each side: a label of five characters needs a segment of at
            // least 41.
            if (textWidth(label) + 6 <= width) {
                // The fills are light: the label inside is black on any page.
                text(x + width / 2, middle, label, " text-anchor=\"middle\"", "#000000");
            } else {
                // Labels below the bar are set at size 10, so the estimate for size 11 shrinks in
                // proportion: 35 becomes about 31.8.
                const double labelWidth = textWidth(label) * 10 / kFontSize;
                // labelX is the label's left edge. Both corrections can only move it right, so
                // stepping clear of the bottleneck line never pushes it back onto the previous
                // label. The line drawn next ties the moved label to its segment's middle.
                const double labelX =
                    clearOfBottleneckLine(std::max(x + width / 2, belowEnd + 8), labelWidth);
                line(x + width / 2, top + kBarHeight, labelX, top + kBarHeight + 6, colors_.text,
                     " stroke-width=\"0.8\"");
                text(labelX, top + kBarHeight + 17, label, " font-size=\"10\"");
                belowEnd = labelX + labelWidth;
            }
            x += width;
        }
        if (longest) {
            // Drawn after the segments so they don't cover it. By now x is the right end of the
            // bar, and the frame stands 2 pixels outside it on every side.
            svg_.add(SvgElement("path")
                         .attribute("class", "bottleneck")
                         .attribute("d", "M" + px(kLeft - 2) + " " + px(top - 2) + "H" + px(x + 2) +
                                             "V" + px(top + kBarHeight + 2) + "H" + px(kLeft - 2) +
                                             "Z")
                         .attribute("fill", "none")
                         .attribute("stroke", colors_.text)
                         .attribute("stroke-width", "2.5"));
        }
        text(x + 8, middle, number(cycle.cycleHours) + " ч",
             longest ? " font-weight=\"bold\"" : "");
        svg_.close("g");
    }

    void writeSegment(const ProductCycle& cycle, Stage stage, double x, double top, double width) {
        const bool self = cycle.isSelf(stage);
        const StageLook look = lookOf(stage, self);
        SvgElement rect("rect");
        // data-stage carries the enum's number, so reordering Stage changes the output.
        rect.attribute("class", "stage")
            .attribute("data-stage", std::to_string(static_cast<int>(stage)))
            .attribute("data-seconds", number(cycle.secondsOf(stage)))
            .attribute("x", x)
            .attribute("y", top)
            .attribute("width", width)
            .attribute("height", kBarHeight);
        outlined(rect, look).attribute("stroke-width", "1");
        const std::string title =
            std::string(stageName(stage, self)) + ": " + number(cycle.secondsOf(stage)) + " с";
        // A title nested in the rectangle is shown by browsers as its tooltip, which names the
        // stage even where the segment is very narrow.
        svg_.addLine(rect.around(SvgElement("title").withText(title)));
    }

    // Needs at least one product. writeBottleneckLine checks for that, and the label code runs
    // only while a product is being drawn.
    double bottleneckX() const {
        return kLeft +
               static_cast<double>(results_.products[results_.bottleneck()].totalSeconds()) *
                   scale_;
    }

    // A label under a bar that the dashed line of the cycle time would cross
    // moves to the right of it.
    double clearOfBottleneckLine(double labelX, double labelWidth) const {
        constexpr double kGap = 3;
        const double lineX = bottleneckX();
        // With the line at 500, a label from 490 to 530 moves to 503, while one from 440 to 472
        // stays.
        if (labelX - kGap < lineX && lineX < labelX + labelWidth + kGap) {
            return lineX + kGap;
        }
        return labelX;
    }

    // The plant's cycle time: no batch of any product is shorter.
    void writeBottleneckLine() {
        if (results_.products.empty()) {
            return;
        }
        const double x = bottleneckX();
        line(x, kTop - 8, x, axisY_, colors_.text,
             " class=\"bottleneck-line\" stroke-dasharray=\"6,4\" stroke-width=\"1.2\"");
    }

    void writeLegend() {
        svg_.open(SvgElement("g").attribute("class", "legend"));
        struct Item {
            Stage stage;
            bool self;
        };
        // Eight items in four columns fill the two rows that the constructor's height allows for;
        // a third row would need more height there.
        const std::array<Item, 8> items = {{{Stage::InputLoading, false},
                                            {Stage::AdditiveLoading, false},
                                            {Stage::Heating, false},
                                            {Stage::Heating, true},
                                            {Stage::Reaction, false},
                                            {Stage::Cooling, false},
                                            {Stage::Cooling, true},
                                            {Stage::Unloading, false}}};
        const double columnWidth = (kWidth - 2 * kLegendLeft) / kLegendColumns;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const double x = kLegendLeft + static_cast<double>(i % kLegendColumns) * columnWidth;
            // The division is done on integers before the cast, to give the row: item 5 lands in
            // column 1 of row 1, at x = 260.
            const double y =
                axisY_ + 52 + static_cast<double>(i / kLegendColumns) * kLegendRowHeight;
            const StageLook look = lookOf(items[i].stage, items[i].self);
            SvgElement swatch("rect");
            swatch.attribute("x", x)
                .attribute("y", y - 11)
                .attribute("width", 22.0)
                .attribute("height", 14.0);
            svg_.add(outlined(swatch, look));
            std::string name(stageName(items[i].stage, items[i].self));
            if (items[i].self) {
                name += " (время задано)";
            }
            text(x + 28, y, name);
        }
        svg_.close("g");
    }

    // A stage's fill and outline, dashed for the self-heating and -cooling.
    static SvgElement& outlined(SvgElement& element, const StageLook& look) {
        element.attribute("fill", look.fill).attribute("stroke", "#303030");
        if (look.dashed) {
            element.attribute("stroke-dasharray", "4,2");
        }
        return element;
    }

    const CycleResults& results_;
    char sep_;
    ChartColors colors_;
    // Members are initialised in the order declared here: height_ is computed from axisY_, and
    // svg_ takes height_, so these three must keep their order.
    double axisY_;
    double height_;
    SvgDocument svg_;
    double longestSeconds_ = 0;
    double step_ = 1;
    double axisHours_ = 1;
    double scale_ = 1;
};

// The absolute value bounds negative times as well, and infinities and NaN are turned down.
bool drawable(long double seconds) {
    return std::isfinite(seconds) && std::fabs(seconds) <= kLongestChartHours * kSecondsPerHour;
}

bool drawable(const ProductCycle& cycle) {
    // Each stage is checked besides the total, since large times of opposite sign could cancel out
    // in the sum.
    return drawable(cycle.totalSeconds()) && std::all_of(cycle.seconds.begin(), cycle.seconds.end(),
                                                         [](long double s) { return drawable(s); });
}

}  // namespace

// Names the first product that can't be drawn; an empty optional means the chart can be built.
std::optional<std::string> chartRefusal(const CycleResults& results, char decimalSeparator) {
    for (const ProductCycle& cycle : results.products) {
        if (!drawable(cycle)) {
            return "Диаграмма цикла не построена: цикл продукта №" + std::to_string(cycle.number) +
                   " длится " + numbers::numberToText(cycle.cycleHours, decimalSeparator) +
                   " ч, а диаграмма показывает циклы не длиннее " +
                   numbers::numberToText(kLongestChartHours, decimalSeparator) + " ч.";
        }
    }
    return std::nullopt;
}

std::string cycleChartSvg(const CycleResults& results, char decimalSeparator,
                          const ChartColors& colors) {
    // Must come before the writer is built: its constructor derives the scale and tick count from
    // these times and does no checks of its own.
    if (const auto refusal = chartRefusal(results, decimalSeparator)) {
        throw ChartError(*refusal);
    }
    return SvgWriter(results, decimalSeparator, colors).write();
}

}  // namespace results

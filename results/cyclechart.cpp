#include "results/cyclechart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "numbers/numbers.h"
#include "report/writers.h"
#include "results/summarytext.h"

namespace results {

namespace {

constexpr double kWidth = 1000;
constexpr double kLeft = 150;  // product names
constexpr double kRight = 90;  // cycle times
constexpr double kTop = 56;
constexpr double kBarHeight = 26;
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
        case Stage::Unloading:
            break;
    }
    return {"#c8c8c8", false};
}

std::string px(double value) {
    return svgCoordinate(value);
}

double textWidth(const std::string& text) {
    const auto chars = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return static_cast<double>(chars) * kCharWidth;
}

// A tick step in hours that gives at most about ten ticks.
double tickStep(double hours) {
    for (const double step : {0.05, 0.1, 0.2, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0,
                              200.0, 500.0, 1000.0, 2000.0, 5000.0}) {
        if (hours / step <= 10) {
            return step;
        }
    }
    return std::pow(10.0, std::ceil(std::log10(hours / 10)));
}

class SvgWriter {
public:
    SvgWriter(const CycleResults& results, char decimalSeparator, const ChartColors& colors)
        : results_(results), sep_(decimalSeparator), colors_(colors) {
        for (const ProductCycle& cycle : results.products) {
            longestSeconds_ = std::max(longestSeconds_, static_cast<double>(cycle.totalSeconds()));
        }
        const double hours = std::max(longestSeconds_ / kSecondsPerHour, 1e-9);
        step_ = tickStep(hours);
        axisHours_ = std::ceil(hours / step_ - 1e-9) * step_;
        scale_ = (kWidth - kLeft - kRight) / (axisHours_ * kSecondsPerHour);
        axisY_ = kTop + static_cast<double>(results.products.size()) * kRowHeight;
        height_ = axisY_ + 52 + 2 * kLegendRowHeight + 16;
    }

    std::string write() {
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + px(kWidth) +
                "\" height=\"" + px(height_) + "\" viewBox=\"0 0 " + px(kWidth) + " " +
                px(height_) + "\" font-family=\"sans-serif\" font-size=\"" + px(kFontSize) +
                "\">\n";
        out_ += "<rect class=\"background\" x=\"0\" y=\"0\" width=\"" + px(kWidth) +
                "\" height=\"" + px(height_) + "\" fill=\"" + colors_.background + "\"/>\n";
        writeTitle();
        writeGrid();
        for (std::size_t i = 0; i < results_.products.size(); ++i) {
            writeProduct(i);
        }
        writeBottleneckLine();
        writeLegend();
        out_ += "</svg>\n";
        return out_;
    }

private:
    std::string number(long double value) const { return numbers::numberToText(value, sep_); }

    void text(double x, double y, const std::string& content, const std::string& extra = {},
              const std::string& fill = {}) {
        out_ += "<text x=\"" + px(x) + "\" y=\"" + px(y) + "\" fill=\"" +
                (fill.empty() ? colors_.text : fill) + "\"" + extra + ">" +
                report::htmlEscape(content) + "</text>\n";
    }

    void line(double x1, double y1, double x2, double y2, const std::string& stroke,
              const std::string& extra = {}) {
        out_ += "<line x1=\"" + px(x1) + "\" y1=\"" + px(y1) + "\" x2=\"" + px(x2) + "\" y2=\"" +
                px(y2) + "\" stroke=\"" + stroke + "\"" + extra + "/>\n";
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
        out_ += "<g class=\"axis\">\n";
        const int ticks = static_cast<int>(std::lround(axisHours_ / step_));
        for (int t = 0; t <= ticks; ++t) {
            const double hours = t * step_;
            const double x = kLeft + hours * kSecondsPerHour * scale_;
            line(x, kTop - 8, x, axisY_, colors_.grid, " stroke-width=\"0.6\"");
            line(x, axisY_, x, axisY_ + 5, colors_.text);
            text(x, axisY_ + 18, number(numbers::round5(hours)), " text-anchor=\"middle\"");
        }
        line(kLeft, axisY_, kWidth - kRight, axisY_, colors_.text);
        text((kLeft + kWidth - kRight) / 2, axisY_ + 36, "Время, ч", " text-anchor=\"middle\"");
        out_ += "</g>\n";
    }

    void writeProduct(std::size_t index) {
        const ProductCycle& cycle = results_.products[index];
        const bool longest = index == results_.bottleneck();
        const double top = kTop + static_cast<double>(index) * kRowHeight;
        const double middle = top + kBarHeight / 2 + 4;
        out_ += "<g class=\"product\" id=\"product-" + std::to_string(cycle.number) + "\">\n";
        text(kLeft - 10, middle, "Продукт №" + std::to_string(cycle.number),
             " text-anchor=\"end\"" + std::string(longest ? " font-weight=\"bold\"" : ""));
        if (longest) {
            text(kLeft - 10, middle + 15, "самый длинный цикл",
                 " text-anchor=\"end\" font-weight=\"bold\" font-size=\"10\"");
        }
        double x = kLeft;
        double belowEnd = -1e9;  // where the last label under the bar ends
        for (const Stage stage : kStages) {
            const double seconds = static_cast<double>(cycle.secondsOf(stage));
            if (seconds == 0) {
                continue;
            }
            const double width = seconds * scale_;
            writeSegment(cycle, stage, x, top, width);
            const std::string label = number(cycle.secondsOf(stage)) + " с";
            if (textWidth(label) + 6 <= width) {
                // The fills are light: the label inside is black on any page.
                text(x + width / 2, middle, label, " text-anchor=\"middle\"", "#000000");
            } else {
                const double labelX = std::max(x + width / 2, belowEnd + 8);
                line(x + width / 2, top + kBarHeight, labelX, top + kBarHeight + 6, colors_.text,
                     " stroke-width=\"0.8\"");
                text(labelX, top + kBarHeight + 17, label, " font-size=\"10\"");
                belowEnd = labelX + textWidth(label) * 10 / kFontSize;
            }
            x += width;
        }
        if (longest) {
            out_ += "<path class=\"bottleneck\" d=\"M" + px(kLeft - 2) + " " + px(top - 2) + "H" +
                    px(x + 2) + "V" + px(top + kBarHeight + 2) + "H" + px(kLeft - 2) +
                    "Z\" fill=\"none\" stroke=\"" + colors_.text + "\" stroke-width=\"2.5\"/>\n";
        }
        text(x + 8, middle, number(cycle.cycleHours) + " ч",
             longest ? " font-weight=\"bold\"" : "");
        out_ += "</g>\n";
    }

    void writeSegment(const ProductCycle& cycle, Stage stage, double x, double top, double width) {
        const bool self = cycle.isSelf(stage);
        const StageLook look = lookOf(stage, self);
        out_ += "<rect class=\"stage\" data-stage=\"" + std::to_string(static_cast<int>(stage)) +
                "\" data-seconds=\"" + number(cycle.secondsOf(stage)) + "\" x=\"" + px(x) +
                "\" y=\"" + px(top) + "\" width=\"" + px(width) + "\" height=\"" + px(kBarHeight) +
                "\" fill=\"" + look.fill + "\" stroke=\"#303030\"" +
                (look.dashed ? " stroke-dasharray=\"4,2\"" : "") + " stroke-width=\"1\"><title>" +
                report::htmlEscape(stageName(stage, self)) + ": " + number(cycle.secondsOf(stage)) +
                " с</title></rect>\n";
    }

    // The plant's cycle time: no batch of any product is shorter.
    void writeBottleneckLine() {
        if (results_.products.empty()) {
            return;
        }
        const double x =
            kLeft +
            static_cast<double>(results_.products[results_.bottleneck()].totalSeconds()) * scale_;
        line(x, kTop - 8, x, axisY_, colors_.text,
             " class=\"bottleneck-line\" stroke-dasharray=\"6,4\" stroke-width=\"1.2\"");
    }

    void writeLegend() {
        out_ += "<g class=\"legend\">\n";
        struct Item {
            Stage stage;
            bool self;
        };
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
            const double y =
                axisY_ + 52 + static_cast<double>(i / kLegendColumns) * kLegendRowHeight;
            const StageLook look = lookOf(items[i].stage, items[i].self);
            out_ += "<rect x=\"" + px(x) + "\" y=\"" + px(y - 11) +
                    "\" width=\"22\" height=\"14\" fill=\"" + look.fill + "\" stroke=\"#303030\"" +
                    (look.dashed ? " stroke-dasharray=\"4,2\"" : "") + "/>\n";
            std::string name(stageName(items[i].stage, items[i].self));
            if (items[i].self) {
                name += " (время задано)";
            }
            text(x + 28, y, name);
        }
        out_ += "</g>\n";
    }

    const CycleResults& results_;
    char sep_;
    ChartColors colors_;
    std::string out_;
    double longestSeconds_ = 0;
    double step_ = 1;
    double axisHours_ = 1;
    double scale_ = 1;
    double axisY_ = 0;
    double height_ = 0;
};

bool drawable(long double seconds) {
    return std::isfinite(seconds) && std::fabs(seconds) <= kLongestChartHours * kSecondsPerHour;
}

bool drawable(const ProductCycle& cycle) {
    return drawable(cycle.totalSeconds()) && std::all_of(cycle.seconds.begin(), cycle.seconds.end(),
                                                         [](long double s) { return drawable(s); });
}

}  // namespace

std::string svgCoordinate(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      std::round(value * 100) / 100, std::chars_format::fixed, 2);
    std::string text(buffer.data(), result.ptr);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

double relativeLuminance(double red, double green, double blue) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue);
}

std::string alarmColorOn(const std::string& background) {
    const auto channel = [&](std::size_t at) {
        return background.size() >= at + 2
                   ? std::strtol(background.substr(at, 2).c_str(), nullptr, 16) / 255.0
                   : 1.0;
    };
    const double luminance = relativeLuminance(channel(1), channel(3), channel(5));
    return luminance < 0.18 ? "#ff8a80" : "#b71c1c";
}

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
    if (const auto refusal = chartRefusal(results, decimalSeparator)) {
        throw ChartError(*refusal);
    }
    return SvgWriter(results, decimalSeparator, colors).write();
}

}  // namespace results

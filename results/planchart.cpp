#include "results/planchart.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "numbers/numbers.h"
#include "report/writers.h"

namespace results {

namespace {

constexpr double kWidth = 1000;
constexpr double kLeft = 20;
constexpr double kRight = 20;
constexpr double kBarTop = 70;
constexpr double kBarHeight = 40;
constexpr double kLegendTop = kBarTop + kBarHeight + 50;
constexpr double kLegendRowHeight = 22;
constexpr const char* kRed = "#d62728";

constexpr std::array<const char*, 8> kCampaignFills = {"#a6d854", "#66c2a5", "#fc8d62", "#c2b3f2",
                                                       "#6baed6", "#ffd92f", "#e5c494", "#8da0cb"};

std::string px(double value) {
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

class BarWriter {
public:
    BarWriter(const PlanResults& plan, char sep, const ChartColors& colors)
        : plan_(plan), sep_(sep), colors_(colors) {
        // The bar is the fund; a plan past it shrinks the scale so that the
        // overflow stays in the picture.
        const double span = static_cast<double>(std::max(plan.fund, plan.hours));
        scale_ = (kWidth - kLeft - kRight) / span;
        height_ = kLegendTop + static_cast<double>(plan.products.size() + 1) * kLegendRowHeight;
    }

    std::string write() {
        out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + px(kWidth) +
                "\" height=\"" + px(height_) + "\" viewBox=\"0 0 " + px(kWidth) + " " +
                px(height_) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
        rect("background", 0, 0, kWidth, height_, colors_.background, "");
        text(kLeft, 22, std::string(kPlanTitle) + ": " + fundLine(plan_, sep_),
             " font-size=\"14\" font-weight=\"bold\"");
        text(kLeft, 42, verdictText(plan_, sep_), "", plan_.fits ? colors_.text : kRed);
        writeCampaigns();
        writeRest();
        writeFundMark();
        writeLegend();
        out_ += "</svg>\n";
        return out_;
    }

private:
    std::string hours(long double value) const {
        return numbers::numberToText(numbers::round5(value), sep_);
    }

    void rect(const char* cls, double x, double y, double w, double h, const std::string& fill,
              const std::string& extra) {
        out_ += "<rect class=\"" + std::string(cls) + "\" x=\"" + px(x) + "\" y=\"" + px(y) +
                "\" width=\"" + px(w) + "\" height=\"" + px(h) + "\" fill=\"" + fill + "\"" +
                extra + "/>\n";
    }

    void text(double x, double y, const std::string& content, const std::string& extra = {},
              const std::string& fill = {}) {
        out_ += "<text x=\"" + px(x) + "\" y=\"" + px(y) + "\" fill=\"" +
                (fill.empty() ? colors_.text : fill) + "\"" + extra + ">" +
                report::htmlEscape(content) + "</text>\n";
    }

    static const char* fillOf(std::size_t i) { return kCampaignFills[i % kCampaignFills.size()]; }

    void writeCampaigns() {
        double x = kLeft;
        for (std::size_t i = 0; i < plan_.products.size(); ++i) {
            const ProductPlan& p = plan_.products[i];
            const double w = static_cast<double>(p.hours) * scale_;
            rect("campaign", x, kBarTop, w, kBarHeight, fillOf(i), " stroke=\"#303030\"");
            const std::string label = "№" + std::to_string(p.number);
            if (w >= 34) {
                text(x + w / 2, kBarTop + kBarHeight / 2 + 4, label, " text-anchor=\"middle\"",
                     "#000000");
            }
            x += w;
        }
        end_ = x;
    }

    void writeRest() {
        const double fundEnd = kLeft + static_cast<double>(plan_.fund) * scale_;
        if (plan_.fits) {
            rect("reserve", end_, kBarTop, fundEnd - end_, kBarHeight, colors_.background,
                 " stroke=\"" + colors_.grid + "\" stroke-dasharray=\"4,2\"");
            if (fundEnd - end_ >= 120) {
                text((end_ + fundEnd) / 2, kBarTop + kBarHeight / 2 + 4,
                     "резерв " + hours(plan_.reserve) + " ч", " text-anchor=\"middle\"");
            }
            return;
        }
        rect("overflow", fundEnd, kBarTop - 6, end_ - fundEnd, kBarHeight + 12, kRed,
             " fill-opacity=\"0.25\" stroke=\"" + std::string(kRed) + "\" stroke-width=\"2\"");
        text(std::max(fundEnd, end_ - 260), kBarTop + kBarHeight + 24,
             "сверх фонда " + hours(-plan_.reserve) + " ч", "", kRed);
    }

    void writeFundMark() {
        const double fundEnd = kLeft + static_cast<double>(plan_.fund) * scale_;
        out_ += "<line class=\"fund\" x1=\"" + px(fundEnd) + "\" y1=\"" + px(kBarTop - 12) +
                "\" x2=\"" + px(fundEnd) + "\" y2=\"" + px(kBarTop + kBarHeight + 12) +
                "\" stroke=\"" + colors_.text + "\" stroke-width=\"2\"/>\n";
        text(kLeft, kBarTop + kBarHeight + 24, "0 ч");
        text(fundEnd, kBarTop - 16, "фонд " + hours(plan_.fund) + " ч",
             " text-anchor=\"" + std::string(plan_.fits ? "end" : "middle") + "\"");
    }

    void writeLegend() {
        for (std::size_t i = 0; i < plan_.products.size(); ++i) {
            const ProductPlan& p = plan_.products[i];
            const double y = kLegendTop + static_cast<double>(i) * kLegendRowHeight;
            rect("legend", kLeft, y - 11, 22, 14, fillOf(i), " stroke=\"#303030\"");
            text(kLeft + 28, y,
                 "Продукт №" + std::to_string(p.number) + ": " +
                     numbers::numberToText(p.batches, sep_) + " партий × " +
                     numbers::numberToText(p.cycleHours, sep_) + " ч = " + hours(p.hours) +
                     " ч/год");
        }
        if (plan_.products.empty()) {
            text(kLeft, kLegendTop, busiestText(plan_, sep_));
        }
    }

    const PlanResults& plan_;
    char sep_;
    ChartColors colors_;
    std::string out_;
    double scale_ = 1;
    double height_ = 0;
    double end_ = kLeft;
};

// The number in attribute `name` of the root element.
double rootAttribute(const std::string& svg, const std::string& name) {
    const std::size_t root = svg.find("<svg");
    const std::size_t at = svg.find(" " + name + "=\"", root);
    if (root == std::string::npos || at == std::string::npos) {
        return 0;
    }
    return std::strtod(svg.c_str() + at + name.size() + 3, nullptr);
}

std::string withoutDeclaration(const std::string& svg) {
    const std::size_t root = svg.find("<svg");
    return root == std::string::npos ? svg : svg.substr(root);
}

}  // namespace

std::string planBarSvg(const PlanResults& plan, char decimalSeparator, const ChartColors& colors) {
    return BarWriter(plan, decimalSeparator, colors).write();
}

std::string stackedSvg(const std::string& top, const std::string& bottom) {
    const double topHeight = rootAttribute(top, "height");
    const double width = std::max(rootAttribute(top, "width"), rootAttribute(bottom, "width"));
    const double height = topHeight + rootAttribute(bottom, "height");
    std::string nestedBottom = withoutDeclaration(bottom);
    nestedBottom.insert(4, " y=\"" + px(topHeight) + "\"");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           px(width) + "\" height=\"" + px(height) + "\" viewBox=\"0 0 " + px(width) + " " +
           px(height) + "\">\n" + withoutDeclaration(top) + nestedBottom + "</svg>\n";
}

}  // namespace results

#include "results/planchart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "numbers/numbers.h"
#include "results/svgbuilder.h"

namespace results {

namespace {

constexpr double kWidth = 1000;
constexpr double kLeft = 20;
constexpr double kRight = 20;
constexpr double kBarTop = 70;
constexpr double kBarHeight = 40;
constexpr double kLegendTop = kBarTop + kBarHeight + 50;
constexpr double kLegendRowHeight = 22;
constexpr const char* kOutline = "#303030";
constexpr double kHatchStep = 7;
// The widest a character of the 11 px sans-serif labels is drawn, and the
// room kept between a label and the picture's edge.
constexpr double kCharWidth = 7;
constexpr double kLabelMargin = 4;
// A changeover of a few hours is a fraction of a pixel at the year's scale;
// it is drawn this wide at least, taken from its campaign's cycles.
constexpr double kLeastChangeoverWidth = 4;
// The longest span of hours the bar draws and the shortest: every
// coordinate stays a finite number within them.
constexpr long double kLongestBarHours = 1e300L;
constexpr long double kShortestBarHours = 1e-300L;

constexpr std::array<const char*, 8> kCampaignFills = {"#a6d854", "#66c2a5", "#fc8d62", "#c2b3f2",
                                                       "#6baed6", "#ffd92f", "#e5c494", "#8da0cb"};

std::string px(double value) {
    return svgCoordinate(value);
}

// Wide enough for `text` in any sans-serif face of the labels' size.
double textWidth(const std::string& text) {
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // UTF-8 lead bytes
    });
    return static_cast<double>(characters) * kCharWidth;
}

double heightOf(const PlanResults& plan) {
    return kLegendTop + static_cast<double>(plan.products.size() + 2) * kLegendRowHeight;
}

class BarWriter {
public:
    BarWriter(const PlanResults& plan, char sep, const ChartColors& colors)
        : plan_(plan),
          sep_(sep),
          colors_(colors),
          height_(heightOf(plan)),
          svg_(kWidth, height_, {{"font-family", "sans-serif"}, {"font-size", "11"}}) {
        // The bar is the fund; a plan past it shrinks the scale so that the
        // overflow stays in the picture.
        const double span = static_cast<double>(std::max(plan.fund, plan.hours));
        scale_ = (kWidth - kLeft - kRight) / span;
    }

    std::string write() {
        rect("background", 0, 0, kWidth, height_, colors_.background, "");
        text(kLeft, 22, std::string(kPlanTitle) + ": " + fundLine(plan_, sep_),
             " font-size=\"14\" font-weight=\"bold\"");
        text(kLeft, 42, verdictText(plan_, sep_), "", plan_.fits ? colors_.text : colors_.alarm);
        writeCampaigns();
        writeRest();
        writeFundMark();
        writeLegend();
        return svg_.finish();
    }

private:
    std::string hours(long double value) const { return hoursText(value, sep_); }

    void rect(const char* cls, double x, double y, double w, double h, const std::string& fill,
              const std::string& extra) {
        svg_.add(SvgElement("rect")
                     .attribute("class", cls)
                     .attribute("x", x)
                     .attribute("y", y)
                     .attribute("width", w)
                     .attribute("height", h)
                     .attribute("fill", fill)
                     .markup(extra));
    }

    void text(double x, double y, const std::string& content, const std::string& extra = {},
              const std::string& fill = {}) {
        svg_.add(SvgElement("text")
                     .attribute("x", x)
                     .attribute("y", y)
                     .attribute("fill", fill.empty() ? colors_.text : fill)
                     .markup(extra),
                 content);
    }

    // A line `width` wide; `cls` may be empty.
    void line(const char* cls, double x1, double y1, double x2, double y2,
              const std::string& stroke, const char* width) {
        SvgElement element("line");
        if (*cls != '\0') {
            element.attribute("class", cls);
        }
        svg_.add(element.attribute("x1", x1)
                     .attribute("y1", y1)
                     .attribute("x2", x2)
                     .attribute("y2", y2)
                     .attribute("stroke", stroke)
                     .attribute("stroke-width", width));
    }

    static const char* fillOf(std::size_t i) { return kCampaignFills[i % kCampaignFills.size()]; }

    // A segment of time besides the batch cycle: the campaign's own colour,
    // hatched in the outline colour.
    void hatched(const char* cls, double x, double w, const char* fill) {
        if (w <= 0) {
            return;
        }
        rect(cls, x, kBarTop, w, kBarHeight, fill, " stroke=\"" + std::string(kOutline) + "\"");
        const double bottom = kBarTop + kBarHeight;
        for (double t = x - kBarHeight + kHatchStep / 2; t < x + w; t += kHatchStep) {
            // A line rising at 45 degrees from (t, bottom), cut to the segment.
            const double x1 = std::max(t, x);
            const double x2 = std::min(t + kBarHeight, x + w);
            if (x2 <= x1) {
                continue;
            }
            line("hatch", x1, bottom - (x1 - t), x2, bottom - (x2 - t), kOutline, "1.5");
        }
    }

    // Each campaign: the changeover before it, its batch cycles, then the
    // auxiliary time of its batches.
    void writeCampaigns() {
        double x = kLeft;
        for (std::size_t i = 0; i < plan_.products.size(); ++i) {
            const ProductPlan& p = plan_.products[i];
            const double exactChange = static_cast<double>(p.changeoverYearHours()) * scale_;
            double cycles = static_cast<double>(p.cycleYearHours()) * scale_;
            const double change =
                exactChange > 0
                    ? std::min(std::max(exactChange, kLeastChangeoverWidth), exactChange + cycles)
                    : exactChange;
            cycles -= change - exactChange;
            hatched("changeover", x, change, fillOf(i));
            rect("campaign", x + change, kBarTop, cycles, kBarHeight, fillOf(i),
                 " stroke=\"" + std::string(kOutline) + "\"");
            const double aux = static_cast<double>(p.auxiliaryYearHours()) * scale_;
            hatched("auxiliary", x + change + cycles, aux, fillOf(i));
            const double w = change + cycles + aux;
            const std::string label = "№" + std::to_string(p.number);
            if (w >= 34) {
                text(x + w / 2, kBarTop + kBarHeight / 2 + 4, label, " text-anchor=\"middle\"",
                     "#000000");
            }
            x += w;
        }
        end_ = x;
    }

    // The reserve and the overflow reach to the load limit, the whole fund
    // when none is typed.
    void writeRest() {
        const double limitEnd = kLeft + static_cast<double>(plan_.limitHours()) * scale_;
        if (plan_.fits) {
            rect("reserve", end_, kBarTop, limitEnd - end_, kBarHeight, colors_.background,
                 " stroke=\"" + colors_.text + "\" stroke-dasharray=\"4,2\"");
            if (limitEnd - end_ >= 120) {
                text((end_ + limitEnd) / 2, kBarTop + kBarHeight / 2 + 4,
                     "резерв " + hours(plan_.reserve) + " ч", " text-anchor=\"middle\"");
            }
            return;
        }
        rect("overflow", limitEnd, kBarTop - 6, end_ - limitEnd, kBarHeight + 12, colors_.alarm,
             " fill-opacity=\"0.25\" stroke=\"" + colors_.alarm + "\" stroke-width=\"2\"");
        const std::string over = plan_.hasLoadLimit() ? "сверх предела загрузки " : "сверх фонда ";
        text(std::max(limitEnd, end_ - 260), kBarTop + kBarHeight + 24,
             over + shortfallText(-plan_.reserve, sep_) + " ч", "", colors_.alarm);
    }

    // The label ends at the mark of a fund the plan fits in, else stands
    // centred over it, moved right as far as it takes to stay in the picture
    // when the plan's hours far exceed the fund.
    void writeFundMark() {
        const double fundEnd = kLeft + static_cast<double>(plan_.fund) * scale_;
        line("fund", fundEnd, kBarTop - 12, fundEnd, kBarTop + kBarHeight + 12, colors_.text, "2");
        text(kLeft, kBarTop + kBarHeight + 24, "0 ч");
        const std::string label = "фонд " + hours(plan_.fund) + " ч";
        if (plan_.fits) {
            text(fundEnd, kBarTop - 16, label, " text-anchor=\"end\"");
            return;
        }
        const double halfWidth = textWidth(label) / 2;
        text(std::max(fundEnd, kLabelMargin + halfWidth), kBarTop - 16, label,
             " text-anchor=\"middle\"");
    }

    void writeLegend() {
        for (std::size_t i = 0; i < plan_.products.size(); ++i) {
            const ProductPlan& p = plan_.products[i];
            const double y = kLegendTop + static_cast<double>(i) * kLegendRowHeight;
            rect("legend", kLeft, y - 11, 22, 14, fillOf(i),
                 " stroke=\"" + std::string(kOutline) + "\"");
            text(kLeft + 28, y, legendText(p));
        }
        const double y = kLegendTop + static_cast<double>(plan_.products.size()) * kLegendRowHeight;
        if (hasExtraTime()) {
            hatchedSwatch(kLeft, y - 11);
            text(kLeft + 28, y,
                 "штриховка: переналадка перед кампанией и вспомогательное время партий");
        }
        if (plan_.products.empty()) {
            text(kLeft, kLegendTop, busiestText(plan_, sep_));
        }
    }

    std::string legendText(const ProductPlan& p) const {
        std::string line = "Продукт №" + std::to_string(p.number) + ": " +
                           numbers::numberToText(p.batches, sep_) + " партий × " +
                           numbers::numberToText(p.cycleHours, sep_) + " ч";
        if (p.auxiliaryHours > 0) {
            line += " + " + hours(p.auxiliaryYearHours()) + " ч вспом.";
        }
        if (p.changeoverYearHours() > 0) {
            line += " + " + hours(p.changeoverYearHours()) + " ч переналадки";
        }
        return line + " = " + hours(p.hours) + " ч/год";
    }

    bool hasExtraTime() const {
        return std::any_of(plan_.products.begin(), plan_.products.end(), [](const ProductPlan& p) {
            return p.auxiliaryYearHours() > 0 || p.changeoverYearHours() > 0;
        });
    }

    void hatchedSwatch(double x, double y) {
        rect("legend", x, y, 22, 14, colors_.background, " stroke=\"" + colors_.text + "\"");
        for (const double dx : {4.0, 11.0, 18.0}) {
            line("", x + dx - 4, y + 13, x + dx + 4, y + 1, colors_.text, "1.5");
        }
    }

    const PlanResults& plan_;
    char sep_;
    ChartColors colors_;
    double height_;
    SvgDocument svg_;
    double scale_ = 1;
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

// The text of attribute `name` of the root element; empty when it has none.
std::string rootText(const std::string& svg, const std::string& name) {
    const std::size_t root = svg.find("<svg");
    const std::size_t close = svg.find('>', root);
    const std::size_t at = svg.find(" " + name + "=\"", root);
    if (root == std::string::npos || at == std::string::npos || at > close) {
        return {};
    }
    const std::size_t from = at + name.size() + 3;
    return svg.substr(from, svg.find('"', from) - from);
}

// A document's drawing as a group moved down by `y` (no line end after it), keeping the text
// attributes of its root: renderers that skip an <svg> nested in another
// draw a group.
std::string asGroup(const std::string& svg, double y) {
    const std::size_t root = svg.find("<svg");
    const std::size_t from = root == std::string::npos ? 0 : svg.find('>', root) + 1;
    const std::size_t to = svg.rfind("</svg>");
    SvgElement group("g");
    group.attribute("transform", "translate(0 " + px(y) + ")");
    for (const char* name : {"font-family", "font-size"}) {
        const std::string value = rootText(svg, name);
        if (!value.empty()) {
            // Already written as an attribute's value: kept as it is.
            group.markup(" " + std::string(name) + "=\"" + value + "\"");
        }
    }
    const std::size_t end = to == std::string::npos || to < from ? svg.size() : to;
    return group.start() + "\n" + svg.substr(from, end - from) + "</g>";
}

bool drawableSpan(long double hours) {
    return std::isfinite(hours) && hours >= 0 && hours <= kLongestBarHours;
}

}  // namespace

std::optional<std::string> planChartRefusal(const PlanResults& plan, char decimalSeparator) {
    const long double span = std::max(plan.fund, plan.hours);
    const bool drawable = drawableSpan(span) && span >= kShortestBarHours &&
                          std::all_of(plan.products.begin(), plan.products.end(),
                                      [](const ProductPlan& p) { return drawableSpan(p.hours); });
    if (drawable) {
        return std::nullopt;
    }
    return "Диаграмма плана не построена: фонд и часы плана должны лежать в пределах от " +
           numbers::numberToText(kShortestBarHours, decimalSeparator) + " до " +
           numbers::numberToText(kLongestBarHours, decimalSeparator) + " ч/год.";
}

std::string planBarSvg(const PlanResults& plan, char decimalSeparator, const ChartColors& colors) {
    if (const auto refusal = planChartRefusal(plan, decimalSeparator)) {
        throw ChartError(*refusal);
    }
    return BarWriter(plan, decimalSeparator, colors).write();
}

std::string stackedSvg(const std::string& top, const std::string& bottom) {
    const double topHeight = rootAttribute(top, "height");
    const double width = std::max(rootAttribute(top, "width"), rootAttribute(bottom, "width"));
    const double height = topHeight + rootAttribute(bottom, "height");
    SvgDocument stacked(width, height);
    stacked.addLine(asGroup(top, 0));
    stacked.addLine(asGroup(bottom, topHeight));
    return stacked.finish();
}

}  // namespace results

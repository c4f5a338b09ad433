#include "fuzz/plantgenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "numbers/numbers.h"

namespace fuzz {

namespace {

// Texts that no locale reads as a number, or that the cell check refuses.
constexpr std::array<std::string_view, 10> kFaultyTexts = {
    "", " ", "abc", "1;2;3", "--1", "1e5", "0x10", ";", "1 000", "\xd0\xb0",
};
// Characters of a text made up by the choices; no line breaks, which no cell
// can hold.
constexpr std::string_view kTextAlphabet = "0123456789,.;;eE-+ \t\"<&\\{\xd0\xff";

// Texts put together by appending: g++ 12 at -O3 misreads "literal" + string
// as an overlapping copy (-Werror=restrict).
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view part : parts) {
        out += part;
    }
    return out;
}

class Generator {
public:
    Generator(Choices& choices, char separator) : c_(choices), sep_(separator) {}

    // Percent of cells that get an unusual value; 0 gives a valid plant.
    void setFaultRate(std::uint32_t percent) { faultRate_ = percent; }

    std::string number(long double value) const { return numbers::numberToText(value, sep_); }

    // A typical value, scaled a little, or now and then an unusual one.
    std::string value(long double typical) {
        if (faultRate_ != 0 && c_.percent(faultRate_)) {
            return unusual(typical);
        }
        static constexpr std::array<long double, 8> kScales = {1,    0.5L,  0.8L, 0.9L,
                                                               1.1L, 1.25L, 1.5L, 2};
        return number(typical * kScales[c_.below(kScales.size())]);
    }

    // `typical` itself, or now and then an unusual value.
    std::string exact(long double typical) {
        if (faultRate_ != 0 && c_.percent(faultRate_)) {
            return unusual(typical);
        }
        return number(typical);
    }

    // An input that may be left empty (its default): empty `emptyPercent` %
    // of the time, else a value near `typical`.
    std::string optionalValue(std::uint32_t emptyPercent, long double typical) {
        return c_.percent(emptyPercent) ? std::string() : value(typical);
    }

    // One of `texts`, or now and then an unusual value near the first.
    template <std::size_t N>
    std::string oneOf(const std::array<std::string_view, N>& texts, long double typical) {
        if (faultRate_ != 0 && c_.percent(faultRate_)) {
            return unusual(typical);
        }
        return std::string(texts[c_.below(N)]);
    }

    // A fill-factor range "lower;upper", sometimes malformed.
    std::string fillFactor(long double lower, long double upper) {
        if (faultRate_ == 0 || !c_.percent(faultRate_)) {
            return joined({number(lower), ";", number(upper)});
        }
        switch (c_.below(7)) {
            case 0:
                return joined({number(upper), ";", number(lower)});  // reversed
            case 1:
                return number(lower);  // one part
            case 2:
                return joined({number(lower), ";", number(lower), ";", number(upper)});
            case 3:
                return joined({";", number(upper)});
            case 4:
                return "0;0";
            case 5:
                return joined({number(upper), ";", number(upper)});  // no room
            default:
                return joined({value(lower), ";", value(upper)});
        }
    }

    form::HeatRow heatRow(bool heating) {
        form::HeatRow row;
        row.check = !c_.percent(30);
        long double start = heating ? 20 : 80;
        long double end = heating ? 80 : 30;
        long double agent = heating ? 120 : 10;
        if (faultRate_ != 0 && c_.percent(faultRate_)) {
            switch (c_.below(3)) {
                case 0:
                    std::swap(start, end);
                    break;
                case 1:
                    std::swap(start, agent);
                    break;
                default:
                    agent = start;
            }
        }
        row.startTemp = value(start);
        row.endTemp = value(end);
        row.agentTemp = value(agent);
        row.selfHeat = value(0.5L);
        return row;
    }

    // A standard series of `count` items whose volumes grow from one of
    // `firsts`.
    template <std::size_t N>
    std::vector<long double> volumes(int count, const std::array<long double, N>& firsts) {
        long double volume = firsts[c_.below(N)];
        if (faultRate_ != 0 && c_.percent(faultRate_)) {
            volume = c_.below(2) == 0 ? 1e-20L : 1e20L;  // a tiny or huge series
        }
        const long double ratio = 1.2L + 0.2L * static_cast<long double>(c_.below(5));
        std::vector<long double> result;
        for (int j = 0; j < count; ++j, volume *= ratio) {
            result.push_back(volume);
        }
        if (faultRate_ != 0 && c_.percent(faultRate_)) {
            std::swap(result.front(), result.back());  // out of order
        }
        return result;
    }

private:
    std::string unusual(long double typical) {
        switch (c_.below(8)) {
            case 0:
                return "0";
            case 1:
                return tinyText();
            case 2:
                return hugeText();
            case 3:
                return joined({"-", number(typical)});  // refused by the cell check
            case 4:
                return std::string(kFaultyTexts[c_.below(kFaultyTexts.size())]);
            case 5:
                return madeUpText();
            case 6:
                return joined({number(typical), sep_ == ',' ? "." : ",", "5"});  // two separators
            default:
                return number(typical * 1e-6L);
        }
    }

    // The cell check takes only digits and separators, so tiny and huge
    // values are written out in full.
    std::string tinyText() {
        static constexpr std::array<std::size_t, 5> kZeros = {6, 20, 300, 4000, 4945};
        return joined({"0", std::string_view(&sep_, 1),
                       std::string(kZeros[c_.below(kZeros.size())], '0'), "15"});
    }
    std::string hugeText() {
        static constexpr std::array<std::size_t, 5> kZeros = {6, 20, 300, 4000, 4935};
        return joined({"15", std::string(kZeros[c_.below(kZeros.size())], '0')});
    }
    std::string madeUpText() {
        std::string text;
        for (std::uint32_t n = 1 + c_.below(10); n > 0; --n) {
            text += kTextAlphabet[c_.below(kTextAlphabet.size())];
        }
        return text;
    }

    Choices& c_;
    char sep_;
    std::uint32_t faultRate_ = 0;
};

void fillProduct(form::Form& f, int r, Generator& g) {
    f.StringGrid1.setCell(1, r, g.value(1000));
    f.StringGrid2.setCell(1, r, g.value(1000));
    f.StringGrid3.setCell(1, r, g.value(1000));
    f.StringGrid4.setCell(1, r, g.value(0.62L));
    f.StringGrid4.setCell(2, r, g.value(0.62L));
    f.StringGrid4.setCell(3, r, g.value(0.62L));
    f.StringGrid5.setCell(1, r, g.value(0.2L));
    f.StringGrid5.setCell(2, r, g.value(0.8L));
    f.StringGrid13.setCell(1, r, g.value(4190));
    f.StringGrid13.setCell(2, r, g.value(500));
    f.StringGrid11.setCell(1, r, g.value(300));
    f.StringGrid12.setCell(1, r, g.value(2));
    f.StringGrid14.setCell(1, r, g.fillFactor(0.5L, 0.8L));
    f.StringGrid14.setCell(2, r, g.fillFactor(0.5L, 0.9L));
    f.StringGrid14.setCell(3, r, g.fillFactor(0.1L, 0.9L));
    const auto index = static_cast<std::size_t>(r - 1);
    f.rowListHeat[index] = g.heatRow(true);
    f.rowListCool[index] = g.heatRow(false);
}

// Tanks are cylinders whose height follows from the volume.
void fillTanks(form::Form& f, Generator& g, int count) {
    static constexpr std::array<long double, 6> kFirst = {0.25L, 0.1L, 0.5L, 1, 0.01L, 5};
    const std::vector<long double> volumes = g.volumes(count, kFirst);
    for (int j = 0; j < count; ++j) {
        const long double v = volumes[static_cast<std::size_t>(j)];
        const long double d = std::cbrt(v);
        f.Capacity.setCell(j + 1, 0, g.value(d));
        f.Capacity.setCell(j + 1, 1, g.value(v * 4 / (3.14L * d * d)));
        f.Capacity.setCell(j + 1, 2, g.value(v));
    }
}

// A typical batch of about 1 m^3 fills an apparatus of 1,25 to 2 m^3 within
// its fill factors. The volumes are written as the series makes them, not
// scaled one by one, and a series from 1 m^3 is drawn twice as often, so
// that even a series of a few items often holds one that fits.
void fillApparatus(form::Form& f, Generator& g, int count) {
    static constexpr std::array<long double, 7> kFirst = {0.25L, 0.1L, 0.5L, 1, 0.01L, 5, 1};
    const std::vector<long double> volumes = g.volumes(count, kFirst);
    for (int j = 0; j < count; ++j) {
        const long double v = volumes[static_cast<std::size_t>(j)];
        f.Apparatus.setCell(j + 1, 0, g.exact(v));
        f.Apparatus.setCell(j + 1, 1, g.value(300 * v));
    }
}

// Mostly a few products, where the calculation is quick; now and then up to
// the window's limit of 50.
int productCount(Choices& c) {
    return c.percent(80) ? 1 + static_cast<int>(c.below(5))
                         : 1 + static_cast<int>(c.below(form::kMaxProducts));
}

int seriesCount(Choices& c, int most) {
    return form::kMinSeries + static_cast<int>(c.below(static_cast<std::uint32_t>(
                                  std::max(most, form::kMinSeries) - form::kMinSeries + 1)));
}

// Per-product plan inputs: most products have an output, some are left out;
// the extra times are as often left at their defaults as typed. Outputs of a
// plant range from what one apparatus makes easily to what takes several in
// parallel.
void fillPlanProducts(form::Plan& plan, int products, Generator& g, Choices& c) {
    static constexpr std::array<long double, 4> kOutputs = {1000, 100, 3000, 20000};
    const long double output = kOutputs[c.below(kOutputs.size())];
    static constexpr std::array<std::string_view, 6> kCampaigns = {"1", "2", "4", "12", "24", "52"};
    for (int r = 0; r < products; ++r) {
        const auto i = static_cast<std::size_t>(r);
        plan.outputs[i] = c.percent(85) ? g.value(output) : std::string();
        plan.auxiliary[i] = g.optionalValue(50, 0.5L);
        plan.changeover[i] = g.optionalValue(50, 8);
        plan.campaigns[i] = c.percent(50) ? std::string() : g.oneOf(kCampaigns, 2);
    }
    // Texts of products past the count are kept but never read.
    if (products < form::Plan::kProducts && c.percent(10)) {
        plan.outputs[static_cast<std::size_t>(products)] = g.value(output);
    }
}

// The year's plan: usually a fund, else now and then outputs with no fund
// (no plan at all). A load limit as low as 1 % leaves the changeovers alone
// past it.
void fillPlan(form::Form& f, Generator& g, Choices& c) {
    if (!c.percent(75)) {
        if (c.percent(30)) {
            f.plan.outputs[0] = g.value(1000);
        }
        return;
    }
    f.plan.fund = g.value(7920);
    static constexpr std::array<std::string_view, 5> kLoads = {"100", "90", "80", "50", "1"};
    f.plan.maxLoad = c.percent(50) ? std::string() : g.oneOf(kLoads, 90);
    fillPlanProducts(f.plan, f.SpinEdit3(), g, c);
    f.plan.steamHeat = g.optionalValue(70, 2100);
    f.plan.waterRise = g.optionalValue(70, 10);
}

// The study's settings, half of the time none at all.
void fillStudy(form::Form& f, Generator& g, Choices& c) {
    if (!c.percent(50)) {
        return;
    }
    static constexpr std::array<std::string_view, 3> kRules = {"", "largest", "entered"};
    static constexpr std::array<std::string_view, 5> kMostParallel = {"", "1", "2", "4", "1000"};
    f.study.rule = g.oneOf(kRules, 1);
    f.study.costA = g.optionalValue(40, 1000);
    f.study.costB = g.optionalValue(50, 0.6L);
    f.study.maxParallel = g.oneOf(kMostParallel, 3);
}

}  // namespace

GeneratedPlant generatePlant(Choices& choices, int mostApparatus) {
    const char separator = choices.below(2) == 0 ? ',' : '.';
    GeneratedPlant plant{separator, form::Form(separator)};
    Generator g(choices, separator);
    static constexpr std::array<std::uint32_t, 4> kFaultRates = {0, 0, 2, 15};
    g.setFaultRate(kFaultRates[choices.below(kFaultRates.size())]);

    form::Form& f = plant.form;
    f.setSearchMaxApp(choices.below(2) == 1);
    f.setSpinEdit3(productCount(choices));
    f.setSpinEdit2(seriesCount(choices, form::kMaxSeries));
    f.setSpinEdit1(seriesCount(choices, mostApparatus));
    for (int r = 1; r <= f.SpinEdit3(); ++r) {
        fillProduct(f, r, g);
    }
    f.StringGrid6.setCell(1, 1, g.value(0.05L));
    f.StringGrid6.setCell(2, 1, g.value(0.05L));
    f.StringGrid6.setCell(3, 1, g.value(0.05L));
    fillTanks(f, g, f.SpinEdit2());
    fillApparatus(f, g, f.SpinEdit1());
    if (choices.percent(5)) {
        f.EditRatioV_H = g.value(0.5L);
    }
    // The plan and the study last, on the plant they are made for.
    fillPlan(f, g, choices);
    fillStudy(f, g, choices);
    return plant;
}

}  // namespace fuzz

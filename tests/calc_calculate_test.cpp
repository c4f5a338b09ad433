#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/durations.h"
#include "calc/formulas.h"
#include "calc/numbers.h"
#include "calc_testform.h"

namespace {

using calctest::makeForm;
using calctest::PlantInput;
using calctest::runCalculate;
using report::clBlack;
using report::clRed;
using report::Entry;

struct Line {
    std::string text;
    report::Color color = clBlack;
    bool operator==(const Line&) const = default;
};

void PrintTo(const Line& line, std::ostream* os) {
    *os << (line.color == clRed ? "RED " : "") << '"' << line.text << '"';
}

constexpr report::Color R = clRed;

// The lines written after the echo, from "Расчеты: " on.
std::vector<Line> calculationLines(const std::vector<Entry>& entries) {
    std::vector<Line> lines;
    bool started = false;
    for (const Entry& e : entries) {
        started = started || (e.kind == Entry::Kind::Line && e.text == "Расчеты: ");
        if (started && e.kind == Entry::Kind::Line) {
            lines.push_back({e.text, e.color});
        }
    }
    return lines;
}

// The lines from the first that reads `from` on, up to `count` of them.
std::vector<Line> linesFrom(const std::vector<Line>& lines, const std::string& from,
                            std::size_t count) {
    auto begin =
        std::find_if(lines.begin(), lines.end(), [&](const Line& l) { return l.text == from; });
    const auto available = static_cast<std::size_t>(lines.end() - begin);
    return {begin, begin + static_cast<long>(std::min(count, available))};
}

bool contains(const std::vector<Line>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; });
}

std::string num(long double value) {
    return calc::numberToText(value, ',');
}

// One product, every fill factor within its limits from the start.
TEST(Calculate, SolvedAtOnceWritesEveryStepInBlack) {
    const auto outcome = runCalculate(makeForm(PlantInput{}));
    ASSERT_EQ(outcome.error, "");
    ASSERT_EQ(outcome.message, "");
    const std::vector<Line> expected{
        {"Расчеты: "},
        {""},
        {""},
        {"Для продукта №1: "},
        {"Постадийный материальный индекс = 0,001 м^3/кг"},
        {"Подбор размера аппарата: "},
        {"Объем реакционной массы = 1 м^3"},
        {"Пределы размера аппарата [м^3]: 1,25 <= V <= 2"},
        {"Подобран аппарат размером: V = 1,6 м^3"},
        {"Реальный коэффициент заполнения аппарата: 0,625"},
        {""},
        {"Выбран общий аппарат размером = 1,6 м^3"},
        {""},
        {"Для продукта №1: "},
        {"Реальный коэффициент заполнения аппарата: 0,625"},
        {""},
        {"Для продукта №1: "},
        {"Подбор размера емкости для входящего потока: "},
        {"Объем входящего потока: V = 0,8 м^3"},
        {"Подобрана емкость размером V = 1 м^3"},
        {"Реальный коэффициент заполнения емкости: 0,8"},
        {""},
        {"Выбран общий мерник размером = 1 м^3"},
        {""},
        {"Для продукта №1: "},
        {"Реальный коэффициент заполнения мерника для входящего потока: 0,8"},
        {""},
        {""},
        {"Для продукта №1: "},
        {"Подбор размера емкости для добавочного потока: "},
        {"Объем добавочного потока: V = 0,2 м^3"},
        {"Подобран мерник размером: V = 1 м^3"},
        {"Реальный коэффициент заполнения емкости: 0,2"},
        {""},
        {"Выбран общий мерник размером = 1 м^3"},
        {""},
        {""},
        {"Для продукта №1: "},
        {"Реальный коэффициент заполнения емкости для добавочного потока: 0,2"},
        {""},
        {"Конечный размер партии для Продукта №1: 1000 кг"},
        {""},
        {"Для продукта №1: "},
        {"Расчет длительностей: "},
        {""},
        {"Длительность загрузки входного потока = 294 с"},
        {"Длительность загрузки доб. потока = 147 с"},
        {"Длительность выгрузки = 331 с"},
        {"Площадь требуемой поверхности теплопередачи: 4,76981 м^2"},
        {"Длительность нагревания = 2843 с"},
        {"Длительность охлаждения = 1800 с"},
        {"Общая длительность ТС получения 1 партии продукта = 3,50417 ч"},
        {""},
        {""},
        {""},
    };
    EXPECT_EQ(calculationLines(outcome.entries), expected);
}

PlantInput twoProductsOfDifferentSize(int variant) {
    PlantInput plant;
    plant.products.resize(2);
    plant.products[1].batch = "600";
    plant.products[1].ffInput = "0,4;0,9";
    plant.apparatus = {{"1", "400"}, {"1,6", "500"}, {"2", "600"}};
    plant.variant = variant;
    return plant;
}

// The smallest common apparatus overfills the larger batch, which is cut to
// the upper limit.
TEST(Calculate, MinimumVariantCutsTheBatchThatOverfillsTheCommonApparatus) {
    const auto lines =
        calculationLines(runCalculate(makeForm(twoProductsOfDifferentSize(0))).entries);
    const std::vector<Line> correction{
        {"Выбран общий аппарат размером = 1 м^3"},
        {""},
        {"Для продукта №1: "},
        {"Реальный коэффициент заполнения аппарата: 1"},
        {""},
        {"Для продукта №2: "},
        {"Реальный коэффициент заполнения аппарата: 0,6"},
        {""},
        {"Для продукта №1: ", R},
        {"Реальный коэффициент заполнения больше верхнего коэф. заполнения", R},
        {"Пересчет размера партии: 800"},
        {"Пересчет объема сырья = 0,64 м^3"},
        {"Реальный коэффициент заполнения аппарата: 0,8"},
        {""},
        {"Для продукта №1: "},
    };
    EXPECT_EQ(linesFrom(lines, "Выбран общий аппарат размером = 1 м^3", correction.size()),
              correction);
    EXPECT_TRUE(contains(lines, "Конечный размер партии для Продукта №1: 800 кг"));
    EXPECT_TRUE(contains(lines, "Конечный размер партии для Продукта №2: 600 кг"));
}

// The largest apparatus any product chose (1,6 m^3; no product chose the
// 2 m^3 one) underfills the smaller batch, which is raised to the lower limit.
TEST(Calculate, MaximumVariantRaisesTheBatchThatUnderfillsTheCommonApparatus) {
    const auto lines =
        calculationLines(runCalculate(makeForm(twoProductsOfDifferentSize(1))).entries);
    const std::vector<Line> correction{
        {"Выбран общий аппарат размером = 1,6 м^3"},
        {""},
        {"Для продукта №1: "},
        {"Реальный коэффициент заполнения аппарата: 0,625"},
        {""},
        {"Для продукта №2: "},
        {"Реальный коэффициент заполнения аппарата: 0,375"},
        {""},
        {"Для продукта №2: ", R},
        {"Реальный коэффициент заполнения меньше нижнего коэф. заполнения", R},
        {"Пересчет размера партии: 800"},
        {"Пересчет объема сырья = 0,64 м^3"},
        {"Реальный коэффициент заполнения аппарата: 0,5"},
        {""},
        {"Для продукта №1: "},
    };
    EXPECT_EQ(linesFrom(lines, "Выбран общий аппарат размером = 1,6 м^3", correction.size()),
              correction);
    EXPECT_TRUE(contains(lines, "Конечный размер партии для Продукта №1: 1000 кг"));
    EXPECT_TRUE(contains(lines, "Конечный размер партии для Продукта №2: 800 кг"));
}

// Product 2 fills the common 1,6 m^3 apparatus to exactly its upper limit
// 0,8 while its own apparatus is the 2 m^3 one.
PlantInput fillOnTheUpperLimit() {
    PlantInput plant;
    plant.products.resize(2);
    auto& second = plant.products[1];
    second.batch = "1280";
    second.expIn = "0,5";
    second.expAdd = "0,5";
    second.cool = {true, "80", "30", "10", ""};
    plant.apparatus = {{"1,6", "500"}, {"2", "600"}};
    return plant;
}

TEST(Calculate, FillFactorOnItsLimitNeedsNoCorrection) {
    const auto lines = calculationLines(runCalculate(makeForm(fillOnTheUpperLimit())).entries);
    EXPECT_TRUE(contains(lines, "Подобран аппарат размером: V = 2 м^3"));
    EXPECT_TRUE(contains(lines, "Реальный коэффициент заполнения аппарата: 0,8"));
    EXPECT_TRUE(
        std::none_of(lines.begin(), lines.end(), [](const Line& l) { return l.color == clRed; }));
    EXPECT_TRUE(contains(lines, "Конечный размер партии для Продукта №2: 1280 кг"));
}

// The batch is heated and cooled in the common apparatus, so both take its
// mass (500 kg), not that of the product's own apparatus (600 kg).
TEST(Calculate, HeatingAndCoolingTakeTheMassOfTheCommonApparatus) {
    calc::CalcState state;
    const auto outcome = runCalculate(makeForm(fillOnTheUpperLimit()), state);
    ASSERT_EQ(outcome.error, "");
    ASSERT_EQ(state.products[1].pMachine.m, 600);
    ASSERT_EQ(state.mainEqipment.pMachine.m, 500);
    const double surface = static_cast<double>(state.SurfaceTrans);
    const double heatDifference = calc::GetMotPowHeat(20, 80, 120);
    const double coolDifference = calc::GetMotPowCool(80, 30, 10);
    const auto heating =
        calc::getDurationHeat(1280, 4190, 500, 500, 80, 20, surface, heatDifference, 300);
    const auto cooling =
        calc::getDurationHeat(1280, 4190, 500, 500, 80, 30, surface, coolDifference, 300);
    const auto coolingInOwn =
        calc::getDurationHeat(1280, 4190, 500, 600, 80, 30, surface, coolDifference, 300);
    ASSERT_NE(cooling, coolingInOwn);
    const auto lines = calculationLines(outcome.entries);
    const std::vector<Line> tail{
        {"Длительность нагревания = " + num(heating) + " с"},
        {"Длительность охлаждения = " + num(cooling) + " с"},
    };
    EXPECT_EQ(linesFrom(lines, tail[0].text, 2), tail);
    EXPECT_EQ(state.products[1].durationCool, cooling);
    EXPECT_EQ(state.MPHeat, static_cast<long double>(coolDifference));
}

}  // namespace

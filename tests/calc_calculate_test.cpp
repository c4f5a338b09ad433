/*
 * Runs the batch calculation on forms filled from plain plant descriptions and checks the report
 * it writes. A test edits a PlantInput, makeForm turns it into a form, runCalculate returns the
 * entries with an error and a message text, and calculationLines reduces the entries to text and
 * color for comparison. Three kinds of bad ending are told apart: red report lines when the
 * numbers have no solution, the error text for arithmetic or conversion faults, and the message
 * for refused input. Tests that inspect or reuse results pass their own CalcState, which carries
 * over from one run to the next. Expected numbers are worked from the plant values and written
 * with a decimal comma, as the report prints them.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/formulas.h"
#include "calc_testform.h"
#include "form/messages.h"
#include "numbers/numbers.h"
#include "tests/rowprint.h"

namespace {

using calctest::makeForm;
using calctest::PlantInput;
using calctest::runCalculate;
using report::clBlack;
using report::clRed;
using report::Entry;

// One report line reduced to what the tests compare, so that expected output can be written as a
// brace list.
struct Line {
    std::string text;
    // Black by default, so an expected line without a color also asserts that the line is not red.
    report::Color color = clBlack;
    // Compares text and color together; EXPECT_EQ on whole vectors and std::count both rely on it.
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Line. The RED prefix makes a mismatch in color alone visible in the failure output.
void PrintTo(const Line& line, std::ostream* os) {
    *os << (line.color == clRed ? "RED " : "") << '"' << line.text << '"';
}

constexpr report::Color R = clRed;

// The lines written after the echo, from "Расчеты: " on.
std::vector<Line> calculationLines(const std::vector<Entry>& entries) {
    std::vector<Line> lines;
    bool started = false;
    for (const Entry& e : entries) {
        // The flag latches: once the heading has been seen, later lines are kept whatever they
        // say. The match is on the full text including the trailing space; if the heading never
        // appears the result is empty.
        started = started || (e.kind == Entry::Kind::Line && e.text == "Расчеты: ");
        // Entries of another kind, such as tables, are dropped even after the heading, so expected
        // lists hold text lines only.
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
    // Zero when the text was not found, because begin is then the end iterator. The function
    // returns an empty vector and the comparison in the test fails instead of reading past the
    // end.
    const auto available = static_cast<std::size_t>(lines.end() - begin);
    // The smaller of the two counts keeps the range inside the report when fewer lines are left
    // than asked for. A caller may therefore pass lines.size() to get everything up to the end.
    return {begin, begin + static_cast<long>(std::min(count, available))};
}

// Matches a complete line, not a part of one, and ignores the color. EXPECT_FALSE on it thus rules
// the line out in black and in red.
bool contains(const std::vector<Line>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.text == text; });
}

// One product, every fill factor within its limits from the start.
TEST(Calculate, SolvedAtOnceWritesEveryStepInBlack) {
    const auto outcome = runCalculate(makeForm(PlantInput{}));
    ASSERT_EQ(outcome.error, "");
    ASSERT_EQ(outcome.message, "");
    // The whole report is compared, so blank lines and their number count too. The chain is 1000
    // kg * 0,001 = 1 m^3, limits 1 / 0,8 = 1,25 and 1 / 0,5 = 2, fill 1 / 1,6 = 0,625. The five
    // durations add up to 5415 s while the total of 3,50417 h is 12615 s; the other 7200 s belong
    // to the cycle but have no line of their own.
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

// At 0,001 m^3/kg product 1 needs 1 m^3 and accepts 1,25 to 2 m^3, so it takes 1,6; product 2
// needs 0,6 m^3, accepts 0,75 to 1,2 and takes 1. The two choices differ, so the variant decides
// the common apparatus: 0 takes the smaller, 1 the larger.
PlantInput twoProductsOfDifferentSize(int variant) {
    PlantInput plant;
    plant.products.resize(2);
    plant.products[1].batch = "600";
    // The 600 kg batch brings 0,48 m^3 of input, which fills a 1 m^3 tank to 0,48. A lower limit
    // of 0,4 accepts that; with 0,5 the tank would force a second correction and blur the one
    // under test.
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
    // Product 1 fills the 1 m^3 apparatus to 1 / 1 = 1, above 0,8, so its batch becomes 0,8 * 1 /
    // 0,001 = 800 kg and its input 800 * 0,0008 = 0,64 m^3. Only the product heading and the
    // reason are red; the recalculated values are black. The last line belongs to the next step
    // and shows that product 2 gets no correction.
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
    // The final sizes show that later steps leave the cut batch alone and that product 2 keeps
    // what was entered.
    EXPECT_TRUE(contains(lines, "Конечный размер партии для Продукта №1: 800 кг"));
    EXPECT_TRUE(contains(lines, "Конечный размер партии для Продукта №2: 600 кг"));
}

// The largest apparatus any product chose (1,6 m^3; no product chose the
// 2 m^3 one) underfills the smaller batch, which is raised to the lower limit.
TEST(Calculate, MaximumVariantRaisesTheBatchThatUnderfillsTheCommonApparatus) {
    const auto lines =
        calculationLines(runCalculate(makeForm(twoProductsOfDifferentSize(1))).entries);
    // Product 2 fills 0,6 / 1,6 = 0,375, below 0,5, so its batch is raised to 0,5 * 1,6 / 0,001 =
    // 800 kg. Product 1 stays at 0,625, within its limits, and gets no red lines.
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
    // 1280 kg at 0,001 m^3/kg make 1,28 m^3, and 1,28 / 1,6 = 0,8. Changing the batch, the limits
    // or the apparatus sizes moves the fill off the limit and takes the point out of both tests
    // that use this plant.
    PlantInput plant;
    plant.products.resize(2);
    auto& second = plant.products[1];
    second.batch = "1280";
    second.expIn = "0,5";
    second.expAdd = "0,5";
    // Cooling from 80 to 30 with a coolant at 10, so the differences at the two ends are 70 and
    // 20. The last field, the hours for cooling by itself, stays empty because the row is switched
    // to a carrier.
    second.cool = {true, "80", "30", "10", ""};
    plant.apparatus = {{"1,6", "500"}, {"2", "600"}};
    return plant;
}

TEST(Calculate, FillFactorOnItsLimitNeedsNoCorrection) {
    const auto lines = calculationLines(runCalculate(makeForm(fillOnTheUpperLimit())).entries);
    // Confirms the premise: product 2 chose 2 m^3 for itself, so the 0,8 below comes from the
    // common apparatus.
    EXPECT_TRUE(contains(lines, "Подобран аппарат размером: V = 2 м^3"));
    EXPECT_TRUE(contains(lines, "Реальный коэффициент заполнения аппарата: 0,8"));
    // A fill equal to the limit must not count as above it. If it did, red correction lines would
    // appear here.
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
    // These two are asserted first because the test can tell the masses apart only while they
    // differ; with equal apparatus the durations would match either way.
    ASSERT_EQ(state.products[1].pMachine.m, 600);
    ASSERT_EQ(state.mainEqipment.pMachine.m, 500);
    // Worked by hand: D = (1,6 * 2 / 3,14)^(1/3) = 1,00633 m, the batch 0,8 of
    // the height 2 D, so S = 3,14 D 1,6 D + 3,14 D^2 / 4 = 5,88277 m^2. The
    // mean differences are 60 / ln(100 / 40) = 65,4814 K and 50 / ln(70 / 20)
    // = 39,91178 K; heating takes (1280 * 4190 + 500 * 500) 60 / (S 65,4814 *
    // 300) = 2914,3 s and cooling the same over 50 K at 39,91178 K 3984,5 s
    // (4020,0 s with the 600 kg of the product's own apparatus).
    const auto lines = calculationLines(outcome.entries);
    EXPECT_TRUE(contains(lines, "Площадь требуемой поверхности теплопередачи: 5,88277 м^2"));
    // Durations are printed in whole seconds, 2914,3 as 2914 and 3984,52 as 3985. With the 600 kg
    // apparatus heating would take about 2940 s, so both lines reveal the wrong mass.
    const std::vector<Line> tail{
        {"Длительность нагревания = 2914 с"},
        {"Длительность охлаждения = 3985 с"},
    };
    EXPECT_EQ(linesFrom(lines, tail[0].text, 2), tail);
    EXPECT_EQ(state.products[1].durationCool, 3985);
    // The state has one field for the mean temperature difference. Cooling of product 2 is
    // calculated last, so it holds that value and no longer the 65,4814 K of heating.
    EXPECT_NEAR(static_cast<double>(state.MPHeat), 39.9117800073964, 1e-9);
}

TEST(Calculate, NoFittingApparatusForTheFirstProductEndsAfterTwoRedLines) {
    PlantInput plant;
    plant.products.resize(2);
    // Both sizes lie above the accepted range of 1,25 to 2 m^3.
    plant.apparatus = {{"3", "700"}, {"4", "800"}};
    const auto outcome = runCalculate(makeForm(plant));
    EXPECT_EQ(outcome.error, "");
    // The list ends with product 1 although two products are entered: the search stops at the
    // first one without an apparatus. This is a normal ending with red lines, hence the empty
    // error.
    const std::vector<Line> expected{
        {"Расчеты: "},
        {""},
        {"Для продукта 1 аппарат подходящего размера не найден ", R},
        {"Пределы размера аппарата [м^3]: 1,25 <= V <= 2", R},
    };
    EXPECT_EQ(calculationLines(outcome.entries), expected);
}

TEST(Calculate, NoFittingInputTankEndsAfterABlankAndThreeRedLines) {
    PlantInput plant;
    // The third column is the volume, here 0,5 and 0,6 m^3, both too small for 0,8 m^3 of input.
    plant.tanks = {{"0,8", "1", "0,5"}, {"0,9", "1", "0,6"}};
    const auto lines = calculationLines(runCalculate(makeForm(plant)).entries);
    // The bounds in the last line are the volume divided by the fill limits: 0,8 / 0,9 =
    // 0,888888888888889 and 0,8 / 0,5 = 1,6.
    const std::vector<Line> tail{
        {"Объем входящего потока: V = 0,8 м^3"},
        {""},
        {"Мерник подходящего размера не найден ", R},
        {"Добавьте мерник подходящего размера в таблицу \"Стандартный ряд мерников\" ", R},
        {"Объем мерника должен быть не менее 0,888888888888889 м^3 и не более 1,6м^3", R},
    };
    // Without this check a shorter report would make lines.end() minus the tail size point before
    // the beginning, which is undefined behavior.
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<Line>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
}

TEST(Calculate, NoFittingAdditiveTankEndsWithThreeRedLinesAtOnce) {
    PlantInput plant;
    // Equal limits shrink the accepted range to a single size, 0,2 / 0,1 = 2 m^3, which is why
    // both bounds in the message read 2.
    plant.products[0].ffAdditive = "0,1;0,1";
    const auto lines = calculationLines(runCalculate(makeForm(plant)).entries);
    // Unlike the input tank case, no blank line stands between the volume and the first red line.
    const std::vector<Line> tail{
        {"Объем добавочного потока: V = 0,2 м^3"},
        {"Мерник подходящего размера не найден ", R},
        {"Добавьте мерник подходящего размера в таблицу \"Стандартный ряд мерников\" ", R},
        {"Объем мерника должен быть не менее 2 м^3 и не более 2м^3", R},
    };
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<Line>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
}

// The only tank large enough (2 m^3) is filled below its lower limit; the
// raised batch overfills the apparatus, so a second iteration takes the
// larger apparatus.
PlantInput inputTankTooLarge() {
    PlantInput plant;
    // With an upper limit of 0,7 the first round still accepts 1,6 m^3 (1 / 1,6 = 0,625), but the
    // raised batch of 1,25 m^3 does not fit it.
    plant.products[0].ffMachine = "0,5;0,7";
    plant.tanks = {{"1,4", "1,3", "2"}, {"1,6", "1,5", "3"}};
    plant.apparatus = {{"1,6", "500"}, {"2", "600"}};
    return plant;
}

TEST(Calculate, InputTankCorrectionRechecksTheApparatusAndIteratesAgain) {
    const auto lines = calculationLines(runCalculate(makeForm(inputTankTooLarge())).entries);
    // The tank is filled 0,8 / 2 = 0,4, below 0,5, so the input is raised to 1 m^3 and the batch
    // to 1000 * 1 / 0,8 = 1250 kg. The recheck gives 1,25 / 1,6 = 0,78125, above 0,7, and is
    // printed red. The round still goes on to the additive tank before a new one starts.
    const std::vector<Line> correction{
        {"Реальный коэффициент заполнения мерника для входящего потока: 0,4"},
        {""},
        {"Реальный коэффициент заполнения меньше нижнего коэф. заполнения", R},
        {"Пересчет размера партии: 1250 кг"},
        {"Пересчет объема входящего потока V = 1 м^3"},
        {"Реальный коэффициент заполнения емкости: 0,5"},
        {""},
        {"Для продукта №1: "},
        {"Реальный коэффициент заполнения аппарата: 0,78125", R},
        {""},
        {""},
        {""},
        {"Для продукта №1: "},
        {"Подбор размера емкости для добавочного потока: "},
    };
    EXPECT_EQ(linesFrom(lines, correction[0].text, correction.size()), correction);
    // The second round must be announced once and in red. Together with the two absent lines below
    // this shows that it solved the problem: 1,25 / 2 = 0,625 lies within 0,5 to 0,7.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Line{"------------Расчет #2------------", R}),
              1);
    EXPECT_FALSE(contains(lines, "------------Расчет #3------------"));
    EXPECT_FALSE(contains(lines, "Решение было не найдено"));
    EXPECT_TRUE(contains(lines, "Подобран аппарат размером: V = 2 м^3"));
    EXPECT_TRUE(contains(lines, "Конечный размер партии для Продукта №1: 1250 кг"));
    // The durations are calculated after a round has passed, so this heading confirms that the run
    // went on to the end.
    EXPECT_TRUE(contains(lines, "Расчет длительностей: "));
}

// The additive tank is filled below its lower limit; the raised batch
// overfills both the apparatus and the input tank. In the second iteration
// the additive tank is filled to exactly its lower limit 0,3.
TEST(Calculate, AdditiveTankCorrectionRechecksApparatusAndInputTank) {
    PlantInput plant;
    plant.products[0].ffAdditive = "0,3;0,9";
    const auto lines = calculationLines(runCalculate(makeForm(plant)).entries);
    // The additive fills 0,2 of a 1 m^3 tank, so the batch grows by 0,3 / 0,2 to 1500 kg. That
    // gives 1,5 / 1,6 = 0,9375 in the apparatus, above 0,8, and 1,2 / 1 = 1,2 in the input tank,
    // above 0,9. Both rechecks are reported before the next round begins.
    const std::vector<Line> correction{
        {"Реальный коэффициент заполнения емкости для добавочного потока: 0,2"},
        {"Для продукта №1: ", R},
        {"Реальный коэффициент заполнения емкости для добавочного потока меньше нижнего коэф. "
         "заполнения",
         R},
        {"Пересчет размера партии: 1500 кг"},
        {"Пересчет объема добавочного потока = 0,3 м^3"},
        {"Реальный коэффициент заполнения емкости: 0,3"},
        {""},
        {"Для продукта №1: "},
        {"Реальный коэффициент заполнения аппарата: 0,9375", R},
        {""},
        {""},
        {"Для продукта №1: "},
        {"Реальный коэффициент заполнения емкости для входного потока: 1,2", R},
        {""},
        {"------------Расчет #2------------", R},
    };
    EXPECT_EQ(linesFrom(lines, correction[0].text, correction.size()), correction);
    // Everything from the heading of round 2 to the end of the report, since the count asked for
    // is the length of the whole list.
    const auto secondRound = linesFrom(lines, "------------Расчет #2------------", lines.size());
    EXPECT_TRUE(contains(secondRound,
                         "Реальный коэффициент заполнения емкости для добавочного "
                         "потока: 0,3"));
    // The heading of the round is red itself, so lines that start with a dash are left out. Any
    // other red line would mean that a fill of exactly 0,3 was taken as below the limit.
    EXPECT_TRUE(std::none_of(secondRound.begin(), secondRound.end(),
                             [](const Line& l) { return l.color == clRed && l.text[0] != '-'; }));
    EXPECT_TRUE(contains(lines, "Конечный размер партии для Продукта №1: 1500 кг"));
}

// Product 1's own input tank (1,5 m^3) fits, the common one (1 m^3) is
// overfilled; cutting the batch underfills the apparatus, and the next
// iteration raises it again: no iteration passes.
PlantInput neverSolved() {
    // Product 1 fills the common 1 m^3 tank to 0,8, above 0,7, and is cut to 0,7 / 0,0008 = 875
    // kg. That is 0,875 / 1,6 = 0,547 of the apparatus, below 0,6, so it is raised to 0,6 * 1,6 /
    // 0,001 = 960 kg. Now 0,768 m^3 overfills the tank again, and the cycle repeats.
    PlantInput plant;
    plant.products.resize(2);
    plant.products[0].ffMachine = "0,6;0,8";
    plant.products[0].ffInput = "0,5;0,7";
    return plant;
}

TEST(Calculate, NineIterationsWithoutSolutionEndWithFinalBatchSizes) {
    const auto lines = calculationLines(runCalculate(makeForm(neverSolved())).entries);
    // Starts at 2 because the first round has no heading.
    for (int k = 2; k <= 9; ++k) {
        EXPECT_TRUE(contains(lines, "------------Расчет #" + std::to_string(k) + "------------"))
            << k;
    }
    EXPECT_FALSE(contains(lines, "------------Расчет #10------------"));
    // The failure is reported in red, yet the final batch sizes follow; product 1 keeps the 875 kg
    // of its last cut. No durations come after them.
    const std::vector<Line> tail{
        {"Решение было не найдено", R},
        {""},
        {"Конечный размер партии для Продукта №1: 875 кг"},
        {"Конечный размер партии для Продукта №2: 1000 кг"},
    };
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<Line>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
    // The raise to 960 kg proves that the rounds really swing between the two limits and do not
    // just repeat the same cut.
    EXPECT_TRUE(contains(lines, "Пересчет размера партии: 960"));
}

// The diameter follows the entered ratio of diameter to height; at 0,5 it is
// that of a cylinder twice as high as wide.
struct RatioCase {
    const char* ratio;
    // Compared with EXPECT_EQ and no tolerance, so the cases must use the same long double
    // arithmetic and the same 3.14 as the calculation. With H = D / ratio the volume gives D^3 = 4
    // * 1,6 * ratio / 3,14, hence the factors 2, 4 and 1 in the cases.
    long double diameter;
    // For ratio 0,5 the liquid stands 0,625 * 1,00633 / 0,5 = 1,258 m high and the areas relate as
    // 1,00633^2 / 0,05^2 = 405, so 405 * 2 sqrt(1,258) / (0,62 sqrt(19,6)) gives about 331 s.
    int unloadingSeconds;  // worked by hand from the diameter
};

void PrintTo(const RatioCase& c, std::ostream* os) {
    *os << "ratio " << rowprint::quoted(c.ratio) << " -> diameter " << rowprint::number(c.diameter);
}

class RatioTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(RatioTest, ApparatusDiameterAndUnloadingFollowTheRatio) {
    form::Form f = makeForm(PlantInput{});
    // Set on the finished form as text, so it passes through the same conversion as typed input.
    f.EditRatioV_H = GetParam().ratio;
    calc::CalcState state;
    const auto outcome = runCalculate(f, state);
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(state.DMachine, GetParam().diameter);
    // The batch fills 0,625 of the apparatus, H = 0,625 D / ratio high; it
    // flows out in 3,14 D^2 / 4 * 2 sqrt(H) / (3,14 0,05^2 / 4 * 0,62 sqrt(19,6)).
    const int unloading = GetParam().unloadingSeconds;
    EXPECT_TRUE(contains(calculationLines(outcome.entries),
                         "Длительность выгрузки = " + std::to_string(unloading) + " с"));
    // The stored duration must equal the printed one.
    EXPECT_EQ(state.products[0].durationUploadOutStr, unloading);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Calculate, RatioTest, ::testing::Values(
    RatioCase{"0,5",  std::pow(1.6L * 2 / 3.14L, 1.0L / 3.0L), 331},  // 331,04 s
    RatioCase{"1",    std::pow(1.6L * 4 / 3.14L, 1.0L / 3.0L), 417},  // 417,08 s
    RatioCase{"0,25", std::pow(1.6L / 3.14L, 1.0L / 3.0L),     263}), // 262,74 s
    [](const auto& info) { return "Ratio" + rowprint::testName(info.param.ratio); });
// clang-format on

// A carrier colder than the batch, or a coolant warmer, cannot do the job:
// one red line and the calculation ends there.
struct ImpossibleCase {
    const char* name;
    form::HeatRow heat;
    form::HeatRow cool;
    // Holds the last black line as well as the red one, which pins the step at which the
    // calculation stopped.
    std::vector<Line> tail;
};

// A heating or cooling row as the window shows it: by a carrier with its
// three temperatures, or by itself in the given hours.
std::string shown(const form::HeatRow& row) {
    if (row.check) {
        return "carrier " + rowprint::quoted(row.startTemp) + " -> " +
               rowprint::quoted(row.endTemp) + " by " + rowprint::quoted(row.agentTemp);
    }
    return "self " + rowprint::quoted(row.selfHeat) + " h";
}

void PrintTo(const ImpossibleCase& c, std::ostream* os) {
    *os << c.name << ": heating " << shown(c.heat) << ", cooling " << shown(c.cool);
}

class ImpossibleHeatExchangeTest : public ::testing::TestWithParam<ImpossibleCase> {};

TEST_P(ImpossibleHeatExchangeTest, EndsWithOneRedLine) {
    PlantInput plant;
    // The second product is there to show that the first one's failure ends the run for both.
    plant.products.resize(2);
    plant.products[0].heat = GetParam().heat;
    plant.products[0].cool = GetParam().cool;
    const auto outcome = runCalculate(makeForm(plant));
    EXPECT_EQ(outcome.error, "");
    const auto lines = calculationLines(outcome.entries);
    const auto& tail = GetParam().tail;
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<Line>(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
    // The heading is written for each product whose durations are started, so a count of one
    // proves that product 2 was never reached.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), Line{"Расчет длительностей: "}), 1);
}

// One hour without a carrier, the 3600 s expected in the WarmCoolant case. The temperatures may
// stay empty because they are not needed for such a row.
const form::HeatRow kSelf{false, "", "", "", "1"};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Calculate, ImpossibleHeatExchangeTest, ::testing::Values(
    ImpossibleCase{"ColdCarrier",  {true, "20", "80", "10", ""}, kSelf,
                   {{"Площадь требуемой поверхности теплопередачи: 4,76981 м^2"},
                    {"Для продукта №1: нагревание невозможно при заданных температурах", R}}},
    ImpossibleCase{"WarmCoolant",  kSelf, {true, "80", "20", "90", ""},
                   {{"Длительность нагревания = 3600 с"},
                    {"Для продукта №1: охлаждение невозможно при заданных температурах", R}}}),
    rowprint::byName);
// clang-format on

// A fault of the platform ends the command where it arises; the lines written
// before it stay.
struct FaultCase {
    const char* name;
    // Applied after the plant has been given two products, so a case may change products[1].
    std::function<void(PlantInput&)> edit;
    // Kept as text because some cases need a ratio that does not convert, such as one with a point
    // or an empty one.
    const char* ratio;
    // A carrier at the start temperature makes one end difference zero, and one at 50, between 20
    // and 80, makes the two differ in sign, so the logarithm of their ratio fails. A carrier at 10
    // leaves both negative and their ratio positive, which is why that case ends in a red line and
    // not here.
    const char* error;
    // Text of the very last entry, which shows how far the run got. The ratio cases stop after the
    // heading of the durations, so the ratio is not converted before that point.
    const char* lastLine;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class CalculationFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CalculationFaultTest, KeepsTheLinesWrittenBefore) {
    PlantInput plant;
    plant.products.resize(2);
    GetParam().edit(plant);
    form::Form f = makeForm(plant);
    f.EditRatioV_H = GetParam().ratio;
    const auto outcome = runCalculate(f);
    EXPECT_EQ(outcome.error, GetParam().error);
    // front() and back() below are undefined on an empty list.
    ASSERT_FALSE(outcome.entries.empty());
    EXPECT_EQ(outcome.entries.front().text, "Исходные данные:");
    EXPECT_EQ(outcome.entries.back().text, GetParam().lastLine);
}

// clang-format off
const FaultCase kFaults[] = {
    {"ZeroAdditiveDensity",   [](PlantInput& p) { p.products[1].densAdd = "0"; },       "0,5", "Floating point division by zero", ""},
    {"ZeroMachineUpperLimit", [](PlantInput& p) { p.products[0].ffMachine = "0,5;0"; }, "0,5", "Floating point division by zero", ""},
    {"ZeroInputConsumption",  [](PlantInput& p) { p.products[0].expIn = "0"; p.products[0].expAdd = "1"; },        "0,5", "Floating point division by zero", "Реальный коэффициент заполнения меньше нижнего коэф. заполнения"},
    {"ZeroNozzle",            [](PlantInput& p) { p.nozzleRaw = "0"; },                 "0,5", "Floating point division by zero", "Расчет длительностей: "},
    {"ZeroFlowOfSecond",      [](PlantInput& p) { p.products[1].flowOut = "0"; },       "0,5", "Floating point division by zero", "Расчет длительностей: "},
    {"RatioWithPoint",        [](PlantInput&) {},                                        "0.5", "'0.5' is not a valid floating point value", "Расчет длительностей: "},
    {"RatioEmpty",            [](PlantInput&) {},                                        "",    "'' is not a valid floating point value", "Расчет длительностей: "},
    {"RatioZero",             [](PlantInput&) {},                                        "0",   "Invalid floating point operation", "Расчет длительностей: "},
    {"RatioNegative",         [](PlantInput&) {},                                        "-1",  "Invalid floating point operation", "Расчет длительностей: "},
    {"CarrierAtStart",        [](PlantInput& p) { p.products[0].heat.agentTemp = "20"; }, "0,5", "Floating point division by zero", "Площадь требуемой поверхности теплопередачи: 4,76981 м^2"},
    {"CarrierBetween",        [](PlantInput& p) { p.products[0].heat.agentTemp = "50"; }, "0,5", "Invalid floating point operation", "Площадь требуемой поверхности теплопередачи: 4,76981 м^2"},
    {"ZeroHeatTransfer",      [](PlantInput& p) { p.products[0].heatTransfer = "0"; }, "0,5", "Floating point division by zero", "Площадь требуемой поверхности теплопередачи: 4,76981 м^2"},
    {"HeatingBeyond32Bits",   [](PlantInput& p) { p.products[0].heatTransfer = "0,0000001"; }, "0,5", "Invalid floating point operation", "Площадь требуемой поверхности теплопередачи: 4,76981 м^2"},
    {"OverallOfSecondOverflows", [](PlantInput& p) { p.products[1].reaction = "1" + std::string(4930, '0'); }, "0,5", "Floating point overflow", "Длительность охлаждения = 1800 с"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Calculate, CalculationFaultTest, ::testing::ValuesIn(kFaults),
                         rowprint::byName);

// Every scenario of this file, faulty or not, prints numbers only.
TEST(Calculate, NeverPrintsNanOrInfinity) {
    std::vector<form::Form> forms;
    for (const auto& plant :
         {PlantInput{}, twoProductsOfDifferentSize(0), twoProductsOfDifferentSize(1),
          fillOnTheUpperLimit(), inputTankTooLarge(), neverSolved()}) {
        forms.push_back(makeForm(plant));
    }
    for (const FaultCase& fault : kFaults) {
        PlantInput plant;
        // Repeats the setup of CalculationFaultTest, since the edits may reach for the second
        // product.
        plant.products.resize(2);
        fault.edit(plant);
        forms.push_back(makeForm(plant));
        forms.back().EditRatioV_H = fault.ratio;
    }
    for (const form::Form& f : forms) {
        // Lines written before a fault are checked too. A run that stops ahead of the calculation
        // heading contributes no lines.
        for (const Line& line : calculationLines(runCalculate(f).entries)) {
            EXPECT_EQ(line.text.find("NAN"), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find("INF"), std::string::npos) << line.text;
        }
    }
}

// The state left by one run (corrected batch sizes, chosen equipment) must
// not leak into the next.
TEST(Calculate, UnchangedFormGivesIdenticalReports) {
    // One plant solved at once, one whose batch is corrected, and one that ends unsolved at 875 kg
    // although 1000 were entered. The second run must start from the form again, not from what the
    // first left behind.
    for (const auto& plant : {PlantInput{}, inputTankTooLarge(), neverSolved()}) {
        const form::Form f = makeForm(plant);
        // Shared by both runs on purpose; a fresh state for each would hide any carry-over.
        calc::CalcState state;
        const auto first = runCalculate(f, state);
        const auto second = runCalculate(f, state);
        // Must hold before the loop, which indexes both lists by the same k.
        ASSERT_EQ(second.entries.size(), first.entries.size());
        for (std::size_t k = 0; k < first.entries.size(); ++k) {
            EXPECT_EQ(second.entries[k].text, first.entries[k].text) << k;
            EXPECT_EQ(second.entries[k].color, first.entries[k].color) << k;
            EXPECT_EQ(second.entries[k].table, first.entries[k].table) << k;
        }
    }
}

// Three runs share one state while the number of products goes from 3 to 2 and back, to check that
// the per-product lists follow the form.
TEST(Calculate, FewerProductsShortenTheStateAndMoreAddZeroedOnes) {
    PlantInput plant;
    plant.products.resize(3);
    form::Form f = makeForm(plant);
    calc::CalcState state;
    runCalculate(f, state);
    f.setSpinEdit3(2);
    runCalculate(f, state);
    EXPECT_EQ(state.NumbOfProduct, 2);
    EXPECT_EQ(state.products.size(), 2u);
    EXPECT_EQ(state.productHeat.size(), 2u);
    EXPECT_EQ(state.capacityAddStrFillFactor.size(), 2u);
    f.setSpinEdit3(3);
    // The refused row stops the third run before anything is calculated, so the state still shows
    // product 3 as it was when added again.
    f.rowListHeat[2] = form::HeatRow{};  // an empty third heating row: M10
    const auto outcome = runCalculate(f, state);
    EXPECT_EQ(outcome.message, form::kMsgSelfHeatTime);
    ASSERT_EQ(state.products.size(), 3u);
    EXPECT_EQ(state.products[2].pBatchSize, 1000);  // the grid kept its text
    // The first run had calculated a duration for the third product; zero shows that the old
    // record was dropped and not revived.
    EXPECT_EQ(state.products[2].durationOverall, 0);
    // Likewise zero and not the start temperature read in the first run.
    EXPECT_EQ(state.productHeat[2].startTemp, 0);
}

}  // namespace

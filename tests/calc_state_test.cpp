// The calculation state after Calculate, read as numbers: chosen equipment,
// corrected batch sizes, fill factors, durations. The plants keep every
// stream, limit, nozzle and product apart, so a slip between two of them
// moves the quantity its row names. Values are worked out by hand from the
// formulas; a regenerated report cannot hide a change here.

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc_testform.h"
#include "numbers/numbers.h"
#include "tests/rowprint.h"

namespace {

using calc::Capacity;
using calc::machine;
using calc::product;
using calc::RealFillFactor;
using calctest::asymmetricPlant;
using calctest::makeForm;
using calctest::PlantInput;
using calctest::runCalculate;

// One run of Calculate, kept whole. Quantities read numbers from the state or lines from the
// outcome, so both must come from the same run.
struct Result {
    calc::CalcState state;
    calctest::Outcome outcome;
};

Result calculateOn(const PlantInput& plant) {
    Result r;
    r.outcome = runCalculate(makeForm(plant), r.state);
    return r;
}

// The iterations the run went through: the first has no header line.
long double iterations(const Result& r) {
    // Counts the lines that begin with the iteration header; rfind with position 0 matches at the
    // start of the line alone. Eight headers therefore mean nine iterations, as recheckNeverPasses
    // expects. A report without headers also gives 1, so the count says nothing about whether the
    // run succeeded.
    const auto lines = calctest::lineTexts(r.outcome.entries);
    return 1 + std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
               return line.rfind("------------Расчет #", 0) == 0;
           });
}

using Quantity = std::function<long double(const Result&)>;

// A field of product i, reached through nested members.
template <typename... Members>
Quantity of(int i, Members... members) {
    // The fold applies the member pointers from left to right: of(0, &P::DemUnit,
    // &calc::limitSize::left) reads products[0].DemUnit.left. The index counts from 0, while the
    // report numbers products from 1. The pointers are captured by copy because the returned
    // function outlives this call.
    return [=](const Result& r) -> long double {
        // at() throws when the run left fewer products than the row expects, so the row fails
        // instead of reading past the end.
        return (r.state.products.at(static_cast<std::size_t>(i)).*....*members);
    };
}

// A field of the common equipment.
template <typename... Members>
Quantity common(Members... members) {
    // The same fold as in of(), started at the equipment shared by all products, so a row can
    // compare a product's own tank with the common one: 0,6 against 0,8 m^3 for the second
    // product's input.
    return [=](const Result& r) -> long double { return (r.state.mainEqipment.*....*members); };
}

// Argument 1 makes the largest of the products' own items the common one: of 1,6 and 1 m^3 the
// apparatus is 1,6. The wrapper takes no arguments because the tables store a plain function
// pointer.
PlantInput asymmetricMax() {
    return asymmetricPlant(1);
}

// Argument 0 makes the smallest item the common one, here the 1 m^3 apparatus. The first product
// needs at least 1,35294 m^3 for its batch, so this choice forces the cut to 739,13044 that the
// rows check.
PlantInput asymmetricMin() {
    return asymmetricPlant(0);
}

// The second product's additive stream underfills the common additive tank;
// raising its batch leaves every re-check within limits, so one iteration
// solves it. The first product's input tank is filled to 0,9375: within its
// input-tank limits (0,45;0,95), beyond its additive-tank limits (0,2;0,75).
PlantInput additiveCorrection() {
    PlantInput plant = asymmetricPlant(1);
    // Lower and upper limit, parted by a semicolon. The common tank of 0,6 m^3 holds 0,31111 m^3,
    // a fill of 0,51852, which is below 0,55. The batch of 700 grows in proportion to 742,5, and
    // the volume to 0,33 m^3, which is exactly 0,55 of the tank.
    plant.products[1].ffAdditive = "0,55;0,85";
    return plant;
}

// Product 1's additive correction overfills its input tank at every
// iteration, so no iteration passes; product 2's own input tank (1,5 m^3) is
// larger than the common one (1 m^3) in the first.
PlantInput recheckNeverPasses() {
    PlantInput plant;
    // Must come before the assignments below, which need both products to exist. The second starts
    // with the default input, so it differs from a default product by its batch alone.
    plant.products.resize(2);
    // The lower limit of 0,3 is what raises the first product's batch, to 1500 by the last
    // iteration. Its input stream then fills the common tank to 1,2, which no input limit can
    // accept.
    plant.products[0].ffAdditive = "0,3;0,9";
    // Input volume grows with the batch: 0,9 m^3 at 1125 makes 1,04 m^3 at 1300. That is more than
    // a 1 m^3 tank holds, so the product chooses 1,5 m^3 for itself, and the common tank later
    // cuts its batch to 1125.
    plant.products[1].batch = "1300";
    return plant;
}

// A self-cooling time of 0,0001 h: 0,36 s, kept with its fraction.
PlantInput shortSelfCooling() {
    PlantInput plant = asymmetricPlant(1);
    // With the flag false the carrier fields stay empty and the time in the last field counts:
    // 0,0001 * 3600 = 0,36 s. Rounding to whole seconds would give 0. The second product then adds
    // no mean difference of its own, which is why that row expects 39,91178 here and 45,51196 in
    // asymmetricMax.
    plant.products[1].cool = {false, "", "", "", "0,0001"};
    return plant;
}

// One row: a plant, one number to read after its run, and the value worked out by hand. Test names
// made from the rows must be unique and use letters, digits or underscores, as GoogleTest
// requires.
struct StateCase {
    const char* name;
    // A function rather than a finished plant, so the input is built anew when the test runs and
    // no row can change another's.
    PlantInput (*plant)();
    Quantity quantity;
    // In the unit of the field read. Step durations are in seconds but durationOverall is in
    // hours: for the second product 236 + 257 + 120 + 5400 + 2556 + 10800 = 19369 s, which is
    // 5,38028 h.
    long double expected;
};

// GoogleTest finds this overload by the argument's type, so it must stay in the namespace of
// StateCase. Without it a failing row would print as raw bytes.
void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name << " (expected " << numbers::numberToText(c.expected, ',') << ")";
}

// Holds no shared setup: every row calculates its plant again, so rows can be added, removed or
// run alone.
class StateAfterCalculate : public ::testing::TestWithParam<StateCase> {};

// Values print with five decimals; a slip moves them by far more.
constexpr long double kTolerance = 1e-7L;

// The quantity is read after the run has ended with neither an error nor a message. The ASSERTs
// leave the test at once otherwise, so a stopped run is reported as such and not as a wrong
// number.
TEST_P(StateAfterCalculate, HoldsTheWorkedOutValue) {
    const Result r = calculateOn(GetParam().plant());
    ASSERT_EQ(r.outcome.error, "");
    ASSERT_EQ(r.outcome.message, "");
    EXPECT_NEAR(GetParam().quantity(r), GetParam().expected, kTolerance);
}

// Compared unrounded: its row states the formula itself, the cube root of 1,6 * 2 / 3,14, and not
// a five-decimal value. The 3,14 is part of the expected result; a more exact pi would miss the
// tolerance.
const Quantity kDiameter = [](const Result& r) { return r.state.DMachine; };
// Rounded here because the row gives five decimals and kTolerance is finer than that: digits from
// the sixth on would fail the comparison.
const Quantity kSurface = [](const Result& r) { return numbers::round5(r.state.SurfaceTrans); };
// Rounded for the same reason as the surface. The state holds one such value for the whole run,
// not one per product, so a row sees what the last calculation of it left.
const Quantity kMeanDifference = [](const Result& r) { return numbers::round5(r.state.MPHeat); };
const Quantity kIterations = iterations;

// The densities lie in a list of the state beside the products, not inside them, so of() cannot
// reach them. The index is the product's, from 0.
Quantity densRaw(int i) {
    return [=](const Result& r) { return r.state.DensRaw.at(static_cast<std::size_t>(i)); };
}

using P = product;
using F = RealFillFactor;

// clang-format off
const StateCase kStateCases[] = {
    // Both products solved at once; the second's own items differ from the common ones.
    {"DensityOfReactionMass",              asymmetricMax, densRaw(1),                                                 925.23364L},
    {"StepMapIndexTakesInputDensity",      asymmetricMax, of(0, &P::StepMapIndex),                                    0.00115L},
    {"StepMapIndexOfSecondProduct",        asymmetricMax, of(1, &P::StepMapIndex),                                    0.00108L},
    {"RangeLeftTakesUpperLimit",           asymmetricMax, of(0, &P::DemUnit, &calc::limitSize::left),                1.35294L},
    {"RangeRightTakesLowerLimit",          asymmetricMax, of(0, &P::DemUnit, &calc::limitSize::right),               2.875L},
    {"RangeOfSecondProduct",               asymmetricMax, of(1, &P::DemUnit, &calc::limitSize::left),                0.84L},
    {"OwnApparatusOfFirst",                asymmetricMax, of(0, &P::pMachine, &machine::V),                          1.6L},
    {"OwnApparatusOfSecond",               asymmetricMax, of(1, &P::pMachine, &machine::V),                          1},
    {"OwnApparatusMass",                   asymmetricMax, of(1, &P::pMachine, &machine::m),                          900},
    {"CommonApparatusIsLargest",           asymmetricMax, common(&P::pMachine, &machine::V),                         1.6L},
    {"CommonApparatusMass",                asymmetricMax, common(&P::pMachine, &machine::m),                         1400},
    {"FillOfCommonApparatus",              asymmetricMax, of(1, &P::pRealFillFactor, &F::Real),                      0.4725L},
    {"InputVolumeTakesInputStream",        asymmetricMax, of(0, &P::VolumeInputStr),                                 0.75L},
    {"AdditiveVolumeTakesAdditiveStream",  asymmetricMax, of(0, &P::VolumeAddStr),                                   0.4L},
    {"InputVolumeOfSecond",                asymmetricMax, of(1, &P::VolumeInputStr),                                 0.44545L},
    {"AdditiveVolumeOfSecond",             asymmetricMax, of(1, &P::VolumeAddStr),                                   0.31111L},
    {"OwnInputTankTakesInputLimits",       asymmetricMax, of(0, &P::pCapacityForInputStr, &Capacity::V),            0.8L},
    {"OwnAdditiveTankTakesAdditiveLimits", asymmetricMax, of(0, &P::pCapacityForAddStr, &Capacity::V),              0.6L},
    {"OwnInputTankOfSecond",               asymmetricMax, of(1, &P::pCapacityForInputStr, &Capacity::V),            0.6L},
    {"OwnAdditiveTankOfSecond",            asymmetricMax, of(1, &P::pCapacityForAddStr, &Capacity::V),              0.45L},
    {"CommonInputTank",                    asymmetricMax, common(&P::pCapacityForInputStr, &Capacity::V),           0.8L},
    {"CommonInputTankHeight",              asymmetricMax, common(&P::pCapacityForInputStr, &Capacity::H),           1.1L},
    {"CommonAdditiveTank",                 asymmetricMax, common(&P::pCapacityForAddStr, &Capacity::V),             0.6L},
    {"CommonAdditiveTankDiameter",         asymmetricMax, common(&P::pCapacityForAddStr, &Capacity::D),             0.9L},
    {"InputFillOfFirst",                   asymmetricMax, of(0, &P::pRealFillFactor, &F::InpStr),                    0.9375L},
    {"InputFillInCommonTank",              asymmetricMax, of(1, &P::pRealFillFactor, &F::InpStr),                    0.55681L},
    {"AdditiveFillOfFirst",                asymmetricMax, of(0, &P::pRealFillFactor, &F::AddStr),                    0.66667L},
    {"AdditiveFillInCommonTank",           asymmetricMax, of(1, &P::pRealFillFactor, &F::AddStr),                    0.51852L},
    {"BatchSizeKept",                      asymmetricMax, of(1, &P::pBatchSize),                                     700},
    {"InputLoadingUsesRawNozzle",          asymmetricMax, of(0, &P::durationDownloadInputStr),                       296},
    {"AdditiveLoadingUsesAdditiveNozzle",  asymmetricMax, of(0, &P::durationDownloadAddStr),                         340},
    {"UnloadingUsesUnloadNozzle",          asymmetricMax, of(0, &P::durationUploadOutStr),                           123},
    {"InputLoadingOfSecond",               asymmetricMax, of(1, &P::durationDownloadInputStr),                       236},
    {"AdditiveLoadingOfSecond",            asymmetricMax, of(1, &P::durationDownloadAddStr),                         257},
    {"UnloadingOfSecond",                  asymmetricMax, of(1, &P::durationUploadOutStr),                           120},
    {"HeatingByCarrier",                   asymmetricMax, of(0, &P::durationHeat),                                   2783},
    {"CoolingByCoolant",                   asymmetricMax, of(0, &P::durationCool),                                   3805},
    {"SelfHeatingInSeconds",               asymmetricMax, of(1, &P::durationHeat),                                   5400},
    {"CoolingOfSecond",                    asymmetricMax, of(1, &P::durationCool),                                   2556},
    {"ReactionInSeconds",                  asymmetricMax, of(1, &P::durationChemicalReact),                          10800},
    {"OverallOfFirst",                     asymmetricMax, of(0, &P::durationOverall),                                4.04083L},
    {"OverallOfSecond",                    asymmetricMax, of(1, &P::durationOverall),                                5.38028L},
    {"DiameterOfCommonApparatus",          asymmetricMax, kDiameter,                                                  std::pow(1.6L * 2 / 3.14L, 1.0L / 3.0L)},
    {"SurfaceOfLastProduct",               asymmetricMax, kSurface,                                                   3.79995L},
    {"MeanDifferenceOfLastCooling",        asymmetricMax, kMeanDifference,                                            45.51196L},
    {"SolvedInOneIteration",               asymmetricMax, kIterations,                                                1},
    // The smaller common apparatus: the first product's batch is cut to its upper limit.
    {"CommonApparatusIsSmallest",          asymmetricMin, common(&P::pMachine, &machine::V),                         1},
    {"BatchCutToUpperApparatusLimit",      asymmetricMin, of(0, &P::pBatchSize),                                     739.13044L},
    {"RawVolumeTakesReactionMassDensity",  asymmetricMin, of(0, &P::VolumeRawStr),                                   0.51L},
    {"FillAfterApparatusCorrection",       asymmetricMin, of(0, &P::pRealFillFactor, &F::Real),                      0.85L},
    {"CommonInputTankIsSmallest",          asymmetricMin, common(&P::pCapacityForInputStr, &Capacity::V),           0.6L},
    {"InputFillAfterCut",                  asymmetricMin, of(0, &P::pRealFillFactor, &F::InpStr),                    0.92392L},
    {"LoadingFromSmallerTank",             asymmetricMin, of(0, &P::durationDownloadInputStr),                       227},
    // An additive-stream correction and the re-checks after it.
    {"AdditiveBatchRaisedToLowerLimit",    additiveCorrection, of(1, &P::pBatchSize),                                742.5L},
    {"AdditiveVolumeAfterCorrection",      additiveCorrection, of(1, &P::VolumeAddStr),                              0.33L},
    {"AdditiveFillOnLowerLimit",           additiveCorrection, of(1, &P::pRealFillFactor, &F::AddStr),               0.55L},
    {"ApparatusRecheckAfterCorrection",    additiveCorrection, of(1, &P::pRealFillFactor, &F::Real),                 0.50119L},
    {"RecheckUsesCommonInputTank",         additiveCorrection, of(1, &P::pRealFillFactor, &F::InpStr),               0.59062L},
    {"RecheckRecomputesInputVolume",       additiveCorrection, of(1, &P::VolumeInputStr),                            0.4725L},
    {"InputRecheckUsesInputTankLimits",    additiveCorrection, kIterations,                                           1},
    {"SelfCoolingUnderOneSecondIsKept",    shortSelfCooling, of(1, &P::durationCool),                                0.36L},
    {"MeanDifferenceOfLastTicked",         shortSelfCooling, kMeanDifference,                                         39.91178L},
    // A re-check that fails at every iteration.
    {"RecheckFailureIteratesNineTimes",    recheckNeverPasses, kIterations,                                           9},
    {"RecheckOverfillsInputTank",          recheckNeverPasses, of(0, &P::pRealFillFactor, &F::InpStr),               1.2L},
    {"RecheckOfSecondInCommonTank",        recheckNeverPasses, of(1, &P::pRealFillFactor, &F::InpStr),               0.9L},
    {"BatchLeftByAdditiveCorrection",      recheckNeverPasses, of(0, &P::pBatchSize),                                1500},
    {"BatchLeftByInputCorrection",         recheckNeverPasses, of(1, &P::pBatchSize),                                1125},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Calculate, StateAfterCalculate, ::testing::ValuesIn(kStateCases),
                         rowprint::byName);

// In the first iteration of that plant product 2's own input tank (1,5 m^3)
// differs from the common one (1 m^3): its re-check shows the fill of the
// common tank, 0,9, not 0,6.
TEST(Calculate, RecheckShowsTheFillOfTheCommonInputTank) {
    const Result r = calculateOn(recheckNeverPasses());
    const auto lines = calctest::lineTexts(r.outcome.entries);
    const std::string recheck = "Реальный коэффициент заполнения емкости для входного потока: ";
    // The first match belongs to the first iteration, the one in which the two tanks differ. The
    // fill of 1,2 is product 1's, and product 2's lines are then found by their distance from it.
    const auto first = std::find(lines.begin(), lines.end(), recheck + "1,2");
    ASSERT_NE(first, lines.end());
    // Four lines from the match on must exist before first + 2 and first + 3 are read; going past
    // the end would be undefined.
    ASSERT_GE(lines.end() - first, 4);
    // Confirms that the next line speaks of product 2. Without this check a shifted report could
    // let another product's fill pass for the one wanted.
    EXPECT_EQ(*(first + 2), "Для продукта №2: ");
    // 0,9 m^3 in the common 1 m^3 tank gives 0,9; the same volume in the product's own 1,5 m^3
    // tank would give 0,6.
    EXPECT_EQ(*(first + 3), recheck + "0,9");
}

// Dead ends of the second product: the calculation stops with red lines that
// name it and the range it needed.
struct DeadEndCase {
    // A plant that product 2 cannot be made in, with the last lines its report must show. Order,
    // colour and spaces at the line ends all count.
    const char* name;
    PlantInput (*plant)();
    std::vector<std::string> tail;  // red lines start with "RED "
};

// Prints the name alone, since a mismatch already shows both lists of lines in full.
void PrintTo(const DeadEndCase& c, std::ostream* os) {
    *os << c.name;
}

class DeadEndTest : public ::testing::TestWithParam<DeadEndCase> {};

// Turns the report into plain strings in report order, with the colour written into the text, so
// one comparison covers wording and colour. Entries of other kinds are dropped and cannot shift
// the tail.
std::vector<std::string> markedLines(const std::vector<report::Entry>& entries) {
    std::vector<std::string> lines;
    for (const report::Entry& e : entries) {
        if (e.kind == report::Entry::Kind::Line) {
            lines.push_back((e.color == report::clRed ? "RED " : "") + e.text);
        }
    }
    return lines;
}

// Compares the end of the report alone, so lines before the dead end may change freely, but a line
// added after the red ones fails the test. A dead end is told in the report and leaves
// outcome.error empty.
TEST_P(DeadEndTest, EndsWithTheRedLinesOfTheProduct) {
    const Result r = calculateOn(GetParam().plant());
    ASSERT_EQ(r.outcome.error, "");
    const auto lines = markedLines(r.outcome.entries);
    const auto& tail = GetParam().tail;
    // Guards the iterator arithmetic below: a report shorter than the tail would put the start
    // before the first line.
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(tail.size()), lines.end()),
              tail);
}

PlantInput noApparatusForSecond() {
    PlantInput plant = asymmetricPlant(1);
    // 2,5 m^3 lies within product 1's range of 1,35294 to 2,875, so the calculation gets past it.
    // Both sizes exceed product 2's upper bound of 2,16, so the dead end is product 2's.
    plant.apparatus = {{"2,5", "2000"}, {"3", "2300"}};
    return plant;
}

// Product 2's input limits 0,3;0,5 need at least 0,8909 m^3; its additive
// limits are wider.
PlantInput noInputTankForSecond() {
    PlantInput plant = asymmetricPlant(1);
    // The range comes from dividing the volume by the limits crosswise: 0,44545 / 0,5 = 0,8909 m^3
    // at least and 0,44545 / 0,3 = 1,48483 m^3 at most.
    plant.products[1].ffInput = "0,3;0,5";
    // Diameter, height, volume. The largest tank, 0,8 m^3, falls short of 0,8909 but still suits
    // product 1, whose 0,75 m^3 fill it to 0,9375. A tank between the two bounds would remove the
    // dead end.
    plant.tanks = {{"0,9", "1", "0,6"}, {"1", "1,1", "0,8"}};
    return plant;
}

PlantInput noAdditiveTankForSecond() {
    PlantInput plant = asymmetricPlant(1);
    // 0,31111 / 0,35 = 0,88889 m^3 at least and 0,31111 / 0,25 = 1,24444 m^3 at most, again above
    // the largest tank. The input limits stay as they were, so product 2 passes its input tank and
    // stops at the additive one.
    plant.products[1].ffAdditive = "0,25;0,35";
    plant.tanks = {{"0,9", "1", "0,6"}, {"1", "1,1", "0,8"}};
    return plant;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Calculate, DeadEndTest, ::testing::Values(
    DeadEndCase{"NoApparatusForSecondProduct", noApparatusForSecond,
                {"Расчеты: ", "",
                 "RED Для продукта 2 аппарат подходящего размера не найден ",
                 "RED Пределы размера аппарата [м^3]: 0,84 <= V <= 2,16"}},
    DeadEndCase{"NoInputTankForSecondProduct", noInputTankForSecond,
                {"Объем входящего потока: V = 0,44545 м^3", "",
                 "RED Мерник подходящего размера не найден ",
                 "RED Добавьте мерник подходящего размера в таблицу \"Стандартный ряд мерников\" ",
                 "RED Объем мерника должен быть не менее 0,8909 м^3 и не более 1,48483333333333м^3"}},
    DeadEndCase{"NoAdditiveTankForSecondProduct", noAdditiveTankForSecond,
                {"Объем добавочного потока: V = 0,31111 м^3",
                 "RED Мерник подходящего размера не найден ",
                 "RED Добавьте мерник подходящего размера в таблицу \"Стандартный ряд мерников\" ",
                 "RED Объем мерника должен быть не менее 0,888885714285714 м^3 и не более 1,24444м^3"}}),
    rowprint::byName);
// clang-format on

}  // namespace

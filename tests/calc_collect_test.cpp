/*
 * Checks how the inputs of a form are read into a CalcState: in which order faults are met, what
 * ends the reading, what is left in the state, and which cells are skipped. A test fills a
 * PlantInput with texts, turns it into a form with makeForm, and may then change single cells of
 * that form. From there runCalculate runs the whole command and returns message, error and report
 * entries, or collectInputs fills a state whose fields are compared directly. The separator passed
 * to the reading has to suit the form's texts, which is a comma except in one test.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc/collect.h"
#include "calc_testform.h"
#include "form/messages.h"
#include "numbers/numbers.h"
#include "tests/rowprint.h"

namespace {

using calctest::makeForm;
using calctest::PlantInput;
using calctest::runCalculate;

// Builds the conversion error expected for a text. Only the piece that failed is quoted: for the
// fill factor cell "0,5;0.8" that is 0.8, and for ";0,8" it is the empty lower part.
std::string notANumber(const std::string& text) {
    return "'" + text + "' is not a valid floating point value";
}

// One faulty input (or a few) and what must end the command: a message box
// or a platform error. Nothing may reach the report either way.
void noEdit(PlantInput&) {}

// A row expects either a message, when a check failed, or an error, when a conversion or list
// access failed. The other text stays empty and is compared too, so a row also shows that the
// second kind of ending did not occur.
struct FaultyInput {
    const char* name;
    std::function<void(PlantInput&)> edit;
    // Runs on the finished form, after makeForm. The rows of this table leave it empty, so the
    // test has to check it first: calling an empty std::function throws std::bad_function_call.
    std::function<void(form::Form&)> editForm;
    std::string message;
    std::string error;
};

// GoogleTest finds this overload by argument type when it describes a parameter. Without it a
// failing case would be shown as raw bytes.
void PrintTo(const FaultyInput& c, std::ostream* os) {
    *os << c.name;
}

class CollectionOrderTest : public ::testing::TestWithParam<FaultyInput> {};

// Several rows plant two faults, and the expected one shows which is met first. In
// ConvertedBeforeNextChecked the batch "1.5" passes its character check but fails conversion, and
// this wins over the empty density, so a value is converted before the next table is checked. In
// FlowFactorsCheckedFirst the empty flowOut wins over the unreadable "1.5" in flowIn, so the flow
// factors of a product are checked together before one of them is converted.
TEST_P(CollectionOrderTest, EndsWithTheFirstFaultInReadingOrder) {
    const auto& c = GetParam();
    PlantInput plant;
    // Rows such as CoolingOfFirstBeforeBatchOfSecond write to products[1], so the second product
    // has to exist before the edit runs.
    plant.products.resize(2);
    if (c.edit) {
        c.edit(plant);
    }
    form::Form f = makeForm(plant);
    if (c.editForm) {
        c.editForm(f);
    }
    const auto outcome = runCalculate(f);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(outcome.error, c.error);
    // Holds only if the whole form is read before the echo begins; otherwise a fault in a late
    // table would leave the echo of the earlier ones behind.
    EXPECT_TRUE(outcome.entries.empty());
}

// clang-format off
const FaultyInput kFaultyInputs[] = {
    {"EmptyBatchSize",            [](PlantInput& p) { p.products[0].batch = ""; },          {}, form::kMsgBatchSizes, ""},
    {"NegativeInputDensity",      [](PlantInput& p) { p.products[0].densIn = "-5"; },       {}, form::kMsgInputDensities, ""},
    {"BlankInAdditiveDensity",    [](PlantInput& p) { p.products[0].densAdd = "1 000"; },   {}, form::kMsgAdditiveDensities, ""},
    {"ExponentInFlowFactor",      [](PlantInput& p) { p.products[0].flowOut = "1e2"; },     {}, form::kMsgFlowCoefficients, ""},
    {"InputFlowFactorEmpty",      [](PlantInput& p) { p.products[0].flowIn = ""; },         {}, form::kMsgFlowCoefficients, ""},
    {"AdditiveFlowFactorEmpty",   [](PlantInput& p) { p.products[0].flowAdd = ""; },        {}, form::kMsgFlowCoefficients, ""},
    {"ConsumptionAddEmpty",       [](PlantInput& p) { p.products[0].expAdd = ""; },         {}, form::kMsgConsumptionCoefficients, ""},
    {"NozzleEmpty",               [](PlantInput& p) { p.nozzleRaw = ""; },                  {}, form::kMsgNozzleDiameters, ""},
    {"AdditiveNozzleEmpty",       [](PlantInput& p) { p.nozzleAdd = ""; },                  {}, form::kMsgNozzleDiameters, ""},
    {"HeatStartNegative",         [](PlantInput& p) { p.products[0].heat.startTemp = "-10"; }, {}, form::kMsgHeatStartTemp, ""},
    {"HeatEndEmpty",              [](PlantInput& p) { p.products[0].heat.endTemp = ""; },   {}, form::kMsgHeatEndTemp, ""},
    {"HeatCarrierEmpty",          [](PlantInput& p) { p.products[0].heat.agentTemp = ""; }, {}, form::kMsgHeatCarrierTemp, ""},
    {"SelfHeatEmpty",             [](PlantInput& p) { p.products[0].heat = {false, "20", "", "", ""}; }, {}, form::kMsgSelfHeatTime, ""},
    {"CoolStartEmpty",            [](PlantInput& p) { p.products[0].cool = {true, "", "20", "10", ""}; }, {}, form::kMsgCoolStartTemp, ""},
    {"CoolEndEmpty",              [](PlantInput& p) { p.products[0].cool = {true, "80", "", "10", ""}; }, {}, form::kMsgCoolEndTemp, ""},
    {"CoolantEmpty",              [](PlantInput& p) { p.products[0].cool = {true, "80", "20", "", ""}; }, {}, form::kMsgCoolantTemp, ""},
    {"SelfCoolEmpty",             [](PlantInput& p) { p.products[0].cool.selfHeat = ""; },  {}, form::kMsgSelfCoolTimeCalc, ""},
    {"HeatCapacityEmpty",         [](PlantInput& p) { p.products[0].heatCapMach = ""; },    {}, form::kMsgHeatCapacity, ""},
    {"HeatCapacityOfMassEmpty",   [](PlantInput& p) { p.products[0].heatCapRm = ""; },      {}, form::kMsgHeatCapacity, ""},
    {"HeatTransferEmpty",         [](PlantInput& p) { p.products[0].heatTransfer = ""; },   {}, form::kMsgHeatTransfer, ""},
    {"ReactionEmpty",             [](PlantInput& p) { p.products[0].reaction = ""; },       {}, form::kMsgReactionDuration, ""},
    {"FillFactorEmpty",           [](PlantInput& p) { p.products[0].ffAdditive = ""; },     {}, form::kMsgFillFactors, ""},
    {"MachineFillFactorEmpty",    [](PlantInput& p) { p.products[0].ffMachine = ""; },      {}, form::kMsgFillFactors, ""},
    {"InputFillFactorEmpty",      [](PlantInput& p) { p.products[0].ffInput = ""; },        {}, form::kMsgFillFactors, ""},
    {"TankSeriesEmpty",           [](PlantInput& p) { p.tanks[1].H = ""; },                 {}, form::kMsgTankSeries, ""},
    {"TankDiameterEmpty",         [](PlantInput& p) { p.tanks[1].D = ""; },                 {}, form::kMsgTankSeries, ""},
    {"ApparatusSeriesEmpty",      [](PlantInput& p) { p.apparatus[1].m = ""; },             {}, form::kMsgApparatusSeries, ""},
    {"ApparatusVolumeEmpty",      [](PlantInput& p) { p.apparatus[1].V = ""; },             {}, form::kMsgApparatusSeries, ""},
    // Order between products and tables.
    {"CoolingOfFirstBeforeBatchOfSecond", [](PlantInput& p) { p.products[0].cool.selfHeat = "a"; p.products[1].batch = ""; }, {}, form::kMsgSelfCoolTimeCalc, ""},
    {"NozzleDuringFirstProduct",  [](PlantInput& p) { p.nozzleUnload = ""; p.products[1].batch = ""; }, {}, form::kMsgNozzleDiameters, ""},
    {"NozzleAfterFirstConsumption", [](PlantInput& p) { p.nozzleUnload = ""; p.products[0].expIn = ""; }, {}, form::kMsgConsumptionCoefficients, ""},
    {"NozzleBeforeFirstHeating",  [](PlantInput& p) { p.nozzleUnload = ""; p.products[0].heat.startTemp = ""; }, {}, form::kMsgNozzleDiameters, ""},
    {"SeriesOnlyAfterAllProducts",[](PlantInput& p) { p.tanks[0].V = ""; p.products[1].reaction = ""; }, {}, form::kMsgReactionDuration, ""},
    {"TanksBeforeApparatus",      [](PlantInput& p) { p.tanks[0].V = ""; p.apparatus[0].V = ""; }, {}, form::kMsgTankSeries, ""},
    {"HeatingBeforeCooling",      [](PlantInput& p) { p.products[0].heat.endTemp = ""; p.products[0].cool.selfHeat = ""; }, {}, form::kMsgHeatEndTemp, ""},
    // Conversions.
    {"PointInCommaLocale",        [](PlantInput& p) { p.products[0].densIn = "1.5"; },      {}, "", notANumber("1.5")},
    {"TwoSeparators",             [](PlantInput& p) { p.products[0].batch = "1,2,3"; },     {}, "", notANumber("1,2,3")},
    {"SemicolonOutsideFillFactor",[](PlantInput& p) { p.products[0].reaction = "1;2"; },    {}, "", notANumber("1;2")},
    {"LoneComma",                 [](PlantInput& p) { p.products[0].heatTransfer = ","; },  {}, "", notANumber(",")},
    {"ConvertedBeforeNextChecked",[](PlantInput& p) { p.products[0].batch = "1.5"; p.products[0].densIn = ""; }, {}, "", notANumber("1.5")},
    {"HeatingConvertedOneByOne",  [](PlantInput& p) { p.products[0].heat.startTemp = "2.5"; p.products[0].heat.endTemp = ""; }, {}, "", notANumber("2.5")},
    {"FlowFactorsCheckedFirst",   [](PlantInput& p) { p.products[0].flowIn = "1.5"; p.products[0].flowOut = ""; }, {}, form::kMsgFlowCoefficients, ""},
    {"ConsumptionInputReadFirst", [](PlantInput& p) { p.products[0].expAdd = "1.1"; p.products[0].expIn = "2.2"; }, {}, "", notANumber("2.2")},
    {"NozzleAdditiveReadFirst",   [](PlantInput& p) { p.nozzleUnload = "1.1"; p.nozzleAdd = "3.3"; }, {}, "", notANumber("3.3")},
    {"HeatCapacityCheckedFirst",  [](PlantInput& p) { p.products[0].heatCapRm = "1.5"; p.products[0].heatCapMach = ""; }, {}, form::kMsgHeatCapacity, ""},
    {"FillFactorsCheckedFirst",   [](PlantInput& p) { p.products[0].ffMachine = "0.5;0.8"; p.products[0].ffAdditive = ""; }, {}, form::kMsgFillFactors, ""},
    {"TankColumnCheckedFirst",    [](PlantInput& p) { p.tanks[0].D = "1.1"; p.tanks[0].V = ""; }, {}, form::kMsgTankSeries, ""},
    {"ApparatusMassReadFirst",    [](PlantInput& p) { p.apparatus[0].V = "1.1"; p.apparatus[0].m = "2.2"; }, {}, "", notANumber("2.2")},
    {"FillFactorSinglePart",      [](PlantInput& p) { p.products[0].ffInput = "0,8"; },     {}, "", "List index out of bounds (1)"},
    {"FillFactorEmptyLower",      [](PlantInput& p) { p.products[0].ffInput = ";0,8"; },    {}, "", notANumber("")},
    {"FillFactorEmptyUpper",      [](PlantInput& p) { p.products[0].ffInput = "0,6;"; },    {}, "", notANumber("")},
    {"FillFactorPointInComma",    [](PlantInput& p) { p.products[0].ffMachine = "0,5;0.8"; }, {}, "", notANumber("0.8")},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Collection, CollectionOrderTest, ::testing::ValuesIn(kFaultyInputs),
                         rowprint::byName);

// An input that passes its character check but is no number ends the command
// with an error that names the input itself (the cell or the edit, not a copy
// or a part of it), so that the window can show the user where it is.
struct UnreadableCase {
    const char* name;
    std::function<void(form::Form&)> edit;
    // Must return a reference into the given form, because the test compares addresses. The
    // lambdas in the table spell out const auto& for this reason; with a plain deduced type they
    // would return a copy, and the address would be that of a temporary.
    std::function<const std::string&(const form::Form&)> input;
    std::string error;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name << ": " << c.error;
}

class UnreadableInputTest : public ::testing::TestWithParam<UnreadableCase> {};

// The quoted text and its source can differ: for the cell "0,5;0.8" the error quotes only 0.8,
// while errorInput has to point at the whole cell. For the single value "0,8" the list error
// quotes no input, so errorInput alone tells which cell was meant.
TEST_P(UnreadableInputTest, ErrorNamesTheInputItCameFrom) {
    const auto& c = GetParam();
    PlantInput plant;
    // BatchSize edits row 2 of StringGrid1 and HeatingEnd edits rowListHeat[1]; both belong to the
    // second product.
    plant.products.resize(2);
    form::Form f = makeForm(plant);
    c.edit(f);
    const auto outcome = runCalculate(f);
    EXPECT_EQ(outcome.error, c.error);
    // Compares pointers, not texts, since two cells may hold the same text. f has to be the very
    // form that was passed to runCalculate, not a copy of it.
    EXPECT_EQ(outcome.errorInput, &c.input(f));
}

// clang-format off
const UnreadableCase kUnreadableCases[] = {
    {"BatchSize",       [](form::Form& f) { f.StringGrid1.setCell(1, 2, "1.5"); },
                        [](const form::Form& f) -> const auto& { return f.StringGrid1.Cells(1, 2); }, notANumber("1.5")},
    {"AdditiveFlow",    [](form::Form& f) { f.StringGrid4.setCell(2, 2, "0.5"); },
                        [](const form::Form& f) -> const auto& { return f.StringGrid4.Cells(2, 2); }, notANumber("0.5")},
    {"UnloadNozzle",    [](form::Form& f) { f.StringGrid6.setCell(1, 1, "0.1"); },
                        [](const form::Form& f) -> const auto& { return f.StringGrid6.Cells(1, 1); }, notANumber("0.1")},
    {"HeatingEnd",      [](form::Form& f) { f.rowListHeat[1] = {true, "20", "8.5", "90", ""}; },
                        [](const form::Form& f) -> const auto& { return f.rowListHeat[1].endTemp; }, notANumber("8.5")},
    {"SelfCoolTime",    [](form::Form& f) { f.rowListCool[0] = {false, "", "", "", "1.5"}; },
                        [](const form::Form& f) -> const auto& { return f.rowListCool[0].selfHeat; }, notANumber("1.5")},
    {"FillFactorUpper", [](form::Form& f) { f.StringGrid14.setCell(1, 2, "0,5;0.8"); },
                        [](const form::Form& f) -> const auto& { return f.StringGrid14.Cells(1, 2); }, notANumber("0.8")},
    {"FillFactorAlone", [](form::Form& f) { f.StringGrid14.setCell(3, 1, "0,8"); },
                        [](const form::Form& f) -> const auto& { return f.StringGrid14.Cells(3, 1); }, "List index out of bounds (1)"},
    {"TankHeight",      [](form::Form& f) { f.Capacity.setCell(2, 1, "1.5"); },
                        [](const form::Form& f) -> const auto& { return f.Capacity.Cells(2, 1); }, notANumber("1.5")},
    {"ApparatusMass",   [](form::Form& f) { f.Apparatus.setCell(1, 1, "2.5"); },
                        [](const form::Form& f) -> const auto& { return f.Apparatus.Cells(1, 1); }, notANumber("2.5")},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Collection, UnreadableInputTest, ::testing::ValuesIn(kUnreadableCases),
                         rowprint::byName);

// Inputs that look faulty but are never read: the command goes on to the
// report.
struct IgnoredInput {
    const char* name;
    // Both edits are called without a check, so a row that needs only one passes noEdit or
    // noFormEdit for the other instead of leaving it empty.
    std::function<void(PlantInput&)> edit;
    std::function<void(form::Form&)> editForm;
};

void PrintTo(const IgnoredInput& c, std::ostream* os) {
    *os << c.name;
}

class IgnoredInputTest : public ::testing::TestWithParam<IgnoredInput> {};

// The odd text sits where reading does not go. In TimeOfCarrierCooling it is the self-cooling time
// of a product that is cooled by a coolant, and in TemperaturesOfSelfHeating it is the
// temperatures of a product that heats itself. It may neither raise a message nor fail a
// conversion.
TEST_P(IgnoredInputTest, IsNeitherCheckedNorRead) {
    PlantInput plant;
    // Decides which row counts as hidden: two products fill rows 1 and 2 of StringGrid1, and the
    // "x" goes into row 3.
    plant.products.resize(2);
    GetParam().edit(plant);
    form::Form f = makeForm(plant);
    GetParam().editForm(f);
    const auto outcome = runCalculate(f);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.error, "");
    // Stops the test here if there is no report, because front() on an empty vector is undefined.
    ASSERT_FALSE(outcome.entries.empty());
    EXPECT_EQ(outcome.entries.front().text, "Исходные данные:");
}

void noFormEdit(form::Form&) {}

// clang-format off
const IgnoredInput kIgnoredInputs[] = {
    {"HiddenSeriesColumns",     noEdit, [](form::Form& f) { f.Capacity.setCell(3, 0, "x"); f.Apparatus.setCell(3, 0, "x"); }},
    {"HiddenProductRow",        noEdit, [](form::Form& f) { f.StringGrid1.setCell(1, 3, "x"); }},
    {"TemperaturesOfSelfHeating", [](PlantInput& p) { p.products[0].heat = {false, "x", "-1", "", "1"}; }, noFormEdit},
    {"TimeOfCarrierCooling",    [](PlantInput& p) { p.products[0].cool = {true, "80", "20", "10", "x"}; }, noFormEdit},
    {"UnusedNozzleRow",         noEdit, [](form::Form& f) { f.StringGrid6.setCell(1, 2, "x"); }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Collection, IgnoredInputTest, ::testing::ValuesIn(kIgnoredInputs),
                         rowprint::byName);

// Both runs use one form. The first has to succeed with '.', which shows that the other texts suit
// this separator, so the error of the second run can come only from the cell changed in between.
TEST(Collection, PointLocaleReadsPointsAndRefusesCommas) {
    PlantInput plant;
    form::Form pointForm = makeForm(plant, '.');
    EXPECT_EQ(runCalculate(pointForm, '.').error, "");
    pointForm.StringGrid2.setCell(1, 1, "1,5");
    EXPECT_EQ(runCalculate(pointForm, '.').error, notANumber("1,5"));
}

// Fills a fresh state in the comma locale, without a report. The form must be free of faults,
// since nothing here handles a stopped reading. The flag returned by collectInputs is dropped.
calc::CalcState collected(const form::Form& f) {
    calc::CalcState state;
    calc::collectInputs(f, state, ',');
    return state;
}

// Columns of the same kind get different values, such as 0,61, 0,62 and 0,63 for the flow factors,
// so a swapped column shows up as a wrong number.
TEST(Collection, FillsEveryFieldFromItsCell) {
    PlantInput plant;
    auto& p = plant.products[0];
    // The values are positional and follow the member order of the product struct, where the
    // additive consumption factor 0,2 comes before the input one 0,8. Moving a member there shifts
    // what is assigned here.
    p = {"1000,5",
         "1010",
         "1020",
         "0,61",
         "0,62",
         "0,63",
         "0,2",
         "0,8",
         "4190",
         "500",
         "300",
         "2,5",
         "0,5;0,8",
         "0,4;0,9",
         "0,1;0,95",
         {true, "20", "80", "120", "7"},
         {true, "80", "25", "10", "9"}};
    plant.nozzleUnload = "0,05";
    plant.nozzleRaw = "0,04";
    plant.nozzleAdd = "0,03";
    const calc::CalcState s = collected(makeForm(plant));
    // Expected fractions go through the same conversion as the cells, so both sides carry the same
    // rounding and can be compared exactly. Whole numbers such as 1010 are exact and are written
    // directly.
    auto n = [](const char* t) { return numbers::textToNumber(t, ','); };
    EXPECT_EQ(s.NumbOfProduct, 1);
    EXPECT_EQ(s.products[0].pBatchSize, n("1000,5"));
    EXPECT_EQ(s.DensInpStr[0], 1010);
    EXPECT_EQ(s.DensAddStr[0], 1020);
    EXPECT_EQ(s.productFlowFact[0].InpStr, n("0,61"));
    EXPECT_EQ(s.productFlowFact[0].AddStr, n("0,62"));
    EXPECT_EQ(s.productFlowFact[0].OutStr, n("0,63"));
    EXPECT_EQ(s.productExpFact[0].AddStr, n("0,2"));
    EXPECT_EQ(s.productExpFact[0].InpStr, n("0,8"));
    EXPECT_EQ(s.pDSht.Unload, n("0,05"));
    EXPECT_EQ(s.pDSht.Raw, n("0,04"));
    EXPECT_EQ(s.pDSht.AddStr, n("0,03"));
    EXPECT_EQ(s.productHeat[0].startTemp, 20);
    EXPECT_EQ(s.productHeat[0].endTemp, 80);
    EXPECT_EQ(s.productHeat[0].agentTemp, 120);
    // The row carries the time "7", but the product is heated by a carrier, so 0 is stored. The
    // cooling time "9" is dropped in the same way below.
    EXPECT_EQ(s.productHeat[0].selfHeat, 0);
    EXPECT_EQ(s.productCool[0].startTemp, 80);
    EXPECT_EQ(s.productCool[0].endTemp, 25);
    EXPECT_EQ(s.productCool[0].agentTemp, 10);
    EXPECT_EQ(s.productCool[0].selfCool, 0);
    EXPECT_TRUE(s.heatByCarrier[0]);
    EXPECT_TRUE(s.coolByCoolant[0]);
    EXPECT_EQ(s.productHeatCapacity[0].ReactionMass, 4190);
    EXPECT_EQ(s.productHeatCapacity[0].Machine, 500);
    EXPECT_EQ(s.heatTransfer[0], 300);
    EXPECT_EQ(s.durationChemicalReact[0], n("2,5"));
    EXPECT_EQ(s.machFillFactor[0].lower, n("0,5"));
    EXPECT_EQ(s.machFillFactor[0].upper, n("0,8"));
    EXPECT_EQ(s.capacityInputStrFillFactor[0].lower, n("0,4"));
    EXPECT_EQ(s.capacityInputStrFillFactor[0].upper, n("0,9"));
    EXPECT_EQ(s.capacityAddStrFillFactor[0].lower, n("0,1"));
    EXPECT_EQ(s.capacityAddStrFillFactor[0].upper, n("0,95"));
    // The series texts were not changed, so the values below are the defaults of PlantInput. The
    // assertion guards the access to index 1.
    ASSERT_EQ(s.pCapacity.size(), 2u);
    EXPECT_EQ(s.pCapacity[1].D, n("1,2"));
    EXPECT_EQ(s.pCapacity[1].H, n("1,3263"));
    EXPECT_EQ(s.pCapacity[1].V, n("1,5"));
    ASSERT_EQ(s.pMachine.size(), 2u);
    EXPECT_EQ(s.pMachine[0].V, n("1,6"));
    EXPECT_EQ(s.pMachine[0].m, 500);
}

TEST(Collection, SelfHeatingRowZeroesItsTemperatures) {
    PlantInput plant;
    plant.products[0].heat = {false, "20", "80", "120", "1,5"};
    plant.products[0].cool = {false, "80", "20", "10", "0,0001"};
    calc::CalcState s;
    s.resize(1, 2, 2);
    // Values as if left by an earlier run. Without them the zeros expected below could be mere
    // defaults, and a field that is never written would go unnoticed.
    s.productHeat[0] = {1, 2, 3, 4};
    s.productCool[0] = {1, 2, 3, 4};
    calc::collectInputs(makeForm(plant), s, ',');
    EXPECT_EQ(s.productHeat[0].startTemp, 0);
    EXPECT_EQ(s.productHeat[0].endTemp, 0);
    EXPECT_EQ(s.productHeat[0].agentTemp, 0);
    // 1.5 has an exact binary form, so a literal will do; 0,0001 below has none and goes through
    // the converter.
    EXPECT_EQ(s.productHeat[0].selfHeat, 1.5L);
    EXPECT_EQ(s.productCool[0].startTemp, 0);
    EXPECT_EQ(s.productCool[0].endTemp, 0);
    EXPECT_EQ(s.productCool[0].agentTemp, 0);
    EXPECT_EQ(s.productCool[0].selfCool, numbers::textToNumber("0,0001", ','));
    EXPECT_FALSE(s.heatByCarrier[0]);
    EXPECT_FALSE(s.coolByCoolant[0]);
}

struct FillFactorCase {
    const char* text;
    // Long double, because a plain double 0.6 would differ from the converted text in its last
    // bits and fail the exact comparison.
    long double lower;
    long double upper;
};

void PrintTo(const FillFactorCase& c, std::ostream* os) {
    *os << rowprint::quoted(c.text) << " -> lower " << rowprint::number(c.lower) << ", upper "
        << rowprint::number(c.upper);
}

class FillFactorCellTest : public ::testing::TestWithParam<FillFactorCase> {};

// A number may lack the digits before or after its comma: ",5;1," is read as 0.5 and 1.
TEST_P(FillFactorCellTest, ReadsLowerThenUpper) {
    PlantInput plant;
    plant.products[0].ffMachine = GetParam().text;
    const calc::CalcState s = collected(makeForm(plant));
    EXPECT_EQ(s.machFillFactor[0].lower, GetParam().lower);
    EXPECT_EQ(s.machFillFactor[0].upper, GetParam().upper);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Collection, FillFactorCellTest, ::testing::Values(
    FillFactorCase{"0,6;0,8",     0.6L, 0.8L},
    FillFactorCase{"0,8;0,6",     0.8L, 0.6L},    // no order required
    FillFactorCase{"0,6;0,8;0,9", 0.6L, 0.8L},    // parts beyond the second ignored
    FillFactorCase{"0,6;0,8;",    0.6L, 0.8L},
    FillFactorCase{",5;1,",       0.5L, 1}));
// clang-format on

struct SplitCase {
    const char* input;
    std::vector<std::string> parts;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << rowprint::quoted(c.input) << " -> " << rowprint::listOf(c.parts, rowprint::quoted);
}

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// A separator closes one part and opens the next, so ";" gives two empty parts; empty input is the
// exception and gives none. This matches the faults expected for fill factor cells: "0,8" has one
// part and fails on index 1, whereas "0,6;" has an empty second part and fails in conversion.
TEST_P(SplitTest, KeepsEmptyParts) {
    // The old content has to vanish, so Split must replace the list and not append to it.
    std::vector<std::string> list{"left over"};
    calc::Split(';', GetParam().input, list);
    EXPECT_EQ(list, GetParam().parts);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Collection, SplitTest, ::testing::Values(
    SplitCase{"0,6;0,8",  {"0,6", "0,8"}},
    SplitCase{"0,8",      {"0,8"}},
    SplitCase{";0,8",     {"", "0,8"}},
    SplitCase{"0,6;;0,8", {"0,6", "", "0,8"}},
    SplitCase{"0,6;",     {"0,6", ""}},
    SplitCase{";",        {"", ""}},
    SplitCase{"",         {}}));
// clang-format on

TEST(Collection, StopKeepsWhatWasReadBefore) {
    PlantInput plant;
    plant.products.resize(3);
    plant.products[0].batch = "111";
    plant.products[1].batch = "222";
    plant.products[2].batch = "333";
    plant.products[2].heat.agentTemp = "";
    calc::CalcState s;
    s.resize(4, 2, 2);
    // These marks tell three outcomes apart: 9 is overwritten by 333, 99 stays because reading
    // stops before it gets there, and 7 goes away with the fourth product, which the form does not
    // have.
    s.products[2].pBatchSize = 9;
    s.heatTransfer[2] = 99;
    s.products[3].pBatchSize = 7;
    const auto outcome = runCalculate(makeForm(plant), s);
    EXPECT_EQ(outcome.message, form::kMsgHeatCarrierTemp);
    ASSERT_EQ(s.products.size(), 3u);  // shortened to the product count
    EXPECT_EQ(s.products[0].pBatchSize, 111);
    EXPECT_EQ(s.products[1].pBatchSize, 222);
    EXPECT_EQ(s.products[2].pBatchSize, 333);
    // The heating row is stored field by field, so the end temperature is already in the state
    // when the empty carrier temperature stops the reading.
    EXPECT_EQ(s.productHeat[2].endTemp, 80);
    EXPECT_EQ(s.heatTransfer[2], 99);  // not reached
    EXPECT_EQ(s.pCapacity[0].V, 0);    // series not reached
}

TEST(Collection, ListIndexErrorKeepsTheLowerLimit) {
    PlantInput plant;
    // Without a semicolon there is only part 0. The lower limit is converted and stored before
    // part 1 is asked for, so it survives the error.
    plant.products[0].ffAdditive = "0,3";
    calc::CalcState s;
    const auto outcome = runCalculate(makeForm(plant), s);
    EXPECT_EQ(outcome.error, "List index out of bounds (1)");
    EXPECT_EQ(s.capacityAddStrFillFactor[0].lower, numbers::textToNumber("0,3", ','));
}

TEST(Collection, ReportedVariantFollowsTheRadioGroup) {
    PlantInput plant;
    // collectInputs writes to the state, and a temporary object does not bind to a non-const
    // reference. Dereferencing the temporary unique_ptr gives an object that lives until the end
    // of the expression.
    EXPECT_FALSE(calc::collectInputs(makeForm(plant), *std::make_unique<calc::CalcState>(), ','));
    plant.variant = 1;
    EXPECT_TRUE(calc::collectInputs(makeForm(plant), *std::make_unique<calc::CalcState>(), ','));
}

}  // namespace

// The plan's and the study's inputs each come from one table: these cases,
// written out by hand, hold every input to its key in the project file, its
// message, its default and its place in the edit history.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "form/form.h"
#include "form/formdelta.h"
#include "form/plan.h"
#include "form/study.h"
#include "project/projectfile.h"
#include "tests/projectfolder.h"

namespace {

using form::PlanField;
using ::testing::HasSubstr;
using ::testing::Not;

// Zero-based, while project keys and messages count from one: this index appears as 1_2 in [Plan]
// and as №2 in a message. Being neither first nor last, it also shows up a value stored for the
// wrong product.
constexpr int kProduct = 1;  // the second of three products

// One row of hand-written expectations per plan input. The tests below reach the text through
// textOf() and the parsed number through value, so one test body serves whole-plan and per-product
// inputs alike.
struct PlanCase {
    const char* name;
    PlanField field;
    const char* key;      // in [Plan], for the second product where per product
    const char* message;  // the whole text that rejects a faulty input
    const char* faulty;   // a number outside the input's limits
    const char* edge;     // the least number the input accepts
    // The value read for product `kProduct` or for the whole plan.
    std::function<std::optional<long double>(const form::PlanInputs&)> value;
    // Fund has no value here because a plan without a fund is not read at all; an empty output is
    // itself an unset optional.
    std::optional<long double> empty;  // what an empty text gives
};

// An input keeps its text either in a plain member or in a per-product column, reached by a
// pointer to member; perProduct() says which of the two pointers may be followed. The result is a
// reference into plan, so callers both write and read through it, and it lasts as long as that
// plan.
std::string& textOf(form::Plan& plan, PlanField field) {
    const form::PlanInput& input = form::planInput(field);
    return input.perProduct() ? (plan.*input.column)[kProduct] : plan.*input.text;
}

// A form that readPlan() accepts: it has a fund, without which no plan is read, and three products
// so that kProduct lies within the count. The Fund case then overwrites 7920 with its own text.
form::Form planForm() {
    form::Form form(',');
    form.setSpinEdit3(3);
    form.plan.fund = "7920";
    return form;
}

class PlanInputTest : public ProjectFolderTest, public ::testing::WithParamInterface<PlanCase> {
protected:
    // The product the case's input belongs to; -1 for the whole plan.
    static int productOf(const PlanCase& c) {
        return form::planInput(c.field).perProduct() ? kProduct : -1;
    }
};

TEST_P(PlanInputTest, TypedTextIsReadIntoItsOwnValue) {
    form::Form form = planForm();
    // The comma is the decimal separator passed to readPlan(). Campaigns accepts whole numbers, so
    // 3,5 is replaced by 3 for that input.
    textOf(form.plan, GetParam().field) = "3,5";
    if (GetParam().field == PlanField::Campaigns) {
        textOf(form.plan, GetParam().field) = "3";
    }
    const auto inputs = form::readPlan(form, ',');
    ASSERT_TRUE(inputs.has_value());
    // Both 3 and 3.5 are exact in binary, so comparing long doubles with == needs no tolerance.
    // The value read is an optional, so the test also fails when it is unset.
    EXPECT_EQ(GetParam().value(*inputs), GetParam().field == PlanField::Campaigns ? 3.0L : 3.5L);
}

TEST_P(PlanInputTest, TheLeastAcceptedNumberIsRead) {
    form::Form form = planForm();
    // The edge depends on whether zero is allowed: 0 for outputs and plant times, 1 for campaigns,
    // and 0,001 where the number must be above zero.
    textOf(form.plan, GetParam().field) = GetParam().edge;
    EXPECT_NO_THROW(form::readPlan(form, ','));
}

TEST_P(PlanInputTest, EmptyTextGivesTheDefault) {
    form::Form form = planForm();
    textOf(form.plan, GetParam().field).clear();
    const auto inputs = form::readPlan(form, ',');
    // Without a fund there is no plan at all.
    ASSERT_EQ(inputs.has_value(), GetParam().field != PlanField::Fund);
    // For the Fund case inputs is unset, and dereferencing it would be undefined; the assertion
    // above has already checked what matters there.
    if (inputs) {
        EXPECT_EQ(GetParam().value(*inputs), GetParam().empty);
    }
}

TEST_P(PlanInputTest, FaultyTextIsRejectedWithItsMessage) {
    // A number out of range, a word and a semicolon pair must all end in the same message, so the
    // user sees one text per input whatever the mistake.
    for (const char* text : {GetParam().faulty, "x", "1;2"}) {
        form::Form form = planForm();
        textOf(form.plan, GetParam().field) = text;
        try {
            form::readPlan(form, ',');
            // Reached when readPlan() returns instead of throwing; without it an accepted faulty
            // text would pass unnoticed.
            ADD_FAILURE() << text << " was read";
        } catch (const form::PlanRejected& rejected) {
            EXPECT_EQ(std::string(rejected.what()), GetParam().message) << text;
            EXPECT_EQ(rejected.field(), GetParam().field) << text;
            EXPECT_EQ(rejected.product(), productOf(GetParam())) << text;
        }
    }
    EXPECT_EQ(form::planFieldMessage(GetParam().field, kProduct), GetParam().message);
}

TEST_P(PlanInputTest, ProjectFileKeepsItUnderItsKey) {
    form::Form saved = planForm();
    // The same fractional text serves Campaigns too, which readPlan() would reject: the project
    // file stores what was typed and leaves checking to the reading of the plan.
    textOf(saved.plan, GetParam().field) = "12,5";
    project::saveProject(saved, file("plan.ini"));
    const std::string bytes = readBytes(file("plan.ini"));
    // The search starts at [Plan] because 2_2 or 3_2 also name cells of other tables, and the line
    // breaks on both sides pin the whole line, so neither a longer key nor a longer value matches.
    EXPECT_THAT(bytes.substr(bytes.find("[Plan]")),
                HasSubstr("\r\n" + std::string(GetParam().key) + "=12,5\r\n"));

    form::Form opened(',');
    project::loadProject(opened, file("plan.ini"));
    EXPECT_EQ(opened.plan, saved.plan);
    EXPECT_EQ(textOf(opened.plan, GetParam().field), "12,5");
}

TEST_P(PlanInputTest, EditHistoryUndoesAndRedoesIt) {
    const form::Form before = planForm();
    form::Form after = before;
    // 12 differs from the starting text for each input, including the fund's 7920; equal texts
    // would give a delta with no change.
    textOf(after.plan, GetParam().field) = "12";
    const form::FormDelta delta = form::FormDelta::between(before, after);
    EXPECT_EQ(delta.changeCount(), 1U);
    form::Form undone = after;
    delta.applyBackwards(undone);
    EXPECT_EQ(undone.plan, before.plan);
    form::Form redone = before;
    delta.applyForwards(redone);
    EXPECT_EQ(redone.plan, after.plan);
}

TEST_P(PlanInputTest, AloneItMakesThePlanWorthStoring) {
    form::Plan plan;
    textOf(plan, GetParam().field) = "1";
    EXPECT_TRUE(plan.hasAnyValue());
}

TEST_P(PlanInputTest, ProductsBeyondTheCountLoseOnlyTheirOwnTexts) {
    form::Plan plan;
    textOf(plan, GetParam().field) = "1";
    plan.clearOutputsFrom(kProduct);
    // With products dropped from index 1 on, a per-product text at index 1 goes and the plan is
    // empty; a whole-plan text stays. Despite its name, clearOutputsFrom() has to clear auxiliary
    // times, changeovers and campaigns as well.
    EXPECT_EQ(plan.hasAnyValue(), !form::planInput(GetParam().field).perProduct());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryInput, PlanInputTest, ::testing::Values(
    PlanCase{"Fund", PlanField::Fund, "Fund",
             "План производства: поле \"Эффективный фонд рабочего времени, ч/год\" заполнено "
             "неверно: нужно число больше нуля",
             "0", "0,001", [](const form::PlanInputs& in) { return std::optional(in.fund); },
             std::nullopt},
    PlanCase{"MaxLoad", PlanField::MaxLoad, "MaxLoad",
             "План производства: поле \"Наибольшая загрузка аппарата, %\" заполнено неверно: "
             "нужно число больше нуля и не больше 100",
             "0", "0,001", [](const form::PlanInputs& in) { return std::optional(in.maxLoad); },
             100},
    PlanCase{"Output", PlanField::Output, "1_2",
             "План производства: поле \"Годовой выпуск, т/год\" продукта №2 заполнено неверно: "
             "нужно число не меньше нуля",
             "-1", "0", [](const form::PlanInputs& in) { return in.outputs[kProduct]; },
             std::nullopt},
    PlanCase{"Auxiliary", PlanField::Auxiliary, "2_2",
             "План производства: поле \"Вспомогательное время на партию, ч\" продукта №2 "
             "заполнено неверно: нужно число не меньше нуля",
             "-0,5", "0",
             [](const form::PlanInputs& in) { return std::optional(in.auxiliaryOf(kProduct)); },
             0},
    PlanCase{"Changeover", PlanField::Changeover, "3_2",
             "План производства: поле \"Переналадка перед кампанией, ч\" продукта №2 заполнено "
             "неверно: нужно число не меньше нуля",
             "-2", "0",
             [](const form::PlanInputs& in) { return std::optional(in.changeoverOf(kProduct)); },
             0},
    PlanCase{"Campaigns", PlanField::Campaigns, "4_2",
             "План производства: поле \"Кампаний в год\" продукта №2 заполнено неверно: нужно "
             "целое число не меньше 1",
             "2,5", "1",
             [](const form::PlanInputs& in) { return std::optional(in.campaignsOf(kProduct)); },
             1},
    PlanCase{"SteamHeat", PlanField::SteamHeat, "SteamHeat",
             "План производства: поле \"Теплота конденсации пара, кДж/кг\" заполнено неверно: "
             "нужно число больше нуля",
             "0", "0,001", [](const form::PlanInputs& in) { return std::optional(in.steamHeat); },
             2100},
    PlanCase{"WaterRise", PlanField::WaterRise, "WaterRise",
             "План производства: поле \"Нагрев охлаждающей воды, K\" заполнено неверно: нужно "
             "число больше нуля",
             "-3", "0,001", [](const form::PlanInputs& in) { return std::optional(in.waterRise); },
             10}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(PlanInputTable, HoldsEveryFieldOnce) {
    for (const PlanField field : {PlanField::Fund, PlanField::MaxLoad, PlanField::Output,
                                  PlanField::Auxiliary, PlanField::Changeover, PlanField::Campaigns,
                                  PlanField::SteamHeat, PlanField::WaterRise}) {
        // A field left out of the table counts 0 and one entered twice counts 2; both fail.
        EXPECT_EQ(std::count_if(std::begin(form::kPlanInputs), std::end(form::kPlanInputs),
                                [field](const form::PlanInput& in) { return in.field == field; }),
                  1);
        EXPECT_EQ(form::planInput(field).field, field);
    }
}

TEST(PlanInputTable, EachInputHasOneWayToHoldItsTextAndValue) {
    for (const form::PlanInput& in : form::kPlanInputs) {
        // Exactly one of the two text pointers is set, so code that finds one of them null may
        // follow the other.
        EXPECT_EQ(in.text != nullptr, in.column == nullptr) << in.key;
        EXPECT_EQ(in.value != nullptr, in.text != nullptr) << in.key;
        // The comparisons add up as 0 or 1 each: a per-product input has one of the two value
        // columns, a whole-plan input has neither.
        EXPECT_EQ((in.values != nullptr) + (in.optionalValues != nullptr), in.perProduct() ? 1 : 0)
            << in.key;
        // An input has a name for the dialog's note just when it has a default to report there.
        EXPECT_EQ(in.noteName.empty(), !in.empty.has_value()) << in.key;
    }
}

TEST(PlanInputTable, TheDialogNoteListsEveryDefault) {
    EXPECT_EQ(form::planEmptyValuesNote(),
              "Пустое вспомогательное время и переналадка — 0, кампаний — 1; пустые наибольшая "
              "загрузка, теплота пара и нагрев воды — 100 %, 2100 кДж/кг и 10 K.");
}

// A share of the fund: above 0 and at most the whole of it, decimals allowed.
TEST(PlanInputTable, TheLoadLimitIsAtMostAHundredPercent) {
    for (const auto& [text, accepted] :
         {std::pair{"100", true}, std::pair{"99,95", true}, std::pair{"100,001", false},
          std::pair{"150", false}, std::pair{"-5", false}}) {
        form::Form form = planForm();
        form.plan.maxLoad = text;
        if (accepted) {
            EXPECT_NO_THROW(form::readPlan(form, ',')) << text;
        } else {
            EXPECT_THROW(form::readPlan(form, ','), form::PlanRejected) << text;
        }
    }
}

// Added later, it is stored only when typed, so a plan without it is saved
// as it was before.
TEST_F(ProjectFolderTest, APlanWithoutTheLoadLimitIsStoredWithoutItsKey) {
    // planForm() has a fund, so [Plan] is written and the missing key is due to the empty load
    // limit, not to a missing section.
    project::saveProject(planForm(), file("plan.ini"));
    EXPECT_THAT(readBytes(file("plan.ini")), Not(HasSubstr("MaxLoad")));
}

// Every text of the plan, and of the study, is a text of the edit history.
TEST(PlanInputTable, EveryTextIsOneChangeOfTheHistory) {
    const form::Form before(',');
    form::Form after = before;
    int texts = 0;
    for (const form::PlanInput& in : form::kPlanInputs) {
        if (in.perProduct()) {
            // Runs over every slot of the column, also those beyond the new form's single product,
            // so the history has to track texts the window hides at the moment.
            for (std::string& text : after.plan.*in.column) {
                // The counter is both the text and the tally: after the loops it equals the number
                // of strings changed, and each string holds a different number.
                text = std::to_string(++texts);
            }
        } else {
            after.plan.*in.text = std::to_string(++texts);
        }
    }
    for (const form::StudySetting& setting : form::kStudySettings) {
        after.study.*setting.text = std::to_string(++texts);
    }
    const form::FormDelta delta = form::FormDelta::between(before, after);
    EXPECT_EQ(delta.changeCount(), static_cast<std::size_t>(texts));
    form::Form undone = after;
    delta.applyBackwards(undone);
    EXPECT_EQ(undone.plan, before.plan);
    EXPECT_EQ(undone.study, before.study);
}

struct StudyCase {
    const char* key;
    std::string form::StudyInputs::*text;
    const char* value;
};

class StudySettingTest : public ProjectFolderTest,
                         public ::testing::WithParamInterface<StudyCase> {};

TEST_P(StudySettingTest, ProjectFileKeepsItUnderItsKey) {
    form::Form saved(',');
    saved.study.*GetParam().text = GetParam().value;
    project::saveProject(saved, file("study.ini"));
    const std::string bytes = readBytes(file("study.ini"));
    EXPECT_THAT(bytes.substr(bytes.find("[Study]")),
                HasSubstr("\r\n" + std::string(GetParam().key) + "=" + GetParam().value));
    form::Form opened(',');
    project::loadProject(opened, file("study.ini"));
    EXPECT_EQ(opened.study, saved.study);
}

TEST_P(StudySettingTest, AloneItMakesTheSettingsWorthStoring) {
    form::StudyInputs inputs;
    inputs.*GetParam().text = GetParam().value;
    EXPECT_TRUE(inputs.hasAnyValue());
}

TEST_P(StudySettingTest, EditHistoryUndoesAndRedoesIt) {
    const form::Form before(',');
    form::Form after = before;
    after.study.*GetParam().text = GetParam().value;
    const form::FormDelta delta = form::FormDelta::between(before, after);
    EXPECT_EQ(delta.changeCount(), 1U);
    form::Form undone = after;
    delta.applyBackwards(undone);
    EXPECT_EQ(undone.study, before.study);
}

INSTANTIATE_TEST_SUITE_P(EverySetting, StudySettingTest,
                         ::testing::Values(StudyCase{"Rule", &form::StudyInputs::rule, "entered"},
                                           StudyCase{"CostA", &form::StudyInputs::costA, "1,5"},
                                           StudyCase{"CostB", &form::StudyInputs::costB, "0,7"},
                                           StudyCase{"MaxParallel", &form::StudyInputs::maxParallel,
                                                     "3"}),
                         [](const auto& info) { return std::string(info.param.key); });

struct RuleCase {
    form::BatchRule rule;
    const char* name;
    const char* label;
};

class StudyRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(StudyRuleTest, NameAndLabelBelongToTheRule) {
    // These return C strings, so EXPECT_STREQ compares the characters rather than the pointers.
    EXPECT_STREQ(form::ruleName(GetParam().rule), GetParam().name);
    EXPECT_STREQ(form::ruleLabel(GetParam().rule), GetParam().label);
    EXPECT_EQ(form::ruleNamed(GetParam().name), GetParam().rule);
    // The rule is the first of the four texts; the others stay empty so that nothing else can
    // influence the result.
    const form::StudySettings read = form::studySettingsOf({GetParam().name, "", "", ""}, ',');
    EXPECT_EQ(read.rule, GetParam().rule);
}

INSTANTIATE_TEST_SUITE_P(
    EveryRule, StudyRuleTest,
    ::testing::Values(RuleCase{form::BatchRule::Largest, "largest", "наибольшие для аппарата"},
                      RuleCase{form::BatchRule::Entered, "entered", "как введены"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StudyRuleTable, UnknownNamesAreNoRule) {
    // Matching is exact: a capital letter or a trailing blank makes the name unknown.
    for (const char* name : {"", "Largest", "biggest", "entered "}) {
        EXPECT_FALSE(form::ruleNamed(name).has_value()) << name;
    }
}

struct MostCase {
    const char* text;
    int read;
};

class StudyMostParallelTest : public ::testing::TestWithParam<MostCase> {};

TEST_P(StudyMostParallelTest, IsAWholeNumberFromOneToAThousand) {
    const form::StudySettings read = form::studySettingsOf({"", "", "", GetParam().text}, ',');
    // A text outside 1 to 1000 is not clamped but replaced by the default: 1001 reads as
    // kDefaultMaxParallel, not as 1000. The number must be whole in value, not in spelling, so 7,0
    // gives 7 while 2,5 gives the default, and blanks around 9 are ignored.
    EXPECT_EQ(read.maxParallel, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Limits, StudyMostParallelTest,
                         ::testing::Values(MostCase{"1", 1}, MostCase{"1000", 1000},
                                           MostCase{"1001", form::kDefaultMaxParallel},
                                           MostCase{"0", form::kDefaultMaxParallel},
                                           MostCase{"2,5", form::kDefaultMaxParallel},
                                           MostCase{"7,0", 7}, MostCase{" 9 ", 9},
                                           MostCase{"-3", form::kDefaultMaxParallel}));

}  // namespace

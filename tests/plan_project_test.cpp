// The year's plan in project files: stored only when there is one, opened
// back whole, and never carried over from the project before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "form/form.h"
#include "project/projectfile.h"
#include "project/projectreader.h"
#include "tests/projectfolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class PlanProject : public ProjectFolderTest {};

TEST_F(PlanProject, RoundTripKeepsFundAndEveryOutput) {
    form::Form saved(',');
    saved.setSpinEdit3(3);
    saved.plan.fund = "7920";
    saved.plan.outputs[0] = "300";
    saved.plan.outputs[2] = "500,5";
    project::saveProject(saved, file("plan.ini"));
    // Once the plan has a value, an output key is written for each of the three products, so the
    // blank second output still appears as 1_2=. Keys are numbered from one, column then product:
    // outputs[2] becomes 1_3, and its text keeps the comma as typed.
    EXPECT_THAT(readBytes(file("plan.ini")),
                HasSubstr("[Plan]\r\nFund=7920\r\n1_1=300\r\n1_2=\r\n1_3=500,5\r\n"));

    form::Form opened(',');
    project::loadProject(opened, file("plan.ini"));
    EXPECT_EQ(opened.plan, saved.plan);
}

TEST_F(PlanProject, PlantTimesAndUtilityFiguresAreStoredOnlyWhenSet) {
    form::Form saved(',');
    saved.setSpinEdit3(3);
    saved.plan.fund = "7920";
    saved.plan.outputs[0] = "300";
    saved.plan.auxiliary[0] = "0,5";
    saved.plan.changeover[2] = "6";
    saved.plan.campaigns[2] = "4";
    saved.plan.steamHeat = "2200";
    saved.plan.waterRise = "8";
    project::saveProject(saved, file("plan.ini"));
    const std::string all = readBytes(file("plan.ini"));
    // Cell tables elsewhere in the file use the same column_product keys: with three products
    // [CoefRash] has its own 2_2. The search for absent keys is meaningful only in the text from
    // [Plan] on.
    const std::string bytes = all.substr(all.find("[Plan]"));
    // Plant times come after the whole-plan figures, one group per column: 2_ is auxiliary, 3_
    // changeover, 4_ campaigns. Index 0 of auxiliary gives 2_1, and index 2 of changeover and
    // campaigns gives 3_3 and 4_3. Outputs are written even when empty, these three columns are
    // not.
    EXPECT_THAT(bytes, HasSubstr("1_3=\r\nSteamHeat=2200\r\nWaterRise=8\r\n2_1=0,5\r\n3_3=6\r\n"
                                 "4_3=4\r\n"));
    EXPECT_THAT(bytes, Not(HasSubstr("2_2=")));
    EXPECT_THAT(bytes, Not(HasSubstr("4_1=")));

    form::Form opened(',');
    project::loadProject(opened, file("plan.ini"));
    EXPECT_EQ(opened.plan, saved.plan);
}

// A value emptied since the file was written does not come back on opening.
TEST_F(PlanProject, AnEmptiedPlantTimeIsWrittenOver) {
    form::Form form(',');
    form.plan.fund = "7920";
    form.plan.changeover[0] = "6";
    form.plan.steamHeat = "2200";
    project::saveProject(form, file("plan.ini"));
    // Clearing one per-product text and one whole-plan text covers both kinds of key. Since a save
    // merges into the file already there, skipping an empty value would leave the 6 and the 2200
    // of the first save in place.
    form.plan.changeover[0].clear();
    form.plan.steamHeat.clear();
    project::saveProject(form, file("plan.ini"));
    form::Form opened(',');
    project::loadProject(opened, file("plan.ini"));
    EXPECT_EQ(opened.plan.changeover[0], "");
    EXPECT_EQ(opened.plan.steamHeat, "");
    EXPECT_EQ(opened.plan.fund, "7920");
}

TEST_F(PlanProject, OutputsWithoutAFundAreStoredToo) {
    form::Form saved(',');
    saved.plan.outputs[0] = "300";
    project::saveProject(saved, file("plan.ini"));
    form::Form opened(',');
    project::loadProject(opened, file("plan.ini"));
    EXPECT_EQ(opened.plan.outputs[0], "300");
}

class ExampleSave : public ::testing::TestWithParam<const char*> {};

// Every example was written by a save: without a plan, saving it again over
// a copy gives the very same bytes, and a fresh file gets no [Plan].
TEST_P(ExampleSave, WithoutAPlanIsByteForByteTheSame) {
    const std::string source = example(GetParam());
    const TempFolder folder("kalmeno-plan");
    const std::string copy = folder.file("copy.ini");
    // The save needs an existing file to merge into; the copy supplies one, so the example itself
    // stays untouched.
    fs::copy_file(source, copy);
    form::Form form(',');
    project::loadProject(form, source);
    project::saveProject(form, copy);
    EXPECT_EQ(readBytes(copy), readBytes(source));
    project::saveProject(form, folder.file("fresh.ini"));
    EXPECT_THAT(readBytes(folder.file("fresh.ini")), Not(HasSubstr("Plan")));
}

INSTANTIATE_TEST_SUITE_P(Plan, ExampleSave,
                         ::testing::Values("demo.ini", "iterations.ini", "no-solution.ini",
                                           "no-apparatus.ini"));

// A plan without the plant's times saves as it did before they existed.
TEST_F(PlanProject, APlanWithoutPlantTimesIsByteForByteTheSame) {
    fs::copy_file(example("plan-overloaded.ini"), file("copy.ini"));
    form::Form form(',');
    project::loadProject(form, file("copy.ini"));
    project::saveProject(form, file("copy.ini"));
    EXPECT_EQ(readBytes(file("copy.ini")), readBytes(example("plan-overloaded.ini")));
}

TEST_F(PlanProject, AProjectWithoutAPlanClearsThePlanShown) {
    form::Form form(',');
    project::loadProject(form, example("plan.ini"));
    // Fatal on failure: if the first project brought no fund, the plan would be empty anyway and
    // the last check would prove nothing.
    ASSERT_EQ(form.plan.fund, "7920");
    project::loadProject(form, example("demo.ini"));
    EXPECT_FALSE(form.plan.hasAnyValue());
}

TEST_F(PlanProject, OutputsBeyondTheOpenedCountAreCleared) {
    form::Form form(',');
    form.setSpinEdit3(5);
    form.plan.outputs[4] = "99";
    project::loadProject(form, example("plan.ini"));
    // The opened project has fewer products, so a leftover fifth output would be hidden. Raising
    // the count to five makes index 4 part of the plan again, where it must be empty while the
    // file's own third output stands.
    form.setSpinEdit3(5);
    EXPECT_EQ(form.plan.outputs[2], "500");
    EXPECT_EQ(form.plan.outputs[4], "");
}

TEST_F(PlanProject, AnEmptiedPlanDoesNotComeBackFromTheFileItWasSavedOver) {
    fs::copy_file(example("plan.ini"), file("plan.ini"));
    form::Form form(',');
    project::loadProject(form, file("plan.ini"));
    form.plan = form::Plan{};
    project::saveProject(form, file("plan.ini"));
    form::Form opened(',');
    // Starting with a fund makes the final check cover two things: the saved file no longer yields
    // a plan, and the load clears what the form held.
    opened.plan.fund = "1";
    project::loadProject(opened, file("plan.ini"));
    EXPECT_FALSE(opened.plan.hasAnyValue());
}

TEST_F(PlanProject, AFileWithoutProjectContentKeepsThePlan) {
    std::ofstream(file("empty.ini")) << "";
    form::Form form(',');
    form.plan.fund = "7920";
    EXPECT_THROW(project::loadProject(form, file("empty.ini")), project::ReadError);
    EXPECT_EQ(form.plan.fund, "7920");
}

}  // namespace

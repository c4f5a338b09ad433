// The design study's settings in project files: a [Study] section only when a
// setting is there, opened back whole, never carried over from the project
// before.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "form/form.h"
#include "project/projectfile.h"
#include "tests/projectfolder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test builds its own forms and passes settings between them only through files, so a value
// found after opening was either read from the file or left over in that form.
class StudyProject : public ProjectFolderTest {
protected:
    // The texts stand in the order Rule, CostA, CostB, MaxParallel. Their decimal commas match the
    // ',' that the forms below are made with.
    static form::StudyInputs costLaw() { return {"entered", "1,5", "0,6", "3"}; }
};

TEST_F(StudyProject, IsWrittenWhenSetAndOpenedBackWhole) {
    form::Form form(',');
    project::loadProject(form, example("plan.ini"));
    form.study = costLaw();
    project::saveProject(form, file("study.ini"));
    EXPECT_THAT(
        readBytes(file("study.ini")),
        HasSubstr("[Study]\r\nRule=entered\r\nCostA=1,5\r\nCostB=0,6\r\nMaxParallel=3\r\n"));

    form::Form reopened(',');
    project::loadProject(reopened, file("study.ini"));
    EXPECT_EQ(reopened.study, costLaw());
    EXPECT_TRUE(reopened.sameProject(form));
}

TEST_F(StudyProject, AProjectWithoutSettingsIsSavedAsBefore) {
    for (const char* name : {"demo.ini", "plan.ini"}) {
        form::Form form(',');
        project::loadProject(form, example(name));
        // The save goes over a copy and the example stays as the reference, so even one added
        // byte, such as an empty [Study] heading, fails the comparison.
        fs::copy_file(example(name), file(name));
        project::saveProject(form, file(name));
        EXPECT_EQ(readBytes(file(name)), readBytes(example(name))) << name;
    }
}

TEST_F(StudyProject, ClearedSettingsDoNotComeBackOnOpening) {
    form::Form form(',');
    project::loadProject(form, example("plan.ini"));
    form.study = costLaw();
    project::saveProject(form, file("study.ini"));
    form.study = {};
    // This save goes over a file that already holds [Study], so keys left behind in it would come
    // back on opening.
    project::saveProject(form, file("study.ini"));
    form::Form reopened(',');
    // Filled beforehand so that the load has to clear the settings: a form that starts empty would
    // pass even if absent keys were skipped.
    reopened.study = costLaw();
    project::loadProject(reopened, file("study.ini"));
    EXPECT_EQ(reopened.study, form::StudyInputs{});
}

TEST_F(StudyProject, OpeningAProjectWithoutThemDropsThoseOfTheProjectBefore) {
    form::Form form(',');
    form.study = costLaw();
    project::loadProject(form, example("demo.ini"));
    EXPECT_EQ(form.study, form::StudyInputs{});
    EXPECT_THAT(readBytes(example("demo.ini")), Not(HasSubstr("[Study]")));
}

}  // namespace

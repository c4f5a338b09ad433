// The design study's settings read with the limits of the plan's inputs:
// each text either reads or is named with its key in a message, and is kept
// as typed whatever it holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "form/form.h"
#include "form/study.h"
#include "project/projectfile.h"
#include "tests/projectfolder.h"
#include "tests/rowprint.h"

namespace {

using ::testing::HasSubstr;

// One row of the table below: a text for the setting with this key, the decimal separator it is
// read with, and whether it is expected to read.
struct StudyTextCase {
    const char* key;
    const char* text;
    char separator;
    bool reads;
};

void PrintTo(const StudyTextCase& c, std::ostream* os) {
    *os << c.key << "=" << rowprint::quoted(c.text) << " with '" << c.separator << "' "
        << (c.reads ? "reads" : "is refused");
}

// Returns a reference into kStudySettings itself, not a copy, because the test compares the
// address with the one a fault carries. An unknown key throws, so a mistyped row fails instead of
// testing another setting.
const form::StudySetting& settingKeyed(const std::string& key) {
    for (const form::StudySetting& setting : form::kStudySettings) {
        if (setting.key == key) {
            return setting;
        }
    }
    throw std::logic_error("no setting " + key);
}

class StudyText : public ::testing::TestWithParam<StudyTextCase> {};

// Checks the same verdict three ways: the single reading, the list of faults and the message text.
// For example, CostA "1.5" gives one fault with ',' and none with '.'.
TEST_P(StudyText, ReadsWithinItsLimitsOrIsNamedWithItsText) {
    const StudyTextCase& c = GetParam();
    const form::StudySetting& setting = settingKeyed(c.key);
    EXPECT_EQ(form::studyTextReads(setting, c.text, c.separator), c.reads);
    form::StudyInputs inputs;
    // The setting holds a pointer to a member of StudyInputs, which picks the field to fill. The
    // other three stay empty and an empty text is no fault, so at most this one can be reported.
    inputs.*setting.text = c.text;
    const std::vector<form::StudyFault> faults = form::studyFaults(inputs, c.separator);
    // An assertion that stops the test, because faults[0] below must not be read from an empty
    // list.
    ASSERT_EQ(faults.size(), c.reads ? 0U : 1U);
    if (!c.reads) {
        // Compared by address: the fault has to point at the entry of kStudySettings, not at an
        // equal copy.
        EXPECT_EQ(faults[0].setting, &setting);
        EXPECT_EQ(faults[0].text, c.text) << "as typed, blanks and all";
        EXPECT_THAT(form::studyFaultsText(inputs, c.separator),
                    HasSubstr("(" + std::string(c.key) + "=\"" + c.text + "\")"));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Limits, StudyText, ::testing::Values(
    StudyTextCase{"CostA",       "",          ',', true},
    StudyTextCase{"CostA",       "1,5",       ',', true},
    StudyTextCase{"CostA",       " 1 ",       ',', true},
    StudyTextCase{"CostA",       "1E300",     ',', true},
    StudyTextCase{"CostA",       "1.5",       ',', false},
    StudyTextCase{"CostA",       "1.5",       '.', true},
    StudyTextCase{"CostA",       "NaN",       ',', false},
    StudyTextCase{"CostA",       "inf",       ',', false},
    StudyTextCase{"CostA",       "0",         ',', false},
    StudyTextCase{"CostA",       "-1",        ',', false},
    StudyTextCase{"CostA",       "1e4932",    ',', false},
    StudyTextCase{"CostA",       "1E309",     ',', false},
    StudyTextCase{"CostB",       "0",         ',', true},
    StudyTextCase{"CostB",       "0,6",       ',', true},
    StudyTextCase{"CostB",       "-0,1",      ',', false},
    StudyTextCase{"CostB",       "x",         ',', false},
    StudyTextCase{"MaxParallel", "1",         ',', true},
    StudyTextCase{"MaxParallel", " 4",        ',', true},
    StudyTextCase{"MaxParallel", "1000",      ',', true},
    StudyTextCase{"MaxParallel", "0",         ',', false},
    StudyTextCase{"MaxParallel", "1001",      ',', false},
    StudyTextCase{"MaxParallel", "1000000",   ',', false},
    StudyTextCase{"MaxParallel", "2,5",       ',', false},
    StudyTextCase{"Rule",        "entered",   ',', true},
    StudyTextCase{"Rule",        " largest ", ',', true},
    StudyTextCase{"Rule",        "bogus",     ',', false}),
    [](const auto& info) {
        // Parameterized test names must be unique, and the leading index keeps rows apart even
        // where their texts differ only in punctuation, such as "1,5" and "1.5".
        return rowprint::testName(std::to_string(info.index) + " " + info.param.key + " " +
                                  info.param.text + " " +
                                  (info.param.separator == ',' ? "comma" : "point"));
    });
// clang-format on

TEST(StudyFaultMessage, NamesTheFieldTheKeyTheTextAndWhatIsNeeded) {
    // The empty CostB is valid and gets no line, so four settings give three lines, in the order
    // of the fields, joined by line breaks with none at the end.
    const form::StudyInputs inputs{"bogus", "1.5", "", "0"};
    EXPECT_EQ(form::studyFaultsText(inputs, ','),
              "Подбор аппарата: поле «Размеры партий» (Rule=\"bogus\") заполнено неверно: нужно "
              "largest или entered\n"
              "Подбор аппарата: поле «Стоимость, a» (CostA=\"1.5\") заполнено неверно: нужно "
              "конечное число больше нуля\n"
              "Подбор аппарата: поле «Не более аппаратов параллельно» (MaxParallel=\"0\") "
              "заполнено неверно: нужно целое число от 1 до 1000");
}

// The cost N a V^b past the largest double (about 1,8E308) is refused for b
// where V^b alone passes it, else for a.
TEST(StudyCostRange, NamesTheSettingThatTakesTheCostBeyondTheRange) {
    // Settings start without a cost law, and then there is no cost that could pass the range,
    // whatever the count and the volume.
    form::StudySettings settings;
    EXPECT_EQ(form::costBeyondRange(settings, 4, 3.2L), nullptr) << "no cost law";
    settings.cost = form::CostLaw{1, 0.6L};
    // 3,2^0,6 is about 2,01, so the cost is about 4 * 1 * 2,01 = 8.
    EXPECT_EQ(form::costBeyondRange(settings, 4, 3.2L), nullptr);
    settings.cost = form::CostLaw{1e308L, 0.6L};
    EXPECT_EQ(form::costBeyondRange(settings, 1, 0.5L), nullptr) << "0,5^0,6 < 1";
    // Checked before the pointer is followed on the next line. The cost is now about 1E308 * 2,01
    // = 2E308, past the largest double.
    ASSERT_NE(form::costBeyondRange(settings, 1, 3.2L), nullptr);
    // The power alone is only about 2, so b is not to blame and a is named.
    EXPECT_EQ(form::costBeyondRange(settings, 1, 3.2L)->key, "CostA");
    // With V = 1 the power is 1 and a alone still fits; it is the count of 2 that takes the cost
    // to 2E308.
    EXPECT_NE(form::costBeyondRange(settings, 2, 1), nullptr);
    // 3,2^1000 is about 1E505, past the range before a or the count is applied, so b is named.
    settings.cost = form::CostLaw{1, 1000};
    ASSERT_NE(form::costBeyondRange(settings, 1, 3.2L), nullptr);
    EXPECT_EQ(form::costBeyondRange(settings, 1, 3.2L)->key, "CostB");
    // The message quotes the text it is given, not the number in the settings, so the user sees
    // the value as typed.
    EXPECT_EQ(form::studyRangeMessage(*form::costBeyondRange(settings, 1, 3.2L), "1000"),
              "Подбор аппарата: поле «Показатель, b» (CostB=\"1000\") заполнено неверно: с этим "
              "значением стоимость выходит за пределы, доступные расчету");
}

// Texts that do not read are kept as typed through a save and an open: the
// project file holds what the user wrote until the user changes it.
TEST_F(ProjectFolderTest, StudyTextsThatDoNotReadSurviveASaveAndAnOpen) {
    form::Form form(',');
    project::loadProject(form, example("plan.ini"));
    // Each text is faulty for its own setting, and none is empty, since an empty one would count
    // as valid and lower the number of faults checked at the end.
    form.study = {"bogus", "1.5", "NaN", "0"};
    project::saveProject(form, file("odd.ini"));
    EXPECT_THAT(readBytes(file("odd.ini")),
                HasSubstr("[Study]\r\nRule=bogus\r\nCostA=1.5\r\nCostB=NaN\r\nMaxParallel=0\r\n"));
    form::Form reopened(',');
    project::loadProject(reopened, file("odd.ini"));
    EXPECT_EQ(reopened.study, form.study);
    // Opening does not reject the texts; the faults appear when the settings are checked
    // afterwards.
    EXPECT_EQ(form::studyFaults(reopened.study, ',').size(), 4U);
}

}  // namespace

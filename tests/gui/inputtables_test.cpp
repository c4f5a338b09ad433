// The plan dialog and the study window build their controls from the input
// tables: each control keeps the name, label, tip and place it always had.

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/plandialog.h"
#include "app/stringgrid.h"
#include "app/studywindow.h"
#include "form/plan.h"

namespace {

// Climbs from the field through its parents and asks each form layout found below them for the
// field's label. A layout that doesn't hold the field returns null, which the cast passes on, so
// the search continues; a field without a text label gives an empty string.
QString labelOf(QWidget* field) {
    for (QWidget* parent = field->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
        for (auto* layout : parent->findChildren<QFormLayout*>()) {
            if (auto* label = qobject_cast<QLabel*>(layout->labelForField(field))) {
                return label->text();
            }
        }
    }
    return {};
}

struct SingleCase {
    form::PlanField field;
    const char* objectName;
    // Expected twice: as the visible label and as the accessible name that screen readers use.
    const char* title;
};

class PlanDialogSingle : public ::testing::TestWithParam<SingleCase> {};

TEST_P(PlanDialogSingle, HasItsNameTitleAndText) {
    // Three inputs get a text and the largest load keeps its default, so the cases cover filled
    // edits as well as an untouched one.
    form::Plan plan;
    plan.fund = "7920";
    plan.steamHeat = "2200";
    plan.waterRise = "8";
    PlanDialog dialog(plan, 3);
    QLineEdit* edit = dialog.editOf(GetParam().field);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->objectName().toStdString(), GetParam().objectName);
    EXPECT_EQ(edit->accessibleName().toStdString(), GetParam().title);
    EXPECT_EQ(labelOf(edit).toStdString(), GetParam().title);
    // planInput yields a pointer to a member of Plan, so the expected text is read from the same
    // plan the dialog was given, and one test body serves all four inputs.
    EXPECT_EQ(edit->text().toStdString(), plan.*form::planInput(GetParam().field).text);
    // Looking the edit up by name must lead to the very same object, so that the name and the
    // field can't point to two different controls.
    EXPECT_EQ(dialog.findChild<QLineEdit*>(GetParam().objectName), edit);

    dialog.show();
    // These inputs belong to the whole plan and not to one product, hence -1 as the product.
    dialog.makeCurrent(-1, GetParam().field);
    // focusWidget reports the child that last took focus inside the dialog, even when the window
    // is not the active one, so the check doesn't depend on the platform activating windows.
    EXPECT_EQ(dialog.focusWidget(), edit);
}

INSTANTIATE_TEST_SUITE_P(
    EverySingle, PlanDialogSingle,
    ::testing::Values(
        SingleCase{form::PlanField::Fund, "planFund", "Эффективный фонд рабочего времени, ч/год"},
        SingleCase{form::PlanField::MaxLoad, "planMaxLoad", "Наибольшая загрузка аппарата, %"},
        SingleCase{form::PlanField::SteamHeat, "planSteamHeat", "Теплота конденсации пара, кДж/кг"},
        SingleCase{form::PlanField::WaterRise, "planWaterRise", "Нагрев охлаждающей воды, K"}),
    [](const auto& info) { return std::string(info.param.objectName); });

struct ColumnCase {
    form::PlanField field;
    int column;
    const char* title;
};

class PlanDialogColumn : public ::testing::TestWithParam<ColumnCase> {};

// Products count from 0 in the plan, while row 0 of the table holds the titles, so product 1 is
// found in row 2. Both the text and the cell made current must follow this shift.
TEST_P(PlanDialogColumn, HasItsPlaceTitleAndTexts) {
    form::Plan plan;
    (plan.*form::planInput(GetParam().field).column)[1] = "12,5";
    PlanDialog dialog(plan, 3);
    EXPECT_EQ(dialog.grid().Cells(GetParam().column, 0), GetParam().title);
    EXPECT_EQ(dialog.grid().Cells(GetParam().column, 2), "12,5");
    // Reading the table back must give an equal plan, which also shows that the cells left empty
    // gain no text on the way.
    EXPECT_EQ(dialog.plan(), plan);

    dialog.show();
    // The same shift applies here: product 1 makes row 2 current.
    dialog.makeCurrent(1, GetParam().field);
    EXPECT_EQ(dialog.outputTable()->currentIndex().row(), 2);
    EXPECT_EQ(dialog.outputTable()->currentIndex().column(), GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(
    EveryColumn, PlanDialogColumn,
    ::testing::Values(ColumnCase{form::PlanField::Output, 1, "Годовой выпуск, т/год"},
                      ColumnCase{form::PlanField::Auxiliary, 2,
                                 "Вспомогательное время на партию, ч"},
                      ColumnCase{form::PlanField::Changeover, 3, "Переналадка перед кампанией, ч"},
                      ColumnCase{form::PlanField::Campaigns, 4, "Кампаний в год"}),
    [](const auto& info) { return "Column" + std::to_string(info.param.column); });

TEST(PlanDialogTable, HasTheProductsAndOneColumnPerProductInput) {
    PlanDialog dialog(form::Plan{}, 3);
    // Five columns are the product name plus the four per-product inputs; four rows are the titles
    // plus three products. An input added to the table changes the first number and needs its own
    // ColumnCase above.
    EXPECT_EQ(dialog.grid().ColCount(), 5);
    EXPECT_EQ(dialog.grid().RowCount(), 4);
    EXPECT_EQ(dialog.grid().Cells(0, 0), "Продукт");
    EXPECT_EQ(dialog.grid().Cells(0, 3), "Продукт 3");
}

TEST(PlanDialogNote, RepeatsWhatEmptyInputsMean) {
    PlanDialog dialog(form::Plan{}, 1);
    QStringList notes;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        // Word wrap is what tells the note from the short field labels. The whole list is compared
        // below, so a second wrapped label would fail the test too.
        if (label->wordWrap()) {
            notes << label->text();
        }
    }
    EXPECT_EQ(notes, QStringList{QStringLiteral(
                         "Без фонда плана нет. Продукт без годового выпуска в план не входит. "
                         "Для непрерывной работы фонд обычно около 7920 ч/год. Пустое "
                         "вспомогательное время и переналадка — 0, кампаний — 1; пустые "
                         "наибольшая загрузка, теплота пара и нагрев воды — 100 %, 2100 кДж/кг "
                         "и 10 K.")});
}

struct StudyControlCase {
    const char* objectName;
    const char* label;
    const char* toolTip;
};

class StudyWindowControl : public ::testing::TestWithParam<StudyControlCase> {};

TEST_P(StudyWindowControl, HasItsLabelAndTip) {
    StudyWindow window(',');
    // Searched as a plain QWidget because the settings are not all of one kind: the rule is a
    // combo box, the others are line edits.
    auto* control = window.findChild<QWidget*>(GetParam().objectName);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(labelOf(control).toStdString(), GetParam().label);
    EXPECT_EQ(control->toolTip().toStdString(), GetParam().toolTip);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EverySetting, StudyWindowControl, ::testing::Values(
    StudyControlCase{"studyRule", "Размеры партий:",
        "Размеры партий каждого варианта: наибольшие, которые вмещают аппарат и наибольшие "
        "мерники входного и добавочного потоков при коэффициентах заполнения ниже "
        "верхних пределов, или введенные в проекте"},
    StudyControlCase{"studyCostA", "Стоимость, a:",
        "a — цена аппарата объемом 1 м^3 в любых денежных единицах; стоимость аппарата "
        "C(V) = a · V^b. Пусто — без стоимости: выбирается наименьшее число аппаратов"},
    StudyControlCase{"studyCostB", "Показатель, b:",
        "b — показатель степени закона стоимости (обычно 0,6)"},
    StudyControlCase{"studyMaxParallel", "Не более аппаратов параллельно:",
        "Не более стольких аппаратов, работающих параллельно: вариант, которому нужно "
        "больше, план не выполняет"}),
    [](const auto& info) { return std::string(info.param.objectName); });
// clang-format on

struct RuleItemCase {
    // The position in the combo box. It matters because the test selects by index and expects the
    // matching rule, so reordering the items without their rules fails here.
    int index;
    const char* label;
    form::BatchRule rule;
};

class StudyWindowRule : public ::testing::TestWithParam<RuleItemCase> {};

TEST_P(StudyWindowRule, ItemIsTheRule) {
    StudyWindow window(',');
    auto* rule = window.findChild<QComboBox*>("studyRule");
    ASSERT_NE(rule, nullptr);
    // Two items, one for each case below; a third rule would need a case of its own.
    EXPECT_EQ(rule->count(), 2);
    EXPECT_EQ(rule->itemText(GetParam().index).toStdString(), GetParam().label);
    // No study runs: only the reading of the controls is asked.
    const QSignalBlocker quiet(rule);
    // settings() takes the current index at the moment of the call, so the choice is seen although
    // the combo box's signals are blocked.
    rule->setCurrentIndex(GetParam().index);
    EXPECT_EQ(window.settings().rule, GetParam().rule);
}

INSTANTIATE_TEST_SUITE_P(
    EveryRule, StudyWindowRule,
    ::testing::Values(RuleItemCase{0, "наибольшие для аппарата", form::BatchRule::Largest},
                      RuleItemCase{1, "как введены", form::BatchRule::Entered}));

// Covers how each text is read: spaces around a number are ignored, " 2,5 " gives 2.5 with the
// comma passed to the window, and " 3" gives 3. An unreadable exponent and an unreadable price are
// treated differently, as the two halves of the test show.
TEST(StudyWindowSettings, AreReadFromTheControlsAsFromTheProject) {
    StudyWindow window(',');
    window.findChild<QLineEdit*>("studyCostA")->setText(QStringLiteral(" 2,5 "));
    window.findChild<QLineEdit*>("studyCostB")->setText(QStringLiteral("x"));
    window.findChild<QLineEdit*>("studyMaxParallel")->setText(QStringLiteral(" 3"));
    const results::StudySettings settings = window.settings();
    ASSERT_TRUE(settings.cost.has_value());
    EXPECT_EQ(settings.cost->a, 2.5L);
    // "x" is no number, so the exponent falls back to 0.6 and the cost stays. The comparison is
    // exact: where long double is wider than double, a default stored as the double 0.6 would not
    // equal 0.6L.
    EXPECT_EQ(settings.cost->b, 0.6L);
    EXPECT_EQ(settings.maxParallel, 3);
    window.findChild<QLineEdit*>("studyCostA")->setText(QStringLiteral("a"));
    // Without a readable price there is no cost at all, since no default stands in for a as one
    // does for b.
    EXPECT_FALSE(window.settings().cost.has_value());
}

}  // namespace

// "План производства…": the plan dialog, a faulty plan stopping Calculate,
// and "План на год" in the chart window.

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

#include <gmock/gmock.h>

#include "app/cyclechartwindow.h"
#include "app/plandialog.h"
#include "app/plantab.h"
#include "app/richedit.h"
#include "form/plan.h"
#include "windowfixture.h"

namespace {

using ::testing::HasSubstr;

class PlanWindowTest : public WindowTest {
protected:
    void open(const char* example) {
        window->openProject(QStringLiteral(KALMENO_SOURCE_DIR "/examples/%1").arg(example));
    }
    PlanDialog* editPlan() {
        window->editPlan();
        return window->planDialog();
    }
    static void type(QTableWidget* table, int row, const QString& text) {
        table->item(row, 0)->setText(text);
    }
    RichEdit* pane() const { return find<RichEdit>("RichEdit1"); }
};

TEST_F(PlanWindowTest, DialogRowsFollowTheCountAndHiddenOutputsComeBack) {
    auto* count = find<QSpinBox>("SpinEdit3");
    count->setValue(3);
    PlanDialog* dialog = editPlan();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(dialog->outputTable()->rowCount(), 3);
    dialog->fundEdit()->setText(QStringLiteral("7920"));
    type(dialog->outputTable(), 2, QStringLiteral("500,5"));
    dialog->accept();
    EXPECT_EQ(window->model().plan.fund, "7920");
    EXPECT_EQ(window->model().plan.outputs[2], "500,5");

    count->setValue(1);
    EXPECT_EQ(editPlan()->outputTable()->rowCount(), 1);
    window->planDialog()->accept();
    count->setValue(3);
    dialog = editPlan();
    ASSERT_EQ(dialog->outputTable()->rowCount(), 3);
    EXPECT_EQ(dialog->outputTable()->item(2, 0)->text(), QStringLiteral("500,5"));
    dialog->reject();
}

// The plan is saved with the project, so its edits are unsaved changes and
// steps of the one history.
TEST_F(PlanWindowTest, APlanEditIsAnUnsavedChangeThatUndoTakesBack) {
    open("demo.ini");
    EXPECT_EQ(window->windowTitle(), "Kalmeno — demo.ini");
    PlanDialog* dialog = editPlan();
    dialog->fundEdit()->setText(QStringLiteral("7920"));
    dialog->accept();
    EXPECT_EQ(window->windowTitle(), "Kalmeno — demo.ini*");
    find<QAction>("UndoAction")->trigger();
    EXPECT_EQ(window->model().plan.fund, "");
    EXPECT_EQ(window->windowTitle(), "Kalmeno — demo.ini");
}

TEST_F(PlanWindowTest, CancelLeavesThePlanAsItWas) {
    open("plan.ini");
    PlanDialog* dialog = editPlan();
    dialog->fundEdit()->setText(QStringLiteral("1"));
    dialog->reject();
    EXPECT_EQ(window->model().plan.fund, "7920");
}

struct FaultCase {
    const char* name;
    const char* fund;
    const char* output2;
    int product;
};

class PlanFaultTest : public PlanWindowTest, public ::testing::WithParamInterface<FaultCase> {};

// The message names the input, the report stays as it was, and the dialog
// opens with the faulty input current.
TEST_P(PlanFaultTest, StopsCalculateBeforeTheReportAndShowsTheInput) {
    open("plan.ini");
    window->model().plan.fund = GetParam().fund;
    window->model().plan.outputs[1] = GetParam().output2;
    window->РасчитатьClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const int product = GetParam().product;
    EXPECT_EQ(dialogs.messages[0].toStdString(),
              product < 0 ? form::planFundMessage() : form::planOutputMessage(product));
    EXPECT_TRUE(pane()->toPlainText().isEmpty());
    PlanDialog* dialog = window->planDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    if (product >= 0) {
        EXPECT_EQ(dialog->outputTable()->currentRow(), product);
    }
    dialog->reject();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, PlanFaultTest, ::testing::Values(
    FaultCase{"ZeroFund",       "0",    "540", -1},
    FaultCase{"FundNoNumber",   "год",  "540", -1},
    FaultCase{"NegativeOutput", "7920", "-1",  1},
    FaultCase{"OutputNoNumber", "7920", "x",   1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(PlanWindowTest, ReportAndTabShowThePlanAndItsVerdict) {
    open("plan-overloaded.ini");
    window->РасчитатьClick();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_THAT(pane()->toPlainText().toStdString(), HasSubstr("План производства"));
    window->openCycleChart();
    PlanTab* tab = window->cycleChartWindow()->planTab();
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->table()->rowCount(), 4);
    EXPECT_EQ(tab->table()->item(3, 5)->text(), QStringLiteral("10453,16095"));
    EXPECT_THAT(tab->verdict()->text().toStdString(), HasSubstr("План не выполним"));
    EXPECT_FALSE(tab->findChild<QLabel*>("planYearBar")->pixmap().isNull());
    EXPECT_THAT(window->cycleChartWindow()->summaryCsv().toStdString(),
                HasSubstr("План производства"));
    EXPECT_THAT(window->cycleChartWindow()->chartSvg().toStdString(),
                HasSubstr("class=\"overflow\""));
}

TEST_F(PlanWindowTest, ProjectWithoutAPlanShowsNoneAndItsReportHasNoSection) {
    open("plan.ini");
    open("demo.ini");
    EXPECT_FALSE(window->model().plan.hasAnyValue());
    window->РасчитатьClick();
    EXPECT_THAT(pane()->toPlainText().toStdString(), ::testing::Not(HasSubstr("План")));
    window->openCycleChart();
    EXPECT_THAT(window->cycleChartWindow()
                    ->planTab()
                    ->findChild<QLabel*>("planFundLine")
                    ->text()
                    .toStdString(),
                HasSubstr("План не задан"));
}

}  // namespace

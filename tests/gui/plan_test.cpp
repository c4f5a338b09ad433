// "План производства…": the plan dialog, a faulty plan stopping Calculate,
// and "План на год" in the chart window.

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QtTest/QTest>

#include <gmock/gmock.h>

#include "app/cyclechartwindow.h"
#include "app/plandialog.h"
#include "app/plantab.h"
#include "app/richedit.h"
#include "app/stringgrid.h"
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
    // Product `row` (from 0) in column 1 (outputs) to 4 (campaigns).
    static void type(PlanDialog* dialog, int row, const QString& text, int column = 1) {
        StringGrid* table = dialog->outputTable();
        table->model()->setData(table->model()->index(row + 1, column), text);
    }
    static int rows(PlanDialog* dialog) { return dialog->grid().RowCount() - 1; }
    static std::string cell(PlanDialog* dialog, int row, int column = 1) {
        return dialog->grid().Cells(column, row + 1);
    }
    RichEdit* pane() const { return find<RichEdit>("RichEdit1"); }
};

TEST_F(PlanWindowTest, DialogRowsFollowTheCountAndHiddenOutputsComeBack) {
    auto* count = find<QSpinBox>("SpinEdit3");
    count->setValue(3);
    PlanDialog* dialog = editPlan();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(rows(dialog), 3);
    dialog->fundEdit()->setText(QStringLiteral("7920"));
    type(dialog, 2, QStringLiteral("500,5"));
    type(dialog, 2, QStringLiteral("4"), 4);
    dialog->accept();
    EXPECT_EQ(window->model().plan.fund, "7920");
    EXPECT_EQ(window->model().plan.outputs[2], "500,5");
    EXPECT_EQ(window->model().plan.campaigns[2], "4");

    count->setValue(1);
    EXPECT_EQ(rows(editPlan()), 1);
    window->planDialog()->accept();
    count->setValue(3);
    dialog = editPlan();
    ASSERT_EQ(rows(dialog), 3);
    EXPECT_EQ(cell(dialog, 2), "500,5");
    EXPECT_EQ(cell(dialog, 2, 4), "4");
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
    const char* steamHeat;
    int product;
    form::PlanField field;
};

class PlanFaultTest : public PlanWindowTest, public ::testing::WithParamInterface<FaultCase> {};

// The message names the input, the report stays as it was, and the dialog
// opens with the faulty input current.
TEST_P(PlanFaultTest, StopsCalculateBeforeTheReportAndShowsTheInput) {
    open("plan.ini");
    window->model().plan.fund = GetParam().fund;
    window->model().plan.outputs[1] = GetParam().output2;
    window->model().plan.steamHeat = GetParam().steamHeat;
    window->РасчитатьClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const int product = GetParam().product;
    EXPECT_EQ(dialogs.messages[0].toStdString(), form::planFieldMessage(GetParam().field, product));
    EXPECT_TRUE(pane()->toPlainText().isEmpty());
    PlanDialog* dialog = window->planDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    if (product >= 0) {
        EXPECT_EQ(dialog->outputTable()->currentIndex().row(), product + 1);
        EXPECT_EQ(dialog->outputTable()->currentIndex().column(), 1);
    } else {
        QLineEdit* single = GetParam().field == form::PlanField::SteamHeat ? dialog->steamHeatEdit()
                                                                           : dialog->fundEdit();
        EXPECT_EQ(dialog->focusWidget(), single);
    }
    dialog->reject();
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plan, PlanFaultTest, ::testing::Values(
    FaultCase{"ZeroFund",       "0",    "540", "",    -1, form::PlanField::Fund},
    FaultCase{"FundNoNumber",   "год",  "540", "",    -1, form::PlanField::Fund},
    FaultCase{"NegativeOutput", "7920", "-1",  "",     1, form::PlanField::Output},
    FaultCase{"OutputNoNumber", "7920", "x",   "",     1, form::PlanField::Output},
    FaultCase{"SteamNoNumber",  "7920", "540", "пар", -1, form::PlanField::SteamHeat}),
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
    EXPECT_EQ(tab->table()->item(3, 5)->text(), QStringLiteral("10453,2"));
    EXPECT_THAT(tab->verdict()->text().toStdString(), HasSubstr("План не выполним"));
    EXPECT_FALSE(tab->findChild<QLabel*>("planYearBar")->pixmap().isNull());
    EXPECT_THAT(window->cycleChartWindow()->summaryCsv().toStdString(),
                HasSubstr("План производства"));
    EXPECT_THAT(window->cycleChartWindow()->chartSvg().toStdString(),
                HasSubstr("class=\"overflow\""));
}

// A column of 50 outputs from a spreadsheet goes in at once, in the one
// history: Ctrl+Z in the dialog takes the paste back, Delete clears.
TEST_F(PlanWindowTest, TheDialogTablePastesClearsAndUndoesAsTheOtherTables) {
    find<QSpinBox>("SpinEdit3")->setValue(50);
    PlanDialog* dialog = editPlan();
    StringGrid* table = dialog->outputTable();
    QString column;
    for (int i = 1; i <= 50; ++i) {
        column += QString::number(i * 10) + QStringLiteral("\r\n");
    }
    QGuiApplication::clipboard()->setText(column);
    table->setFocus();
    table->setCurrentIndex(table->model()->index(1, 1));
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(dialog, 0), "10");
    EXPECT_EQ(cell(dialog, 49), "500");
    EXPECT_EQ(window->model().plan.outputs[49], "500");
    EXPECT_TRUE(dialogs.messages.empty());

    QTest::keyClick(table, Qt::Key_Delete);
    EXPECT_EQ(cell(dialog, 0), "");
    EXPECT_EQ(window->model().plan.outputs[0], "");
    auto* undo = dialog->findChild<QAction*>("planUndoAction");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->trigger();
    EXPECT_EQ(cell(dialog, 0), "10");
    undo->trigger();
    EXPECT_EQ(cell(dialog, 49), "");
    EXPECT_EQ(window->model().plan.outputs[49], "");
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(table->currentIndex().row(), 2);
    dialog->accept();
}

// Saved as PNG, the chart with a plan is the chart without it on top and
// the year bar below, drawn whole (not a nested picture the renderer skips).
TEST_F(PlanWindowTest, ThePngOfTheChartHoldsTheChartAndTheYearBar) {
    open("plan.ini");
    window->РасчитатьClick();
    window->openCycleChart();
    const QImage withPlan = window->cycleChartWindow()->chartImage();
    window->model().plan = form::Plan{};
    window->РасчитатьClick();
    window->openCycleChart();
    const QImage without = window->cycleChartWindow()->chartImage();
    ASSERT_GT(withPlan.height(), without.height());
    ASSERT_EQ(withPlan.width(), without.width());
    EXPECT_EQ(withPlan.copy(0, 0, without.width(), without.height()), without);
    // The first campaign of the bar (#a6d854) at twice the size: the bar
    // starts 70 px below the chart, 20 px from the left.
    const QColor campaign = withPlan.pixelColor(2 * 30, without.height() + 2 * 90);
    EXPECT_EQ(campaign, QColor(QStringLiteral("#a6d854")));
}

TEST_F(PlanWindowTest, TheTabShowsTheUtilitiesOfCarrierRowsOnly) {
    open("plan.ini");
    window->РасчитатьClick();
    window->openCycleChart();
    QTableWidget* utilities = window->cycleChartWindow()->planTab()->utilities();
    ASSERT_FALSE(utilities->isHidden());
    // Two rows per product, two totals.
    EXPECT_EQ(utilities->rowCount(), 3 * 2 + 2);
    EXPECT_EQ(utilities->item(0, 1)->text(), QStringLiteral("Нагревание"));
}

// At the window's size the plan's tables fit the report pane: no scrolling
// sideways to read the share of the fund.
TEST_F(PlanWindowTest, ThePlanTablesFitThePane) {
    open("plan.ini");
    window->РасчитатьClick();
    RichEdit* report = pane();
    QTextDocument* document = report->document();
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document->rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            tables.push_back(table);
        }
    }
    ASSERT_GE(tables.size(), 2u);
    for (QTextTable* table : {tables[tables.size() - 2], tables.back()}) {
        const QRectF box = document->documentLayout()->frameBoundingRect(table);
        EXPECT_LE(box.right(), report->viewport()->width())
            << table->cellAt(0, 0).firstCursorPosition().block().text().toStdString();
    }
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

namespace {

// Records the parts of a widget that were painted since the last clear.
class PaintedArea : public QObject {
public:
    explicit PaintedArea(QWidget* widget) { widget->installEventFilter(this); }
    QRegion area;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            area += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

// A column pasted into the dialog's table is drawn at once, in the output
// and the auxiliary-time columns alike: the cells below the current one,
// which nothing else repaints, show the pasted texts.
TEST_F(PlanWindowTest, ThePlanTablePaintsPastedValuesAtOnce) {
    open("plan.ini");
    PlanDialog* dialog = editPlan();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    StringGrid* table = dialog->outputTable();
    for (const int column : {1, 2}) {
        QGuiApplication::clipboard()->setText(QStringLiteral("100\n200\n300"));
        table->setFocus();
        table->setCurrentIndex(table->model()->index(1, column));
        QCoreApplication::processEvents();
        PaintedArea painted(table->viewport());
        QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        for (const int row : {2, 3}) {
            const QModelIndex index = table->model()->index(row, column);
            EXPECT_EQ(index.data().toString(), QString::number(row * 100));
            EXPECT_TRUE(painted.area.contains(table->visualRect(index)))
                << "row " << row << ", column " << column;
        }
    }
    EXPECT_EQ(window->model().plan.outputs[2], "300");
    dialog->reject();
}

// Ctrl+Z, and Ctrl+Y as well as Ctrl+Shift+Z, reach the one history from
// the dialog, as they do in the main window.
TEST_F(PlanWindowTest, CtrlYRedoesInThePlanDialog) {
    open("plan.ini");
    PlanDialog* dialog = editPlan();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    StringGrid* table = dialog->outputTable();
    const std::string before = cell(dialog, 0);
    QGuiApplication::clipboard()->setText(QStringLiteral("777"));
    table->setFocus();
    table->setCurrentIndex(table->model()->index(1, 1));
    QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(cell(dialog, 0), "777");
    // The dialog is the window the keys go to, as when the user types there.
    QApplication::setActiveWindow(dialog);
    table->setFocus();
    for (const QKeyCombination redo :
         {QKeyCombination(Qt::CTRL, Qt::Key_Y), QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)}) {
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(cell(dialog, 0), before);
        QTest::keyClick(table, redo.key(), redo.keyboardModifiers());
        EXPECT_EQ(cell(dialog, 0), "777");
        EXPECT_EQ(table->model()->index(1, 1).data().toString(), QStringLiteral("777"));
    }
    dialog->reject();
}

}  // namespace

namespace {

// Reopening the dialog (or closing the window) deletes the one that is open;
// an edit there with the focus must not report an edit of texts already gone.
TEST_F(PlanWindowTest, ADialogDeletedWhileAnEditHasTheFocusEndsQuietly) {
    open("plan.ini");
    PlanDialog* dialog = editPlan();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QApplication::setActiveWindow(dialog);
    dialog->fundEdit()->setFocus();
    QTest::keyClicks(dialog->fundEdit(), QStringLiteral("1"));
    ASSERT_TRUE(dialog->fundEdit()->hasFocus());
    PlanDialog* again = editPlan();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(window->model().plan.fund, "7920");
    again->reject();
}

}  // namespace

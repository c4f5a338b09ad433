// "Подбор аппарата…": the study window on the project, its settings kept in
// the project, and a candidate opened as a project of its own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <string>

#include "app/plandialog.h"
#include "app/richedit.h"
#include "app/studychart.h"
#include "app/studywindow.h"
#include "numbers/numbers.h"
#include "tests/gui/windowfixture.h"

namespace {

using ::testing::HasSubstr;

class StudyWindowTest : public WindowTest {
protected:
    void open(const char* name) {
        window->openProject(QString::fromUtf8(KALMENO_SOURCE_DIR) + "/examples/" + name);
    }

    // Opens the study window and waits for its study.
    StudyWindow* study() {
        window->openDesignStudy();
        StudyWindow* w = window->studyWindow();
        waitForStudy(w);
        return w;
    }

    static void waitForStudy(StudyWindow* w) {
        QSignalSpy shown(w, &StudyWindow::studyShown);
        if (w->busy() || !w->study()) {
            EXPECT_TRUE(shown.wait(30000));
        }
        while (w->busy()) {
            EXPECT_TRUE(shown.wait(30000));
        }
    }
};

TEST_F(StudyWindowTest, MarksTheRecommendedRowOfTheOverloadedPlan) {
    open("plan-overloaded.ini");
    window->model().study = {"", "1", "0,6", ""};
    StudyWindow* w = study();
    QTableWidget* table = w->table();
    ASSERT_EQ(table->rowCount(), 8);
    EXPECT_EQ(table->item(4, 1)->text(), "3,2");
    EXPECT_EQ(table->item(4, table->columnCount() - 1)->text(), "рекомендуется");
    EXPECT_TRUE(table->item(4, 0)->font().bold());
    EXPECT_EQ(table->currentRow(), 4);
    EXPECT_THAT(w->findChild<QLabel*>("studyVerdict")->text().toStdString(),
                HasSubstr("Рекомендуется аппарат №5"));
    // Six solved rows: 4 m^3 too, with batches its tanks hold.
    EXPECT_EQ(w->chart()->points().size(), 6u);
    EXPECT_TRUE(w->chart()->points()[4].recommended);
}

TEST_F(StudyWindowTest, CopiesTheTableAsTabSeparatedText) {
    open("plan.ini");
    StudyWindow* w = study();
    w->findChild<QPushButton*>("studyCopy")->click();
    const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9);
    EXPECT_TRUE(lines[0].startsWith("Аппарат\tV, м^3\tВывод\tРешение"));
    EXPECT_EQ(lines[3].split('\t').size(), w->table()->columnCount());
}

// A setting is a change of the project: kept in it, unsaved until saved.
TEST_F(StudyWindowTest, ChangedSettingsGoIntoTheProjectAndTheStudyRunsAgain) {
    open("plan.ini");
    StudyWindow* w = study();
    EXPECT_EQ(w->study()->settings.cost.has_value(), false);
    auto* a = w->findChild<QLineEdit*>("studyCostA");
    a->setText("2");
    QSignalSpy shown(w, &StudyWindow::studyShown);
    emit a->editingFinished();
    waitForStudy(w);
    ASSERT_TRUE(w->study()->settings.cost.has_value());
    EXPECT_EQ(w->study()->settings.cost->a, 2.0L);
    EXPECT_EQ(window->model().study.costA, "2");
    EXPECT_TRUE(window->windowTitle().endsWith('*'));
}

// The row opened as a project calculates to the row's batch sizes and
// cycle times.
TEST_F(StudyWindowTest, OpenAsProjectThenCalculateGivesTheRowsResults) {
    open("plan-overloaded.ini");
    window->model().study = {"", "1", "0,6", ""};
    StudyWindow* w = study();
    const results::Candidate candidate = w->study()->candidates[4];
    w->table()->selectRow(4);
    w->findChild<QPushButton*>("studyOpen")->click();
    EXPECT_EQ(dialogs.saveQuestions, 1);  // the study settings were an edit
    EXPECT_TRUE(window->projectFile().isEmpty());
    EXPECT_TRUE(window->windowTitle().endsWith('*'));
    // Not the file opened before, which the candidate no longer is.
    EXPECT_FALSE(window->statusBar()->currentMessage().contains("plan-overloaded.ini"));
    EXPECT_EQ(window->model().SpinEdit1(), 2);

    window->РасчитатьClick();
    const std::string report =
        window->findChild<RichEdit*>("RichEdit1")->toPlainText().toStdString();
    ASSERT_TRUE(candidate.run.results.has_value());
    for (const results::ProductCycle& p : candidate.run.results->products) {
        EXPECT_THAT(report,
                    HasSubstr("Конечный размер партии для Продукта №" + std::to_string(p.number) +
                              ": " + numbers::numberToText(p.batchSize, ',') + " кг"));
        EXPECT_THAT(report, HasSubstr(numbers::numberToText(p.cycleHours, ',')));
    }
}

// The study follows the project: its title names it, and a change of the
// fund in the plan dialog studies the project again.
TEST_F(StudyWindowTest, FollowsAFundChangedInThePlanDialog) {
    open("plan-overloaded.ini");
    StudyWindow* w = study();
    EXPECT_EQ(w->windowTitle(), "Подбор аппарата — plan-overloaded.ini");
    ASSERT_NE(w->study()->recommended(), nullptr);
    EXPECT_EQ(w->study()->recommended()->column, 5);

    window->editPlan();
    auto* fund = window->planDialog()->findChild<QLineEdit*>("planFund");
    ASSERT_NE(fund, nullptr);
    fund->setText("6000");
    QSignalSpy shown(w, &StudyWindow::studyShown);
    emit fund->editingFinished();
    ASSERT_TRUE(shown.wait(30000));
    waitForStudy(w);
    // 6363 h of the 3,2 m^3 design and 6117,9 h of the 4 m^3 one pass
    // 6000 h: two of each; two 2,5 m^3 ones (2 · 2,5^0,6 = 3,46572) are the
    // cheapest design left.
    const results::Candidate* best = w->study()->recommended();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->run.computedPlan()->fund, 6000.0L);
    EXPECT_EQ(best->column, 4);
    EXPECT_EQ(w->study()->candidates[4].parallelApparatus(), 2);
    window->planDialog()->accept();
}

// After "Открыть как проект" the window studies the candidate it opened and
// says so in its title.
TEST_F(StudyWindowTest, StudiesTheCandidateOpenedAsAProject) {
    open("plan-overloaded.ini");
    StudyWindow* w = study();
    w->table()->selectRow(5);
    QSignalSpy shown(w, &StudyWindow::studyShown);
    w->findChild<QPushButton*>("studyOpen")->click();
    ASSERT_TRUE(shown.wait(30000));
    waitForStudy(w);
    EXPECT_EQ(w->windowTitle(), "Подбор аппарата — вариант №6 (V = 4 м^3) из plan-overloaded.ini");
    // The candidate's series is its one apparatus, twice.
    ASSERT_EQ(w->study()->candidates.size(), 2u);
    EXPECT_EQ(w->study()->candidates[0].apparatus->V, 4.0L);
}

// A click on a header sorts by that column, numbers as numbers; the row
// opened is the one selected, wherever it stands.
TEST_F(StudyWindowTest, SortsByAColumnAndOpensTheRowSelected) {
    open("plan-overloaded.ini");
    StudyWindow* w = study();
    QTableWidget* table = w->table();
    table->horizontalHeader()->setSortIndicator(1, Qt::DescendingOrder);
    EXPECT_EQ(table->item(0, 1)->text(), "6,3");
    EXPECT_EQ(table->item(7, 1)->text(), "0,63");
    // "Часов в год": 6117,9 before 30099,5 in ascending order, empty cells last.
    table->horizontalHeader()->setSortIndicator(7, Qt::AscendingOrder);
    EXPECT_EQ(table->item(0, 1)->text(), "4");
    EXPECT_EQ(table->item(5, 1)->text(), "0,63");
    EXPECT_EQ(table->item(7, 7)->text(), "");
    table->selectRow(0);
    w->findChild<QPushButton*>("studyOpen")->click();
    EXPECT_EQ(window->model().Apparatus.Cells(1, 0), "4");
}

TEST_F(StudyWindowTest, SavesTheTableAsShownAsCsv) {
    open("plan-overloaded.ini");
    StudyWindow* w = study();
    const QTemporaryDir folder;
    dialogs.saveName = folder.path() + "/study";
    w->findChild<QPushButton*>("studySave")->click();
    QFile file(folder.path() + "/study.csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 9);
    // The verdict stands third, as the window shows it.
    EXPECT_TRUE(lines[0].startsWith("\uFEFFАппарат;V, м^3;Вывод;Решение"))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[5].startsWith("5;3,2;рекомендуется;найдено")) << lines[5].toStdString();
}

TEST_F(StudyWindowTest, TheChartSaysWhyItIsEmptyAndTheTextsAgreeInNumber) {
    open("demo.ini");
    window->model().study = {"", "", "", "1"};
    StudyWindow* w = study();
    EXPECT_TRUE(w->chart()->points().empty());
    EXPECT_THAT(w->chart()->emptyReason().toStdString(), HasSubstr("нужен план производства"));
    EXPECT_THAT(w->findChild<QLabel*>("studyState")->text().toStdString(),
                HasSubstr("не более 1 аппарата параллельно"));
}

TEST(StudyChartTicks, AreRoundStepsFromZeroPastTheLargestValue) {
    EXPECT_EQ(StudyChart::ticks(6.3, 6), (std::vector<double>{0, 2, 4, 6, 8}));
    EXPECT_EQ(StudyChart::ticks(380, 5), (std::vector<double>{0, 100, 200, 300, 400}));
    EXPECT_EQ(StudyChart::ticks(45, 4), (std::vector<double>{0, 20, 40, 60}));
}

}  // namespace

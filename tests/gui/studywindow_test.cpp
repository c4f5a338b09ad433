// "Подбор аппарата…": the study window on the project, its settings kept in
// the project, and a candidate opened as a project of its own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <string>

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
    EXPECT_TRUE(lines[0].startsWith("Аппарат\tV, м^3\tРешение"));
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

}  // namespace

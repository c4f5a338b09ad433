// What the window shows is the current project's: dropped files and the
// results of the project before.

#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

#include "app/cyclechartwindow.h"
#include "app/richedit.h"
#include "windowfixture.h"

namespace {

// A file to drop and what the window should do with it; `name` is the file's real name, so its
// suffix counts.
struct DropCase {
    const char* name;
    QByteArray content;
    bool opens;
    bool asksToSave;
    bool errorBox;
    bool statusNote;
};

void PrintTo(const DropCase& drop, std::ostream* out) {
    *out << drop.name;
}

class DroppedFileTest : public WindowFolderTest, public ::testing::WithParamInterface<DropCase> {
protected:
    // A drag of `path` entering and, if taken, dropped on the window.
    bool drop(const QString& path) {
        // Both events keep a pointer to this object, so it has to live until the drop is
        // delivered.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enter);
        // As in a real drag, a target that refuses the enter gets no drop event.
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &dropped);
        return dropped.isAccepted();
    }
};

// With unsaved edits, only a real project leads to the question about them;
// anything else is refused first and says why.
TEST_P(DroppedFileTest, OnlyAProjectAsksAboutUnsavedEdits) {
    const DropCase& file = GetParam();
    const QString path = pathIn(QString::fromUtf8(file.name));
    writeAll(path, file.content);
    // An edit makes the project unsaved; without it there would be nothing to ask about, and the
    // case that expects a question would fail.
    typeIntoCell(grid("StringGrid1"), 1, 1, "99");
    // Discard lets the opening go on after the question, so the same run can check `opens`.
    dialogs.unsavedAnswer = UnsavedChoice::Discard;
    // The result is not used: the checks below look at what the window did, whichever of the two
    // events it refused.
    drop(path);
    EXPECT_EQ(dialogs.saveQuestions, file.asksToSave ? 1 : 0);
    EXPECT_EQ(window->projectFile() == path, file.opens);
    EXPECT_EQ(dialogs.errors.size(), file.errorBox ? 1u : 0u);
    if (file.errorBox) {
        EXPECT_TRUE(dialogs.errors.front().contains("Файл не является файлом проекта"))
            << dialogs.errors.front().toStdString();
    }
    EXPECT_EQ(window->statusBar()->currentMessage().contains("только файл проекта"),
              file.statusNote);
}

// The second file has the right suffix but no project section, and gets the error box. The third
// holds a project's text under a .txt name, and gets the note in the status bar: the name alone is
// enough to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Drops, DroppedFileTest,
    ::testing::Values(DropCase{"project.ini", "[Step1]\nNumbOfProd=2\n", true, true, false, false},
                      DropCase{"other.ini", "[General]\nfoo=1\n", false, false, true, false},
                      DropCase{"notes.txt", "[Step1]\nNumbOfProd=2\n", false, false, false, true}));

class CurrentResultsTest : public WindowFolderTest {
protected:
    RichEdit* pane() const { return find<RichEdit>("RichEdit1"); }
    // Leaves a report in the pane and results in an open chart window, so that the tests have
    // something to lose. The assertions return from this helper, not from the test that called it.
    void calculateWithChart() {
        window->openProject(example("demo.ini"));
        window->РасчитатьClick();
        window->openCycleChart();
        ASSERT_TRUE(window->cycleChartWindow()->hasResults());
        ASSERT_FALSE(pane()->toPlainText().isEmpty());
    }
    // Needs calculateWithChart() first, as it uses the chart window without a check for null. It
    // looks at each place where old results could linger: the pane, the chart window, the reason
    // why no chart is available and the menu item.
    void expectNoResults() const {
        EXPECT_TRUE(pane()->toPlainText().isEmpty()) << pane()->toPlainText().toStdString();
        EXPECT_FALSE(window->cycleChartWindow()->hasResults());
        EXPECT_FALSE(window->cycleChartUnavailable().isEmpty());
        auto* chartItem = find<QAction>("cycleChartItem");
        // The signal a menu sends before it opens is sent by hand, so the item is judged in the
        // state a user would see, with no popup on the screen.
        emit find<QMenu>("N1")->aboutToShow();
        EXPECT_FALSE(chartItem->isEnabled());
    }
};

TEST_F(CurrentResultsTest, AnotherProjectOpenedShowsNoResultsOfTheOneBefore) {
    calculateWithChart();
    window->openProject(example("plan.ini"));
    expectNoResults();
}

TEST_F(CurrentResultsTest, ANewProjectShowsNoResultsOfTheOneBefore) {
    calculateWithChart();
    window->newProject();
    expectNoResults();
}

TEST_F(CurrentResultsTest, AFileThatCannotBeOpenedKeepsTheResults) {
    calculateWithChart();
    const QString foreign = pathIn("other.ini");
    writeAll(foreign, "[General]\nfoo=1\n");
    // The file lacks a project section. The failed opening must leave the current project's
    // results alone, since that project is still the one shown.
    window->openProject(foreign);
    EXPECT_FALSE(pane()->toPlainText().isEmpty());
    EXPECT_TRUE(window->cycleChartWindow()->hasResults());
}

}  // namespace

namespace {

class SavedFileTest : public CurrentResultsTest {};

// A save of the report or of the chart says where it went, as a project
// save does; a refused one says nothing there.
TEST_F(SavedFileTest, SavesOfTheReportAndTheChartSayWhereTheyWent) {
    calculateWithChart();
    // The fake dialog answers with this name, so each save below goes where the test last pointed
    // it.
    dialogs.saveName = pathIn("report.html");
    reportActions()->saveReport();
    EXPECT_EQ(window->statusBar()->currentMessage(),
              QStringLiteral("Отчет сохранен: ") + QDir::toNativeSeparators(dialogs.saveName));

    CycleChartWindow* chart = window->cycleChartWindow();
    // The suffix picks what is written: .png saves the diagram and .csv the summary table, each
    // with its own wording in the chart window's status.
    dialogs.saveName = pathIn("chart.png");
    chart->save();
    EXPECT_EQ(chart->statusMessage(),
              QStringLiteral("Диаграмма сохранена: ") + QDir::toNativeSeparators(dialogs.saveName));
    dialogs.saveName = pathIn("summary.csv");
    chart->save();
    EXPECT_EQ(chart->statusMessage(),
              QStringLiteral("Сводка сохранена: ") + QDir::toNativeSeparators(dialogs.saveName));
}

}  // namespace

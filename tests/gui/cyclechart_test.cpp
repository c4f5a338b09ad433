// "Диаграмма цикла…": the chart window on the last calculation.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <memory>

#include <gmock/gmock.h>

#include "app/cyclechartwindow.h"
#include "app/richedit.h"
#include "windowfixture.h"

namespace {

class CycleChartTest : public WindowTest {
protected:
    // Opens an example and runs Calculate for one variant, 0 for the minimum and 1 for the
    // maximum. The variant is set after the opening, so that loading the project cannot replace
    // it.
    void calculate(const char* example, int variant = 0) {
        window->openProject(QStringLiteral(KALMENO_SOURCE_DIR "/examples/%1").arg(example));
        window->model().RadioGroup1 = variant;
        window->РасчитатьClick();
    }

    RichEdit* pane() const { return find<RichEdit>("RichEdit1"); }

    // The menu item as the pane's context menu offers it now.
    struct MenuItem {
        bool enabled = false;
        QString toolTip;
    };
    // Builds the context menu anew on each call, so the answer follows the latest calculation. The
    // menu is destroyed on return, which is why the state is copied out instead of returning the
    // action.
    MenuItem chartItem() const {
        const std::unique_ptr<QMenu> menu(pane()->createReportMenu());
        const QAction* action = menu->findChild<QAction*>(QStringLiteral("cycleChartAction"));
        EXPECT_NE(action, nullptr);
        EXPECT_TRUE(menu->toolTipsVisible());
        // A missing action has already been recorded as a failure; the default item spares the
        // caller a null pointer.
        return action == nullptr ? MenuItem{} : MenuItem{action->isEnabled(), action->toolTip()};
    }

    // The result may be null when no window was made, so tests that go on to use it assert on it
    // first.
    CycleChartWindow* openChart() {
        window->openCycleChart();
        return window->cycleChartWindow();
    }
};

TEST_F(CycleChartTest, MenuItemIsDisabledAndSaysWhyUntilACalculationFindsASolution) {
    MenuItem item = chartItem();
    EXPECT_FALSE(item.enabled);
    EXPECT_EQ(item.toolTip, QStringLiteral("Диаграмма появится после расчета, нашедшего решение"));

    // A calculation that ran to its end without a solution gives a different reason from having no
    // calculation yet.
    calculate("no-solution.ini");
    item = chartItem();
    EXPECT_FALSE(item.enabled);
    EXPECT_EQ(item.toolTip, QStringLiteral("Последний расчет не нашел решения (не найдено за 9 "
                                           "итераций): результатов нет"));

    calculate("demo.ini");
    EXPECT_TRUE(chartItem().enabled);

    // Set in the model, past the grid, in the project that has just been solved: the item has to
    // go back to disabled and not keep the earlier success.
    window->model().StringGrid1.setCell(1, 2, "");  // a rejected input: a message box
    window->РасчитатьClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    item = chartItem();
    EXPECT_FALSE(item.enabled);
    EXPECT_THAT(item.toolTip.toStdString(), ::testing::HasSubstr("прерван сообщением или ошибкой"));
}

TEST_F(CycleChartTest, ShowsChartSummaryAndSaysSoWhenTheNextCalculationFindsNone) {
    calculate("demo.ini");
    CycleChartWindow* chart = openChart();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisible());
    // The stack shows either the tabs or the label that says there are no results, so its current
    // widget tells which state the window is in.
    auto* stack = chart->findChild<QStackedWidget*>();
    EXPECT_EQ(stack->currentWidget(), chart->findChild<QTabWidget*>("cycleChartTabs"));
    EXPECT_FALSE(chart->findChild<QLabel*>("cycleChart")->pixmap().isNull());
    auto* summary =
        chart->findChild<QTabWidget*>("cycleChartTabs")->widget(1)->findChild<QTableWidget*>();
    ASSERT_EQ(summary->rowCount(), 3);
    // Row 1 is product 2, as indices start at 0, and column 2 is its cycle in hours.
    EXPECT_EQ(summary->item(1, 2)->text(), QStringLiteral("6,89083"));
    EXPECT_TRUE(summary->item(1, 0)->font().bold());  // the longest cycle
    EXPECT_FALSE(summary->item(0, 0)->font().bold());

    // The chart window is still open and the pointers taken above are used again: the window has
    // to update itself in place.
    calculate("no-apparatus.ini");
    EXPECT_EQ(stack->currentWidget(), chart->findChild<QLabel*>("noResultsLabel"));
    EXPECT_THAT(chart->findChild<QLabel*>("noResultsLabel")->text().toStdString(),
                ::testing::HasSubstr("Расчет не нашел решения"));
    EXPECT_FALSE(chart->findChild<QPushButton*>("saveChartButton")->isEnabled());
}

// Long column titles take two lines, so that every stage is in view at the
// window's first size on a screen with room for it.
TEST_F(CycleChartTest, SummaryFitsTheWindowWithoutScrollingSideways) {
    calculate("iterations.ini");
    CycleChartWindow* chart = openChart();
    ASSERT_NE(chart, nullptr);
    chart->resize(1060, 640);
    auto* tabs = chart->findChild<QTabWidget*>("cycleChartTabs");
    // The table's tab is made current and the events are processed before measuring, so that the
    // widths come from a finished layout at the new size.
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    auto* summary = tabs->widget(1)->findChild<QTableWidget*>();
    ASSERT_EQ(summary->columnCount(), 9);
    EXPECT_EQ(summary->horizontalHeaderItem(3)->text().toStdString(),
              "Загрузка входного\nпотока, с");
    // The header's length is the sum of the column widths; while it is no more than the viewport
    // there is nothing to scroll to.
    EXPECT_LE(summary->horizontalHeader()->length(), summary->viewport()->width());
}

// What the shown variant's calculation left, field by field.
std::vector<long double> stateFigures(const calc::CalcState& s) {
    std::vector<long double> figures = {s.mainEqipment.pMachine.V,
                                        s.mainEqipment.pCapacityForInputStr.V,
                                        s.mainEqipment.pCapacityForAddStr.V,
                                        s.DMachine,
                                        s.MPHeat,
                                        s.SurfaceTrans,
                                        static_cast<long double>(s.NumbOfProduct)};
    for (const calc::product& p : s.products) {
        figures.insert(
            figures.end(),
            {p.pBatchSize, p.pMachine.V, p.pRealFillFactor.Real, p.pRealFillFactor.InpStr,
             p.pRealFillFactor.AddStr, p.VolumeInputStr, p.VolumeAddStr, p.durationDownloadInputStr,
             p.durationDownloadAddStr, p.durationHeat, p.durationChemicalReact, p.durationCool,
             p.durationUploadOutStr, p.durationOverall});
    }
    return figures;
}

struct ShownVariant {
    const char* file;
    int variant;
};

void PrintTo(const ShownVariant& shown, std::ostream* out) {
    *out << shown.file << (shown.variant == 0 ? ", minimum" : ", maximum");
}

class ComparisonTest : public CycleChartTest, public ::testing::WithParamInterface<ShownVariant> {};

TEST_P(ComparisonTest, LeavesTheReportPaneAndTheShownCalculationStateUnchanged) {
    const int variant = GetParam().variant;
    calculate(GetParam().file, variant);
    // Comes before the snapshot, so that whatever it changes in the pane is not blamed on the
    // comparison.
    pane()->endReport();
    const QString html = pane()->toHtml();
    const std::size_t entries = pane()->entries().size();
    const std::vector<long double> before = stateFigures(window->calcState());

    CycleChartWindow* chart = openChart();
    auto* tabs = chart->findChild<QTabWidget*>("cycleChartTabs");
    // Tab 2 holds the comparison. It is opened before the variants are read and before the checks,
    // so work done on showing it is covered as well.
    tabs->setCurrentIndex(2);
    const auto& variants = chart->variants();

    // A plain truth check, so that a failure does not print two whole HTML documents.
    EXPECT_TRUE(pane()->toHtml() == html);
    EXPECT_EQ(pane()->entries().size(), entries);
    EXPECT_EQ(stateFigures(window->calcState()), before);
    EXPECT_EQ(window->model().RadioGroup1, variant);
    // The shown variant's column is the calculation the report holds.
    const results::VariantRun& shown = variants[static_cast<std::size_t>(variant)];
    EXPECT_EQ(shown.equipment.apparatus.V, window->calcState().mainEqipment.pMachine.V);
    auto* table = tabs->widget(2)->findChild<QTableWidget*>();
    ASSERT_GT(table->rowCount(), 0);
    // The variants' columns start at 1, so the minimum is column 1 and the maximum column 2.
    EXPECT_THAT(table->horizontalHeaderItem(1 + variant)->text().toStdString(),
                ::testing::EndsWith("(в отчете)"));
}

// The name comes from the variant alone, so a further case with the same variant would repeat a
// name, which GoogleTest does not accept.
INSTANTIATE_TEST_SUITE_P(Chart, ComparisonTest,
                         ::testing::Values(ShownVariant{"iterations.ini", 0},
                                           ShownVariant{"demo.ini", 1}),
                         [](const auto& info) { return info.param.variant == 0 ? "min" : "max"; });

// A legal reaction of 1E305 h: the chart tab and the chart's files say that
// the chart cannot be drawn; the table still saves.
TEST_F(CycleChartTest, ACycleTooLongToDrawIsToldInTheChartTabAndItsFiles) {
    window->openProject(QStringLiteral(KALMENO_SOURCE_DIR "/examples/demo.ini"));
    // A 1 and 305 zeros, 1E305: still within the range of a double, but past the 1E300 up to which
    // the chart draws.
    window->model().StringGrid12.setCell(1, 1, "1" + std::string(305, '0'));
    window->РасчитатьClick();
    CycleChartWindow* chart = openChart();
    ASSERT_NE(chart, nullptr);
    const QString refusal = QStringLiteral(
        "Диаграмма цикла не построена: цикл продукта №1 длится 1E305 ч, а диаграмма "
        "показывает циклы не длиннее 1E300 ч.");
    // The label that normally holds the picture shows the refusal instead, and its pixmap has to
    // be empty.
    EXPECT_EQ(chart->findChild<QLabel*>("cycleChart")->text(), refusal);
    EXPECT_TRUE(chart->findChild<QLabel*>("cycleChart")->pixmap().isNull());

    const QString base =
        QString::fromStdString(::testing::TempDir()) +
        QStringLiteral("kalmeno_longchart_%1").arg(QCoreApplication::applicationPid());
    // Each format has to be refused without leaving a file behind, which makes two errors in all;
    // the CSV save further down must not add a third.
    for (const char* suffix : {".svg", ".png"}) {
        dialogs.saveName = base + QString::fromLatin1(suffix);
        chart->save();
        EXPECT_FALSE(QFile::exists(dialogs.saveName)) << suffix;
    }
    ASSERT_EQ(dialogs.errors.size(), 2u);
    // The refusal comes after some text of the save's own, so just the end of the message is
    // compared.
    EXPECT_TRUE(dialogs.errors[0].endsWith(refusal)) << dialogs.errors[0].toStdString();
    dialogs.saveName = base + QStringLiteral(".csv");
    chart->save();
    EXPECT_TRUE(QFile::exists(dialogs.saveName));
    EXPECT_EQ(dialogs.errors.size(), 2u);
    QFile::remove(dialogs.saveName);
}

TEST_F(CycleChartTest, SavesChartAsPngOrSvgAndTableAsCsvAfterTheNamesSuffix) {
    calculate("demo.ini");
    CycleChartWindow* chart = openChart();
    const QString dir = QString::fromStdString(::testing::TempDir());

    dialogs.saveName =
        dir + QStringLiteral("kalmeno_chart_%1").arg(QCoreApplication::applicationPid());
    chart->save();  // no suffix: the first filter, PNG
    const QImage png(dialogs.saveName + QStringLiteral(".png"));
    EXPECT_EQ(png.width(), 2000);
    // A pixel by the corner has to be opaque white: a transparent background would fail here.
    EXPECT_EQ(png.pixelColor(2, 2), QColor(Qt::white));

    const QString svgPath = dialogs.saveName + QStringLiteral(".svg");
    dialogs.saveName = svgPath;
    chart->save();
    EXPECT_TRUE(QSvgRenderer(svgPath).isValid());

    // Drops the four characters of ".svg" from the last name. The capitals check that the suffix
    // is recognised in either case.
    const QString csvPath = dialogs.saveName.chopped(4) + QStringLiteral(".CSV");
    dialogs.saveName = csvPath;
    chart->save();
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The file starts with the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding of the Cyrillic titles.
    EXPECT_TRUE(
        bytes.startsWith("\xEF\xBB\xBF"
                         "Продукт;Размер партии, кг;"));
    // The line breaks on both sides make this a whole row. Its six stage times add up to the
    // cycle: 181 + 190 + 2700 + 14400 + 7200 + 136 = 24807 s, and 24807 / 3600 = 6,89083 h.
    EXPECT_TRUE(bytes.contains("\r\n2;1800;6,89083;181;190;2700;14400;7200;136;да;да;да\r\n"));
    EXPECT_TRUE(dialogs.errors.empty());

    // The folder does not exist, so the write fails. The error list was empty until now, so the
    // single entry belongs to this save.
    dialogs.saveName = dir + QStringLiteral("no-such-folder/chart.png");
    chart->save();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].startsWith(QStringLiteral("Не удалось сохранить в файл")));
}

}  // namespace

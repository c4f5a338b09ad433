/*
 * Checks the main window first as it is built and then as it is used. Tables of captions, header
 * cells and positions are compared with widgets found by object name, one test for each entry. The
 * later tests resize the window, change the product and series counts, tick rows and move between
 * pages. Input goes in through the widgets or, to fill a page quickly, straight into the model,
 * and results are read from both sides. Messages that would open a dialog are collected in
 * dialogs, in the order they were given.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <ostream>
#include <string>

#include "app/richedit.h"
#include "tests/gui/windowfixture.h"

namespace {

TEST_F(WindowTest, StartsOnFirstPageWithOneProductAndTwoSeriesMembers) {
    EXPECT_EQ(window->objectName(), "Form1");
    EXPECT_EQ(window->windowTitle(), "Kalmeno");
    EXPECT_EQ(currentPage(), "TabSheet1");
    EXPECT_EQ(find<QSpinBox>("SpinEdit3")->value(), 1);
    EXPECT_EQ(find<QSpinBox>("SpinEdit1")->value(), 2);
    EXPECT_EQ(find<QSpinBox>("SpinEdit2")->value(), 2);
    for (const char* name :
         {"StringGrid1", "StringGrid2", "StringGrid3", "StringGrid4", "StringGrid5", "StringGrid11",
          "StringGrid12", "StringGrid13", "StringGrid14"}) {
        EXPECT_EQ(grid(name)->model()->rowCount(), 2) << name;
    }
    EXPECT_EQ(grid("StringGrid6")->model()->rowCount(), 2);
    // The label column and the two members of the series make 3 columns, just as a header row and
    // one product made 2 rows above.
    EXPECT_EQ(grid("Apparatus")->model()->columnCount(), 3);
    EXPECT_EQ(grid("Capacity")->model()->columnCount(), 3);
    EXPECT_EQ(rowChecks("ScrollBox1").size(), 1u);
    EXPECT_EQ(rowChecks("ScrollBox2").size(), 1u);
    EXPECT_EQ(find<QLineEdit>("EditRatioV_H")->text(), "0,5");
    EXPECT_TRUE(find<QRadioButton>("RadioGroup1Item0")->isChecked());
    EXPECT_FALSE(find<QRadioButton>("RadioGroup1Item1")->isChecked());
    EXPECT_EQ(find<RichEdit>("RichEdit1")->toPlainText(), "");
}

TEST_F(WindowTest, PagesStandInTabOrder) {
    // The third page is TabSheet4 and the last is TabSheet3, so the positions in these arrays, not
    // the numbers in the names, tell where a page stands.
    const char* names[] = {"TabSheet1", "TabSheet2", "TabSheet4", "TabSheet3"};
    const char* captions[] = {"Исходные данные", "Теплообменные операции", "Аппараты и мерники",
                              "Расчеты"};
    ASSERT_EQ(pages()->count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages()->widget(i)->objectName(), names[i]);
        EXPECT_EQ(pages()->tabText(i), QString::fromUtf8(captions[i]));
    }
}

// The texts are shown without the accelerators' "&".
TEST_F(WindowTest, MenuHoldsSaveOpenPlanStudySeparatorChartGuideExitAndAbout) {
    const QList<QAction*> top = window->menuBar()->actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->text(), "&Меню");
    EXPECT_EQ(top[1]->text(), "&Правка");
    EXPECT_EQ(top[2]->text(), "&Вид");
    EXPECT_EQ(top[3]->text(), "&О приложении");
    ASSERT_NE(top[0]->menu(), nullptr);
    const QList<QAction*> items = top[0]->menu()->actions();
    // The count includes the two separators at 7 and 10, so an entry added in the middle shifts
    // the indexes after it.
    ASSERT_EQ(items.size(), 12);
    EXPECT_EQ(items[0]->text(), "Со&здать");
    EXPECT_EQ(items[1]->text(), "&Открыть");
    EXPECT_EQ(items[2]->text(), "&Недавние проекты");
    EXPECT_EQ(items[3]->text(), "&Сохранить");
    EXPECT_EQ(items[4]->text(), "Сохранить &как…");
    EXPECT_EQ(items[5]->text(), "&План производства…");
    EXPECT_EQ(items[6]->text(), "Подбор &аппарата…");
    EXPECT_TRUE(items[7]->isSeparator());
    EXPECT_EQ(items[8]->text(), "&Диаграмма цикла…");
    EXPECT_EQ(items[9]->text(), "&Руководство");
    EXPECT_TRUE(items[10]->isSeparator());
    EXPECT_EQ(items[11]->text(), "В&ыйти");
}

// Every caption of the layout, exactly.
struct CaptionCase {
    const char* widget;
    const char* text;
};

// The suite is instantiated without a name generator, so its tests are only numbered. This text is
// what tells which caption a failing number stands for.
void PrintTo(const CaptionCase& c, std::ostream* out) {
    *out << c.widget;
}

class CaptionTest : public WindowTest, public ::testing::WithParamInterface<CaptionCase> {};

// Qt widgets have no common caption call, so each kind is tried in turn; QAbstractButton covers
// push and radio buttons alike. Any other widget gives a text that no case expects, so the test
// fails with a readable value instead of matching an empty one.
QString captionOf(const QWidget* widget) {
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        return box->title();
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    return "<no caption>";
}

TEST_P(CaptionTest, ShowsItsText) {
    const CaptionCase& c = GetParam();
    EXPECT_EQ(captionOf(find<QWidget>(c.widget)), QString::fromUtf8(c.text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Layout, CaptionTest, ::testing::Values(
    CaptionCase{"GroupBox1",        "Размеры партий продуктов [кг] [?]"},
    CaptionCase{"Label1",           "Количество продуктов"},
    CaptionCase{"RadioGroup1",      "Вариант расчета"},
    CaptionCase{"RadioGroup1Item0", "Минимальный размер"},
    CaptionCase{"RadioGroup1Item1", "Максимальный размер"},
    CaptionCase{"GroupBox2",        "Плотности входных потоков [кг/м^3]"},
    CaptionCase{"GroupBox3",        "Плотности добавочных потоков [кг/м^3]"},
    CaptionCase{"GroupBox4",        "Коэффицинеты расхода"},
    CaptionCase{"GroupBox5",        "Расходные коэффициенты"},
    CaptionCase{"GroupBox6",        "Диаметры штуцеров [м]"},
    CaptionCase{"Button2",          "&Далее"},
    CaptionCase{"GroupBox18",       "Операция нагревания [?]"},
    CaptionCase{"Label2",           "t нач (С)"},
    CaptionCase{"Label3",           "t кон (С)"},
    CaptionCase{"Label4",           "Темп. Агента (С)"},
    CaptionCase{"Label8",           "Самонагревание (ч)"},
    CaptionCase{"GroupBox11",       "Операция охлаждения [?]"},
    CaptionCase{"Label5",           "t нач (С)"},
    CaptionCase{"Label6",           "t кон (С)"},
    CaptionCase{"Label7",           "Темп. Агента (С)"},
    CaptionCase{"Label9",           "Самоохлаждение (ч)"},
    CaptionCase{"GroupBox15",       "Коэффициенты тепелопередачи [Вт/(К*м^2)]"},
    CaptionCase{"GroupBox17",       "Длительность химической реакции [ч]"},
    CaptionCase{"GroupBox14",       "Теплоемкость [Дж/(кг*К)] [?]"},
    CaptionCase{"Button6",          "&Далее"},
    CaptionCase{"Button4",          "&Назад"},
    CaptionCase{"Button5",          "&Далее"},
    CaptionCase{"GroupBox9",        "Стадартный ряд мерников"},
    CaptionCase{"Label18",          "Количество мерников"},
    CaptionCase{"GroupBox8",        "Стандартный ряд емкостных аппаратов"},
    CaptionCase{"Label17",          "Количество аппаратов"},
    CaptionCase{"Label67",          "Отношение диаметра аппарата к высоте"},
    CaptionCase{"GroupBox7",        "Коэффициент заполнения мерников и аппаратов"},
    CaptionCase{"Button7",          "&Далее"},
    CaptionCase{"Расчитать",        "Расчитать"},
    CaptionCase{"Button1",          "Очистить поле"}
));
// clang-format on

// Header texts and row labels the window writes at start.
struct CellCase {
    const char* grid;
    // The column comes before the row, as cell() takes them. In the StringGrid tables row 0 holds
    // the headers and column 0 the row labels, while Apparatus and Capacity have no header row:
    // their labels already start at row 0.
    int col;
    int row;
    const char* text;
};

// Prints for example StringGrid4(2,0), as the grid name alone would fit several cases.
void PrintTo(const CellCase& c, std::ostream* out) {
    *out << c.grid << "(" << c.col << "," << c.row << ")";
}

class HeaderTest : public WindowTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(HeaderTest, ShowsItsText) {
    const CellCase& c = GetParam();
    EXPECT_EQ(cell(grid(c.grid), c.col, c.row), QString::fromUtf8(c.text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Grids, HeaderTest, ::testing::Values(
    CellCase{"StringGrid1",  1, 0, "Размер партии"},
    CellCase{"StringGrid1",  0, 1, "Продукт 1"},
    CellCase{"StringGrid2",  1, 0, "Плотность"},
    CellCase{"StringGrid3",  1, 0, "Плотность"},
    CellCase{"StringGrid4",  1, 0, "Вх. поток"},
    CellCase{"StringGrid4",  2, 0, "Доб. поток"},
    CellCase{"StringGrid4",  3, 0, "Вых. поток"},
    CellCase{"StringGrid5",  1, 0, "Доб/Вых"},
    CellCase{"StringGrid5",  2, 0, "Вх/Вых"},
    CellCase{"StringGrid6",  1, 0, "Выгрузка"},
    CellCase{"StringGrid6",  2, 0, "Загрузки вх. пот."},
    CellCase{"StringGrid6",  3, 0, "Загрузки доб. пот."},
    CellCase{"StringGrid6",  0, 1, "Размер"},
    CellCase{"StringGrid11", 1, 0, "Коэф. теплопер."},
    CellCase{"StringGrid12", 1, 0, "Длит. ХР"},
    CellCase{"StringGrid13", 1, 0, "РМ"},
    CellCase{"StringGrid13", 2, 0, "Аппарата"},
    CellCase{"StringGrid14", 1, 0, "Для аппаратов"},
    CellCase{"StringGrid14", 2, 0, "Мерников для вх. потока"},
    CellCase{"StringGrid14", 3, 0, "Мерников для доб. потока"},
    CellCase{"StringGrid14", 0, 1, "Продукт 1"},
    CellCase{"Apparatus",    0, 0, "V, м^3"},
    CellCase{"Apparatus",    0, 1, "m, кг"},
    CellCase{"Capacity",     0, 0, "D, м"},
    CellCase{"Capacity",     0, 1, "H, м"},
    CellCase{"Capacity",     0, 2, "V, м^3"}
));
// clang-format on

// Design geometry (left, top, width, height within the parent).
struct GeometryCase {
    const char* widget;
    QRect geometry;
};

void PrintTo(const GeometryCase& c, std::ostream* out) {
    *out << c.widget;
}

class GeometryTest : public WindowTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryTest, StandsWhereTheLayoutPutsIt) {
    const GeometryCase& c = GetParam();
    EXPECT_EQ(find<QWidget>(c.widget)->geometry(), c.geometry);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Layout, GeometryTest, ::testing::Values(
    GeometryCase{"GroupBox1",    {0,   3,   217, 222}},
    GeometryCase{"SpinEdit3",    {134, 23,  72,  22}},
    GeometryCase{"StringGrid1",  {4,   51,  202, 118}},
    GeometryCase{"RadioGroup1",  {3,   175, 203, 44}},
    GeometryCase{"StringGrid2",  {7,   23,  215, 186}},
    GeometryCase{"GroupBox3",    {462, 3,   225, 222}},
    GeometryCase{"StringGrid4",  {4,   16,  349, 169}},
    GeometryCase{"GroupBox5",    {367, 231, 266, 200}},
    GeometryCase{"StringGrid6",  {3,   24,  510, 137}},
    GeometryCase{"ScrollBox1",   {2,   15,  689, 174}},
    GeometryCase{"ScrollBox2",   {2,   15,  689, 172}},
    GeometryCase{"StringGrid11", {13,  18,  228, 167}},
    GeometryCase{"StringGrid13", {3,   16,  216, 169}},
    GeometryCase{"Button4",      {3,   802, 75,  25}},
    GeometryCase{"Button5",      {753, 802, 75,  25}},
    GeometryCase{"SpinEdit2",    {150, 28,  121, 22}},
    GeometryCase{"Capacity",     {3,   56,  685, 97}},
    GeometryCase{"SpinEdit1",    {138, 21,  121, 22}},
    GeometryCase{"Apparatus",    {11,  49,  677, 89}},
    GeometryCase{"EditRatioV_H", {225, 144, 48,  21}},
    GeometryCase{"StringGrid14", {20,  30,  677, 137}}
));
// clang-format on

TEST_F(WindowTest, DesignSizePlacesButtonsFromTheBottomRight) {
    // The buttons keep their distance from the right and bottom edges: 713 - 623 = 90 and 660 -
    // 605 = 55. Button1 keeps 190 from the right, and RichEdit1 is 60 shorter than the pages. The
    // tests that shrink the window rely on the same distances.
    EXPECT_EQ(pages()->size(), QSize(713, 660));
    for (const char* name : {"Button2", "Button6", "Button7", "Расчитать"}) {
        EXPECT_EQ(find<QWidget>(name)->pos(), QPoint(623, 605)) << name;
    }
    EXPECT_EQ(find<QWidget>("Button1")->pos(), QPoint(523, 605));
    EXPECT_EQ(find<QWidget>("RichEdit1")->height(), 600);
    // The width is compared only after the page is shown, because Qt may leave the layout of a
    // hidden page undone until then.
    showPage("TabSheet3");
    EXPECT_EQ(find<QWidget>("RichEdit1")->width(), find<QWidget>("TabSheet3")->width());
}

// Asks for less than the minimum and expects 430 by 420 back with the edge distances kept: 430 -
// 90 = 340 and 420 - 55 = 365 for Button2, 430 - 190 = 240 for Button1, and 420 - 60 = 360 for the
// height of RichEdit1.
TEST_F(WindowTest, ShrinkingSpringsBackToTheMinimumClientSize) {
    window->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(pages()->size(), QSize(430, 420));
    EXPECT_EQ(find<QWidget>("Button2")->pos(), QPoint(340, 365));
    EXPECT_EQ(find<QWidget>("Button1")->pos(), QPoint(240, 365));
    EXPECT_EQ(find<QWidget>("RichEdit1")->height(), 360);
    // Button5 is not tied to the edges; it keeps its design place, even though that now lies
    // outside the visible page.
    EXPECT_EQ(find<QWidget>("Button5")->pos(), QPoint(753, 802));
}

// Where no window manager holds the window to its minimum size, the window
// system resizes it as asked; the window brings itself back.
TEST_F(WindowTest, ShrunkByTheWindowSystemSpringsBackToTheMinimumClientSize) {
    // Lifts the limit on the native window only, so that the resize to 300 by 200 is not stopped
    // before the widget can react.
    window->windowHandle()->setMinimumSize(QSize(1, 1));
    window->windowHandle()->resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(pages()->size(), QSize(430, 420));
    EXPECT_EQ(window->width(), 430);
    // Taking off what lies above the pages and the status bar below them leaves the client height.
    EXPECT_EQ(window->height() - pages()->y() - window->statusBar()->height(), 420);
    EXPECT_EQ(window->windowHandle()->width(), 430);
    EXPECT_EQ(find<QWidget>("Button2")->pos(), QPoint(340, 365));
}

TEST_F(WindowTest, TypingAProductCountBuildsRowsAndRelabelsGrids) {
    typeCount(find<QSpinBox>("SpinEdit3"), "3");
    EXPECT_EQ(window->model().SpinEdit3(), 3);
    EXPECT_EQ(grid("StringGrid14")->model()->rowCount(), 4);
    EXPECT_EQ(cell(grid("StringGrid4"), 0, 3), "Продукт 3");
    for (const char* box : {"ScrollBox1", "ScrollBox2"}) {
        const auto checks = rowChecks(box);
        ASSERT_EQ(checks.size(), 3u) << box;
        // Starts at 1 because row 0 was there from the start; the rows of products 2 and 3 are the
        // ones built by the typing.
        for (int i = 1; i < 3; ++i) {
            EXPECT_EQ(checks[i]->text(), QStringLiteral("  %1 Прод.").arg(i + 1));
            // Rows lie 40 apart: index 1 stands at 80 and index 2 at 120.
            EXPECT_EQ(checks[i]->geometry(), QRect(20, (i + 1) * 40, 70, 25));
            EXPECT_FALSE(checks[i]->isChecked());
            const auto edits = rowEdits(box, i);
            ASSERT_EQ(edits.size(), 4u);
            // A box that is not ticked leaves the three temperature edits disabled and the fourth,
            // the self time, open.
            EXPECT_EQ(enabledStates(edits), (std::vector<bool>{false, false, false, true}));
            const int lefts[] = {90, 190, 300, 410};
            for (int n = 0; n < 4; ++n) {
                EXPECT_EQ(edits[n]->geometry(), QRect(lefts[n], (i + 1) * 40, 80, 20));
                EXPECT_EQ(edits[n]->text(), "");
            }
        }
    }
}

// Lowering the count must hide rows without emptying them. Product 5 gets a text in a heating row
// and in a grid, disappears at a count of 2, and has to return with 7 and 250 when the count is 5
// again.
TEST_F(WindowTest, LoweringTheCountHidesRowsAndRaisingItBringsThemBack) {
    auto* count = find<QSpinBox>("SpinEdit3");
    count->setValue(5);
    QTest::keyClicks(rowEdits("ScrollBox1", 4)[3], "7");
    typeIntoCell(grid("StringGrid1"), 1, 5, "250");
    count->setValue(2);
    EXPECT_EQ(rowChecks("ScrollBox1").size(), 2u);
    EXPECT_EQ(rowChecks("ScrollBox2").size(), 2u);
    EXPECT_EQ(grid("StringGrid1")->model()->rowCount(), 3);
    count->setValue(5);
    EXPECT_EQ(rowEdits("ScrollBox1", 4)[3]->text(), "7");
    EXPECT_EQ(cell(grid("StringGrid1"), 1, 5), "250");
}

// The count follows every keystroke, so "12" typed over "3" passes through
// "1"; the rows of products 2 and 3 come through with their ticks and texts.
TEST_F(WindowTest, TypingTwelveOverThreeKeepsTheRowsOfProductsTwoAndThree) {
    auto* count = find<QSpinBox>("SpinEdit3");
    count->setValue(3);
    showPage("TabSheet2");
    for (int i = 1; i < 3; ++i) {
        // The box is ticked first, since edits 0 and 2 are disabled until then and a disabled edit
        // ignores keys.
        rowChecks("ScrollBox1")[static_cast<std::size_t>(i)]->click();
        const auto heat = rowEdits("ScrollBox1", i);
        // The row index is part of each text, giving 21, 151 and 1,5 for row 1 and 22, 152 and 2,5
        // for row 2, so swapped rows would show.
        QTest::keyClicks(heat[0], QStringLiteral("2%1").arg(i));
        QTest::keyClicks(heat[2], QStringLiteral("15%1").arg(i));
        QTest::keyClicks(rowEdits("ScrollBox2", i)[3], QStringLiteral("%1,5").arg(i));
    }
    // Run once after the typed count and once after the count has been set to 1 and back, so both
    // ways of hiding rows are covered. The widgets are looked up anew each time, which keeps the
    // check valid if rows were rebuilt.
    const auto expectRowsKept = [this](const char* when) {
        for (int i = 1; i < 3; ++i) {
            const auto at = static_cast<std::size_t>(i);
            EXPECT_TRUE(rowChecks("ScrollBox1")[at]->isChecked()) << when << i;
            EXPECT_FALSE(rowChecks("ScrollBox2")[at]->isChecked()) << when << i;
            const auto heat = rowEdits("ScrollBox1", i);
            EXPECT_EQ(heat[0]->text(), QStringLiteral("2%1").arg(i)) << when << i;
            EXPECT_EQ(heat[2]->text(), QStringLiteral("15%1").arg(i)) << when << i;
            EXPECT_EQ(enabledStates(heat), (std::vector<bool>{true, true, true, false})) << when;
            EXPECT_EQ(rowEdits("ScrollBox2", i)[3]->text(), QStringLiteral("%1,5").arg(i))
                << when << i;
            EXPECT_EQ(window->model().rowListHeat[at].agentTemp, "15" + std::to_string(i));
        }
    };
    typeCount(count, "12");
    ASSERT_EQ(window->model().SpinEdit3(), 12);
    ASSERT_EQ(rowChecks("ScrollBox1").size(), 12u);
    expectRowsKept("after typing 12, row ");
    count->setValue(1);
    EXPECT_EQ(rowChecks("ScrollBox2").size(), 1u);
    count->setValue(3);
    expectRowsKept("after 1 and back to 3, row ");
}

TEST_F(WindowTest, FiftyProductsReachTheLastRowByScrolling) {
    find<QSpinBox>("SpinEdit3")->setValue(50);
    showPage("TabSheet2");
    auto* box = find<QScrollArea>("ScrollBox1");
    // The last row starts at 50 * 40 = 2000, and with its height of 25 the content has to reach at
    // least 2025.
    EXPECT_EQ(rowChecks("ScrollBox1").back()->y(), 2000);
    EXPECT_GE(box->widget()->height(), 2025);
    // Moving the focus to the last row has to scroll it into view, or someone working by keyboard
    // would type unseen. The events are handled before the check because the scrolling may come
    // later.
    rowEdits("ScrollBox1", 49)[3]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_GT(box->verticalScrollBar()->value(), 0);
}

TEST_F(WindowTest, TickingABoxSwitchesItsRowsEditsAndKeepsTexts) {
    find<QSpinBox>("SpinEdit3")->setValue(2);
    auto heat = rowEdits("ScrollBox1", 1);
    // Typed while the box is unticked, the state in which this edit takes keys. After the tick it
    // is disabled but has to keep 1,5 in the view and in the model.
    QTest::keyClicks(heat[3], "1,5");
    rowChecks("ScrollBox1")[1]->click();
    EXPECT_EQ(enabledStates(heat), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(heat[3]->text(), "1,5");
    QTest::keyClicks(heat[0], "20");
    EXPECT_TRUE(window->model().rowListHeat[1].check);
    EXPECT_EQ(window->model().rowListHeat[1].startTemp, "20");
    EXPECT_EQ(window->model().rowListHeat[1].selfHeat, "1,5");
    // The cooling row of the same product and the other heating row stay.
    EXPECT_EQ(enabledStates(rowEdits("ScrollBox2", 1)),
              (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(enabledStates(rowEdits("ScrollBox1", 0)),
              (std::vector<bool>{false, false, false, true}));
    rowChecks("ScrollBox1")[1]->click();
    EXPECT_EQ(enabledStates(heat), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(heat[0]->text(), "20");
    EXPECT_FALSE(window->model().rowListHeat[1].check);
}

// Heating and cooling rows share the product index, so a box wired to the wrong list would change
// the heating row. Both the model and the edits are checked for that.
TEST_F(WindowTest, CoolingBoxActsOnTheCoolingRowOnly) {
    rowChecks("ScrollBox2")[0]->click();
    EXPECT_TRUE(window->model().rowListCool[0].check);
    EXPECT_FALSE(window->model().rowListHeat[0].check);
    EXPECT_EQ(enabledStates(rowEdits("ScrollBox2", 0)),
              (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(enabledStates(rowEdits("ScrollBox1", 0)),
              (std::vector<bool>{false, false, false, true}));
}

// Five members need 6 columns with the labels. Column 5 is hidden by a count of 2, and its 3100
// must come back with the count. The other series goes to 20 members and 21 columns, while its
// three labelled rows stay.
TEST_F(WindowTest, SeriesCountsResizeTheirGridsAndKeepHiddenColumns) {
    auto* apparatus = find<QSpinBox>("SpinEdit1");
    apparatus->setValue(5);
    EXPECT_EQ(grid("Apparatus")->model()->columnCount(), 6);
    typeIntoCell(grid("Apparatus"), 5, 1, "3100");
    apparatus->setValue(2);
    EXPECT_EQ(grid("Apparatus")->model()->columnCount(), 3);
    apparatus->setValue(5);
    EXPECT_EQ(cell(grid("Apparatus"), 5, 1), "3100");
    find<QSpinBox>("SpinEdit2")->setValue(20);
    EXPECT_EQ(grid("Capacity")->model()->columnCount(), 21);
    EXPECT_EQ(grid("Capacity")->model()->rowCount(), 3);
}

TEST_F(WindowTest, RatioAndVariantGoIntoTheModel) {
    auto* ratio = find<QLineEdit>("EditRatioV_H");
    // Selecting first makes the keys replace 0,5 instead of adding to it. No Enter follows, so the
    // model has to take the text as it is typed.
    ratio->selectAll();
    QTest::keyClicks(ratio, "0,7");
    EXPECT_EQ(window->model().EditRatioV_H, "0,7");
    find<QRadioButton>("RadioGroup1Item1")->click();
    EXPECT_EQ(window->model().RadioGroup1, 1);
}

// Qt's default tab order is the order of creation, in which the heating row of an added product
// would come after the first cooling row. The window has to put new rows into the chain by
// product: both heating rows, both cooling rows, then StringGrid11.
TEST_F(WindowTest, TabWalksTheRowsInProductOrderAfterTheCountGrew) {
    find<QSpinBox>("SpinEdit3")->setValue(2);
    showPage("TabSheet2");
    const auto heat = rowChecks("ScrollBox1");
    const auto cool = rowChecks("ScrollBox2");
    const std::vector<QWidget*> expected = {heat[1],
                                            rowEdits("ScrollBox1", 1)[3],
                                            cool[0],
                                            rowEdits("ScrollBox2", 0)[3],
                                            cool[1],
                                            rowEdits("ScrollBox2", 1)[3],
                                            grid("StringGrid11")};
    // With no box ticked, Tab skips the three disabled edits of a row, so each row has two stops:
    // its box and its self time.
    heat[0]->setFocus();
    QTest::keyClick(heat[0], Qt::Key_Tab);  // to its self-heating time
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

// ---- Page navigation ----

void fillFirstPage(form::Form& form) {
    // Writes to the model and not to the widgets, giving one product a filling with which Button2
    // moves on. A test can then spoil a single cell and know that the refusal comes from it.
    form.StringGrid1.setCell(1, 1, "1000");
    form.StringGrid2.setCell(1, 1, "1100");
    form.StringGrid3.setCell(1, 1, "900");
    for (int col = 1; col <= 3; ++col) {
        form.StringGrid4.setCell(col, 1, "0,5");
        form.StringGrid6.setCell(col, 1, "0,1");
    }
    form.StringGrid5.setCell(1, 1, "0,2");
    form.StringGrid5.setCell(2, 1, "0,8");
}

TEST_F(WindowTest, FaultyCellOnFirstPageShowsItsMessageAndThePageStays) {
    fillFirstPage(window->model());
    window->model().StringGrid4.setCell(2, 1, "-1");
    find<QPushButton>("Button2")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              "Таблица \"Коэффициенты расхода\" заполнена неверно или неполностью");
    EXPECT_EQ(currentPage(), "TabSheet1");
}

// Each Next button checks its own page before it moves on, so the walk mixes refusals and
// successes: Button6 refuses, passes once both self times are typed, and then Button7 refuses.
TEST_F(WindowTest, NextButtonsMoveOnePageForwardWhenThePageIsFilled) {
    fillFirstPage(window->model());
    find<QPushButton>("Button2")->click();
    EXPECT_EQ(currentPage(), "TabSheet2");
    find<QPushButton>("Button6")->click();  // the self times are empty
    EXPECT_EQ(currentPage(), "TabSheet2");
    QTest::keyClicks(rowEdits("ScrollBox1", 0)[3], "1");
    QTest::keyClicks(rowEdits("ScrollBox2", 0)[3], "2");
    find<QPushButton>("Button6")->click();
    EXPECT_EQ(currentPage(), "TabSheet4");
    find<QPushButton>("Button7")->click();  // empty fill factors
    EXPECT_EQ(currentPage(), "TabSheet4");
    // The whole list is compared, so it also shows that the successful moves gave no message and
    // that each refusal gave just one.
    EXPECT_EQ(dialogs.messages,
              (std::vector<QString>{
                  "Поле \"Длительность самонагревания\" заполнена неверно или не заполнено",
                  "Таблица \"Коэффициенты заполнения\" заполнена неверно или не заполнена"}));
}

TEST_F(WindowTest, EscapeOnFirstPagePressesNext) {
    fillFirstPage(window->model());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(currentPage(), "TabSheet2");
    EXPECT_TRUE(dialogs.messages.empty());
}

// Nothing is filled in, yet a single message comes: the check stops at the first table at fault
// instead of reporting them in turn.
TEST_F(WindowTest, EscapeOnFirstPageWithAFaultShowsTheMessage) {
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(currentPage(), "TabSheet1");
    EXPECT_EQ(dialogs.messages, (std::vector<QString>{"Таблица \"Размеры партиий продуктов\" "
                                                      "заполнена неверно или неполностью"}));
}

// Escape stands for Next on the first page only; here it neither moves on nor complains, though
// the test fills nothing in.
TEST_F(WindowTest, EscapeOnOtherPagesDoesNothing) {
    for (const char* name : {"TabSheet2", "TabSheet4", "TabSheet3"}) {
        showPage(name);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_EQ(currentPage(), name);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// The checks belong to the Next buttons. Tab 3 is reached with nothing filled in, and tab 1 from
// there, passing over pages that Button2 and Button6 would hold.
TEST_F(WindowTest, TabsMoveFreelyWithoutChecks) {
    QTabBar* tabs = pages()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
    EXPECT_EQ(currentPage(), "TabSheet3");
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(currentPage(), "TabSheet2");
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace

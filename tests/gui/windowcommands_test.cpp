/*
 * Runs the main window's commands through slots, buttons, shortcuts and typed keys, then compares
 * the widgets, the model, the report text and the files written. The CommandTest cases start from
 * a fresh shown window, fake dialogs and an own folder, all supplied by the fixture. A test
 * presets the file name in the fake dialogs before it triggers a command, because the fake answers
 * at the moment of the call, and afterwards reads the texts and filters the fake recorded. The
 * VisualStyle cases need no fixture and act on the application-wide style and palette, which
 * outlive a single test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include "app/obsidianstyle.h"
#include "app/richedit.h"
#include "form/messages.h"
#include "tests/gui/windowfixture.h"

namespace {

class CommandTest : public WindowFolderTest {
protected:
    // Plain text leaves out the colours of the lines, so reports are compared by wording alone.
    QString report() const { return find<RichEdit>("RichEdit1")->toPlainText(); }

    // The assertion leaves just this helper when it fails; the calling test runs on with the
    // failure recorded. The error list is cumulative, so call this before a step that is expected
    // to produce an error.
    void openExample(const char* name) {
        dialogs.openName = example(name);
        window->N4Click();
        ASSERT_TRUE(dialogs.errors.empty());
    }
};

TEST_F(CommandTest, SaveAppendsIniOnceAndUsesTheProjectFilterOfOpen) {
    // A new window has one product, so the count is raised first to give the table the row 2 that
    // is typed into next.
    find<QSpinBox>("SpinEdit3")->setValue(2);
    typeIntoCell(grid("StringGrid1"), 1, 2, "1500");
    dialogs.saveName = pathIn("plant");
    window->N3Click();
    dialogs.saveName = pathIn("other.ini");
    // saveAs() asks for a name although the project already got one from the first save, which is
    // why two filters are recorded below.
    window->saveAs();
    EXPECT_EQ(dialogs.saveFilters,
              (std::vector<QString>{"Проекты Kalmeno (*.ini)", "Проекты Kalmeno (*.ini)"}));
    EXPECT_TRUE(dialogs.errors.empty());
    const QByteArray saved = readAll(pathIn("plant.ini"));
    // The section and its key are matched as one piece, which also pins the CRLF line ends and the
    // key's place directly below the header.
    EXPECT_TRUE(saved.contains("[Step1]\r\nNumbOfProd=2\r\n")) << saved.constData();
    // Keys are column_row: the cell typed at column 1, row 2 is stored as 1_2.
    EXPECT_TRUE(saved.contains("1_2=1500")) << saved.constData();
    EXPECT_TRUE(QFile::exists(pathIn("other.ini")));
    EXPECT_FALSE(QFile::exists(pathIn("other.ini.ini")));
}

// Neither file name is preset, so both fakes answer as a cancelled dialog. The filter is recorded
// before the answer, so it can be checked even here.
TEST_F(CommandTest, CancelledDialogsChangeNothing) {
    window->N3Click();
    window->N4Click();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_EQ(dialogs.openFilters,
              (std::vector<QString>{"Проекты Kalmeno (*.ini);;Все файлы (*)"}));
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(find<QSpinBox>("SpinEdit3")->value(), 1);
}

TEST_F(CommandTest, RefusedSaveShowsTheErrorNamingTheFileAndNothingElse) {
    typeIntoCell(grid("StringGrid1"), 1, 1, "1000");
    // Nothing creates this folder, so the write has to fail. The suffix is added before the
    // attempt, and the error therefore names plant.ini rather than plant.
    dialogs.saveName = pathIn("missing-folder/plant");
    window->N3Click();
    // Fatal on purpose: the next check indexes the first error and must not run on an empty list.
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].contains(pathIn("missing-folder/plant.ini")))
        << dialogs.errors[0].toStdString();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(currentPage(), "TabSheet1");
    EXPECT_EQ(cell(grid("StringGrid1"), 1, 1), "1000");
}

TEST_F(CommandTest, OpenRefreshesCountsGridsAndRows) {
    const QString file = pathIn("three.ini");
    // Grid keys are column_row from 1, row-list keys count from 0. So 1_3=2150 lands in column 1,
    // row 3, 4_1=3100 in column 4, row 1, while check_1 and tb_1 belong to the second heat row and
    // self_2 to the third cooling row.
    writeAll(file,
             "[Step1]\r\nNumbOfProd=3\r\n[BatchSize]\r\n1_3=2150\r\n[Step3]\r\nNumbOfApp=4\r\n"
             "NumbOfcapacity=5\r\n[App]\r\n4_1=3100\r\n[Heat]\r\ncheck_1=1\r\ntb_1=20\r\n"
             "[Cool]\r\nself_2=0,5\r\n");
    find<RichEdit>("RichEdit1")->AddColoredLine("earlier report", report::clBlack);
    // Leaving the first page before opening lets the later page check tell "page kept" from "page
    // reset to the first".
    showPage("TabSheet2");
    dialogs.openName = file;
    window->N4Click();
    EXPECT_EQ(find<QSpinBox>("SpinEdit3")->value(), 3);
    EXPECT_EQ(find<QSpinBox>("SpinEdit1")->value(), 4);
    EXPECT_EQ(find<QSpinBox>("SpinEdit2")->value(), 5);
    EXPECT_EQ(cell(grid("StringGrid1"), 1, 3), "2150");
    EXPECT_EQ(cell(grid("StringGrid13"), 0, 3), "Продукт 3");
    EXPECT_EQ(cell(grid("Apparatus"), 4, 1), "3100");
    // Five capacities plus the leading column 0 make six.
    EXPECT_EQ(grid("Capacity")->model()->columnCount(), 6);
    ASSERT_EQ(rowChecks("ScrollBox1").size(), 3u);
    EXPECT_TRUE(rowChecks("ScrollBox1")[1]->isChecked());
    // A ticked row has its first three edits enabled and the fourth, the self-heat value,
    // disabled.
    EXPECT_EQ(enabledStates(rowEdits("ScrollBox1", 1)),
              (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(rowEdits("ScrollBox1", 1)[0]->text(), "20");
    EXPECT_EQ(rowEdits("ScrollBox2", 2)[3]->text(), "0,5");
    EXPECT_EQ(currentPage(), "TabSheet2");
    // The report belonged to the project before.
    EXPECT_EQ(report(), "");
}

TEST_F(CommandTest, OpenWithFewerProductsDropsRows) {
    find<QSpinBox>("SpinEdit3")->setValue(4);
    const QString file = pathIn("one.ini");
    // Plain LF line ends are read here, while the test above uses CRLF; opening has to accept
    // both.
    writeAll(file, "[Step1]\nNumbOfProd=1\n[Heat]\ncheck_0=1\n");
    dialogs.openName = file;
    window->N4Click();
    EXPECT_EQ(rowChecks("ScrollBox1").size(), 1u);
    EXPECT_EQ(rowChecks("ScrollBox2").size(), 1u);
    // One heading row plus the single product left of the four.
    EXPECT_EQ(grid("StringGrid5")->model()->rowCount(), 2);
    EXPECT_TRUE(rowChecks("ScrollBox1")[0]->isChecked());
}

TEST_F(CommandTest, SavedProjectOpensIntoAFreshWindowAsItWas) {
    find<QSpinBox>("SpinEdit3")->setValue(2);
    typeIntoCell(grid("StringGrid14"), 2, 2, "0,6;0,9");
    // The tick comes before the typing because a ticked row enables its first three edits, and a
    // disabled edit takes no keys.
    rowChecks("ScrollBox2")[1]->click();
    QTest::keyClicks(rowEdits("ScrollBox2", 1)[2], "15");
    dialogs.saveName = pathIn("round");
    window->N3Click();

    // A second set of dialogs keeps the new window's answers and records apart from the fixture's.
    // It is declared before the window that holds its address, so it is destroyed after it.
    FakeDialogs otherDialogs;
    TForm1 other(&otherDialogs, ',');
    otherDialogs.openName = pathIn("round.ini");
    other.N4Click();
    EXPECT_EQ(other.model().SpinEdit3(), 2);
    EXPECT_EQ(other.model().StringGrid14.Cells(2, 2), "0,6;0,9");
    EXPECT_TRUE(other.model().rowListCool[1].check);
    EXPECT_EQ(other.model().rowListCool[1].agentTemp, "15");
}

TEST_F(CommandTest, CalculateWithEmptyInputsShowsTheFirstMessageAndWritesNothing) {
    showPage("TabSheet3");
    find<QPushButton>("Расчитать")->click();
    // With everything empty several checks could fail; exactly one message, about the batch sizes,
    // shows that the run stops at the first.
    EXPECT_EQ(dialogs.messages, (std::vector<QString>{"Таблица \"Размеры партиий продуктов\" "
                                                      "заполнена неверно или неполностью"}));
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(report(), "");
}

TEST_F(CommandTest, CalculateAppendsReportsUntilCleared) {
    openExample("demo.ini");
    showPage("TabSheet3");
    find<QPushButton>("Расчитать")->click();
    ASSERT_TRUE(dialogs.messages.empty());
    ASSERT_TRUE(dialogs.errors.empty());
    const QString once = report();
    EXPECT_TRUE(once.startsWith("Исходные данные:")) << once.left(200).toStdString();
    find<QPushButton>("Расчитать")->click();
    // The heading opens a report, so two of them mean that the second run was added below the
    // first instead of replacing it.
    EXPECT_EQ(report().count("Исходные данные:"), 2);
    find<QPushButton>("Button1")->click();
    EXPECT_EQ(report(), "");
}

TEST_F(CommandTest, FailedConversionShowsTheErrorBoxAndKeepsEarlierLines) {
    openExample("demo.ini");
    find<RichEdit>("RichEdit1")->AddColoredLine("earlier report", report::clBlack);
    // Written straight into the model, so the malformed number reaches the calculation without
    // passing through the cell editor.
    window->model().StringGrid2.setCell(1, 1, "1,1,1");
    window->РасчитатьClick();
    EXPECT_EQ(dialogs.errors,
              (std::vector<QString>{"'1,1,1' is not a valid floating point value"}));
    EXPECT_TRUE(dialogs.messages.empty());
    // Compared by its beginning, since a run may have added lines of its own before the conversion
    // failed.
    EXPECT_TRUE(report().startsWith("earlier report"));
}

TEST_F(CommandTest, CtrlSAndCtrlOSaveAndOpenAndShowInTheMenu) {
    auto* menu = find<QMenu>("N1");
    std::vector<QString> shortcuts;
    // The outer loop runs over the names, so the result is ordered save, open whatever the order
    // of the menu entries.
    for (const char* name : {"N3", "N4"}) {
        for (QAction* action : menu->actions()) {
            if (action->objectName() == name) {
                shortcuts.push_back(action->shortcut().toString());
            }
        }
    }
    EXPECT_EQ(shortcuts, (std::vector<QString>{"Ctrl+S", "Ctrl+O"}));
    // Shortcuts fire in the active window, which the fixture waits for. No names are preset, so
    // both dialogs count as cancelled, and the recorded filter is the proof that the command ran.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.saveFilters.size(), 1u);
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.openFilters.size(), 1u);
}

// Every page-1 cell of `products` products well formed.
void fillFirstPage(form::Form& model, int products) {
    model.setSpinEdit3(products);
    // This table gets one row, whatever the product count.
    for (int col = 1; col <= 3; ++col) {
        model.StringGrid6.setCell(col, 1, "0,1");
    }
    for (form::Grid* grid : {&model.StringGrid1, &model.StringGrid2, &model.StringGrid3,
                             &model.StringGrid4, &model.StringGrid5}) {
        for (int row = 1; row <= products; ++row) {
            // Column 0 is left untouched but is included in ColCount(): with a count of 4, columns
            // 1, 2 and 3 are filled.
            for (int col = 1; col < grid->ColCount(); ++col) {
                grid->setCell(col, row, "1");
            }
        }
    }
}

TEST_F(CommandTest, RejectedPageCheckPutsTheFocusOnTheFirstFaultyCell) {
    fillFirstPage(window->model(), 40);
    // Two cells are spoilt, in rows 33 and 36, and the upper one has to win. The other tables stay
    // well formed so that no earlier check stops the run.
    window->model().StringGrid5.setCell(1, 33, "x");
    window->model().StringGrid5.setCell(2, 36, "");
    find<QSpinBox>("SpinEdit3")->setValue(40);  // the window shows the model's count
    find<QPushButton>("Button2")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].toStdString(), form::kMsgConsumptionCoefficients);
    EXPECT_EQ(currentPage(), "TabSheet1");
    StringGrid* view = grid("StringGrid5");
    EXPECT_EQ(QApplication::focusWidget(), view);
    // setCell() takes column then row, index() takes row then column: cell (1, 33) is index (33,
    // 1).
    EXPECT_EQ(view->currentIndex(), view->model()->index(33, 1));
    // Being current is not enough: in a table of 40 products the cell must also have been scrolled
    // fully into view.
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(view->currentIndex())));
}

TEST_F(CommandTest, RejectedHeatRowPutsTheFocusOnItsEdit) {
    find<QSpinBox>("SpinEdit3")->setValue(30);
    // Copies of one string rather than literals assigned in the loop, which
    // g++ 12 at -O3 misreads as an overlapping copy.
    const std::string tick(1, '1');
    // Both lists get a self-heat value in 30 rows except row 24 of the cooling list, which makes
    // that the one faulty edit.
    for (std::size_t i = 0; i < 30; ++i) {
        window->model().rowListHeat[i].selfHeat = tick;
        window->model().rowListCool[i].selfHeat = i == 24 ? std::string() : tick;
    }
    showPage("TabSheet2");
    find<QPushButton>("Button6")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    QLineEdit* edit = rowEdits("ScrollBox2", 24)[3];
    EXPECT_EQ(QApplication::focusWidget(), edit);
    auto* box = find<QScrollArea>("ScrollBox2");
    // The visible part in the content's own coordinates, the ones the edit's geometry uses.
    // Scrolled down by 700 pixels, the viewport's corner maps to y = 700; the edit of row 24 lies
    // at (24 + 1) * 40 = 1000 and must fall inside.
    const QRect shown(box->widget()->mapFrom(box->viewport(), QPoint(0, 0)),
                      box->viewport()->size());
    EXPECT_TRUE(shown.contains(edit->geometry()));
}

// Calculate leaves the page and the focus alone; the table shows the cell.
TEST_F(CommandTest, RejectedCalculateMakesTheFaultyCellCurrent) {
    openExample("largest.ini");
    // The space before the semicolon is what spoils this pair.
    window->model().StringGrid14.setCell(2, 47, "0,6 ;0,9");
    showPage("TabSheet3");
    find<QPushButton>("Расчитать")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].toStdString(), form::kMsgFillFactors);
    EXPECT_EQ(currentPage(), "TabSheet3");
    StringGrid* view = grid("StringGrid14");
    EXPECT_EQ(view->currentIndex(), view->model()->index(47, 2));
    // The table's page is opened only after the current cell is checked, so the test also covers
    // that the cell is in view once the user turns to it.
    showPage("TabSheet4");
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(view->currentIndex())));
}

// An input that is no number ("1.5" under a decimal comma) ends Calculate
// with the error box and, like a rejected one, becomes its table's current
// cell; the page and the focus stay.
TEST_F(CommandTest, UnreadableInputOfCalculateBecomesTheCurrentCell) {
    openExample("largest.ini");
    window->model().StringGrid13.setCell(2, 45, "1.5");
    showPage("TabSheet4");
    find<QPushButton>("Расчитать")->click();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    // The box's own text, then the hint on the other decimal separator.
    EXPECT_EQ(dialogs.errors[0].section('\n', 0, 0).toStdString(),
              "'1.5' is not a valid floating point value");
    EXPECT_TRUE(dialogs.errors[0].section('\n', 1).contains("«.»"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(currentPage(), "TabSheet4");
    StringGrid* view = grid("StringGrid13");
    EXPECT_EQ(view->currentIndex(), view->model()->index(45, 2));
    showPage("TabSheet2");
    EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(view->currentIndex())));
}

TEST_F(CommandTest, WheelChangesACountOnlyWhenItHasTheFocus) {
    auto* count = find<QSpinBox>("SpinEdit3");
    const auto wheelUp = [count] {
        const QPointF at(count->width() / 2.0, count->height() / 2.0);
        // An angle of 120 is one notch of a common mouse wheel, turned up. The event is sent
        // directly to the spin box, wherever the real pointer is.
        QWheelEvent wheel(at, count->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(count, &wheel);
    };
    // The focus is parked on a table first, so that the spin box cannot hold it from the window's
    // start.
    find<QWidget>("StringGrid1")->setFocus();
    wheelUp();
    EXPECT_EQ(count->value(), 1);
    EXPECT_FALSE(count->hasFocus());
    count->setFocus();
    wheelUp();
    EXPECT_EQ(count->value(), 2);
    EXPECT_EQ(window->model().SpinEdit3(), 2);
}

TEST_F(CommandTest, AboutNamesTheProgramAndItsVersion) {
    window->N2Click();
    ASSERT_EQ(dialogs.abouts.size(), 1u);
    EXPECT_EQ(dialogs.abouts[0].title, "О приложении");
    // Digits, a dot and digits must follow the name, so a new version number needs no change here.
    EXPECT_TRUE(dialogs.abouts[0].text.contains(QRegularExpression("Kalmeno \\d+\\.\\d+")))
        << dialogs.abouts[0].text.toStdString();
}

TEST_F(CommandTest, ExitClosesTheWindow) {
    window->N6Click();
    // Closing hides the window, but the fixture still owns the object, so it can be asked
    // afterwards.
    EXPECT_FALSE(window->isVisible());
}

TEST(VisualStyle, UnknownNameShowsTheErrorAndKeepsTheLook) {
    FakeDialogs dialogs;
    // Taken from the running application rather than written out, as an earlier test may have set
    // another style.
    const QString before = QApplication::style()->name();
    EXPECT_FALSE(applyVisualStyle("Granite", dialogs));
    EXPECT_EQ(dialogs.errors, (std::vector<QString>{"Style 'Granite' not found"}));
    EXPECT_EQ(QApplication::style()->name(), before);
}

TEST(VisualStyle, ObsidianIsADarkFusion) {
    FakeDialogs dialogs;
    ASSERT_TRUE(applyVisualStyle("Obsidian", dialogs));
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(QApplication::style()->objectName(), "Obsidian");
    // Lightness runs from 0 to 255; the two bounds keep background and writing at least 102 steps
    // apart.
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 80);
    EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 180);
}

// The rows' boxes stand on the look's paper: dark in the dark look, with
// its light writing, rather than a white island.
TEST(VisualStyle, HeatRowBoxesStandOnThePaperOfTheLook) {
    FakeDialogs dialogs;
    ASSERT_TRUE(applyVisualStyle("Obsidian", dialogs));
    const QPalette dark = QApplication::palette();
    // Built after the style is applied, so that its widgets are created under the dark palette.
    TForm1 window(&dialogs, ',');
    window.show();
    window.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(1);
    // Lets the newly shown page be laid out before its pixels are grabbed.
    QCoreApplication::processEvents();
    for (const char* name : {"ScrollBox1", "ScrollBox2"}) {
        auto* content = window.findChild<QScrollArea*>(name)->widget();
        // The point near the corner lies above the first row of edits, which starts at y = 40, so
        // it shows bare background.
        EXPECT_EQ(content->grab().toImage().pixelColor(4, 4), dark.color(QPalette::Base)) << name;
        for (const QLabel* label : content->findChildren<QLabel*>()) {
            EXPECT_EQ(label->palette().color(QPalette::WindowText),
                      dark.color(QPalette::WindowText))
                << name;
        }
        for (const QLineEdit* edit : content->findChildren<QLineEdit*>()) {
            // The colour group is named because a widget's palette otherwise answers for its
            // current state, and a disabled edit would be compared by its disabled colour.
            EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Base),
                      dark.color(QPalette::Active, QPalette::Base))
                << name;
        }
    }
}

}  // namespace

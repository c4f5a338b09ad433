// A working day in the window: saving in place, new and recent projects,
// settings kept across sessions, the decimal separator chosen in the menu,
// finding and zooming in the report, and the keys of the edit history.

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QUndoStack>
#include <QUrl>
#include <cmath>
#include <set>

#include "app/filedialogs.h"
#include "app/focustabs.h"
#include "app/inputhistory.h"
#include "app/obsidianstyle.h"
#include "app/richedit.h"
#include "app/settings.h"
#include "reportdoc/odtpackage.h"
#include "reportdoc/pageddocument.h"
#include "tests/gui/windowfixture.h"

namespace {

// Tests built on this fixture drive a real window through keys, cells, menu actions and direct
// calls, then read back the model, the files, the title and the undo stack. File choosers and
// questions go to the scripted dialogs object: a test sets the answer first, acts, then counts
// what was asked. Settings live in a folder shared by the tests, so it is emptied before each
// window test. Cell helpers take the column first and the row second.
class EverydayTest : public WindowFolderTest {
protected:
    void SetUp() override {
        // Each test starts with nothing kept from another.
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/kalmeno")
            .removeRecursively();
        // The settings folder is emptied before the base class sets up, so whatever is read from
        // settings while the window is prepared finds none.
        WindowFolderTest::SetUp();
    }
    RichEdit* pane() const { return find<RichEdit>("RichEdit1"); }
    QString report() const { return pane()->toPlainText(); }
    QUndoStack* stack() const { return window->history().stack(); }
    QAction* editItem(const char* name) const { return find<QAction>(name); }
};

// ---- Files ----

TEST_F(EverydayTest, SaveInPlaceWritesWhatTheDialogSaveWritesWithoutAnyDialog) {
    // The dialog save makes by-dialog.ini the current project, so both N3Click calls write there.
    // The final saveAs then writes the same state to second.ini, which is why equal bytes show
    // that the two ways of saving agree.
    const QString project = copyOf("demo.ini");
    window->openProject(project);
    typeIntoCell(grid("StringGrid1"), 1, 1, "1234");
    dialogs.saveName = pathIn("by-dialog.ini");
    window->saveAs();
    ASSERT_EQ(dialogs.saveFilters.size(), 1u);
    // The first value only makes an intermediate edit. What both files must hold is 1000, so a
    // stale write in place would differ from second.ini.
    typeIntoCell(grid("StringGrid1"), 1, 2, "777");
    typeIntoCell(grid("StringGrid1"), 1, 2, "1000");
    window->N3Click();
    window->N3Click();
    // The count still stands at the one dialog from saveAs, since the list of filters grows with
    // each save dialog shown.
    EXPECT_EQ(dialogs.saveFilters.size(), 1u) << "Ctrl+S on a project with a file asks nothing";
    EXPECT_TRUE(dialogs.replaceAsked.empty());
    EXPECT_TRUE(dialogs.errors.empty());
    dialogs.saveName = pathIn("second.ini");
    window->saveAs();
    EXPECT_EQ(readAll(pathIn("by-dialog.ini")), readAll(pathIn("second.ini")));
    EXPECT_FALSE(window->windowTitle().endsWith('*'));
}

TEST_F(EverydayTest, SaveInPlaceOfAnOpenedProjectChangesTheFileItCameFrom) {
    const QString project = copyOf("demo.ini");
    window->openProject(project);
    // The bytes are taken before the edit, so the comparison after Ctrl+S proves that the opened
    // file itself was rewritten.
    const QByteArray before = readAll(project);
    typeIntoCell(grid("StringGrid1"), 1, 1, "4321");
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.saveFilters.empty());
    EXPECT_NE(readAll(project), before);
    EXPECT_TRUE(readAll(project).contains("1_1=4321"));
    EXPECT_TRUE(window->statusBar()->currentMessage().contains("demo.ini"));
}

TEST_F(EverydayTest, SaveAsToANewNameChangesTheTitleAndTheRecentList) {
    window->openProject(copyOf("demo.ini"));
    // The name is given without an extension. The title and the recent list below both expect
    // renamed.ini, so the save has to add it.
    dialogs.saveName = pathIn("renamed");
    window->saveAs();
    EXPECT_EQ(window->windowTitle(), "Kalmeno — renamed.ini");
    const QStringList recent = settings::recentProjects();
    // Opening demo.ini entered it first and saving under a new name entered the second, hence two
    // entries with the newest in front.
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0], QFileInfo(pathIn("renamed.ini")).absoluteFilePath());
    EXPECT_EQ(recent[1], QFileInfo(pathIn("demo.ini")).absoluteFilePath());
}

TEST_F(EverydayTest, CreateAfterEditsAsksAndAfterDiscardHoldsTheStartState) {
    window->openProject(copyOf("demo.ini"));
    typeIntoCell(grid("StringGrid1"), 1, 1, "99");
    // The same unsaved edit is used for both answers: Cancel must leave the project as it is, so
    // the edit is still there to raise the second question.
    dialogs.unsavedAnswer = UnsavedChoice::Cancel;
    window->newProject();
    EXPECT_EQ(dialogs.saveQuestions, 1);
    EXPECT_EQ(window->model().SpinEdit3(), 3) << "cancelled: nothing changed";
    dialogs.unsavedAnswer = UnsavedChoice::Discard;
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogs.saveQuestions, 2);
    // A freshly built form with the comma separator is the yardstick for the start state, so the
    // test need not repeat its default values.
    const form::Form start(',');
    EXPECT_TRUE(window->model().sameProject(start));
    EXPECT_EQ(window->model().EditRatioV_H, start.EditRatioV_H);
    // The spin box is checked as well as the model, because a reset that skipped the widgets would
    // leave demo.ini's 3 on show.
    EXPECT_EQ(find<QSpinBox>("SpinEdit3")->value(), 1);
    EXPECT_EQ(window->windowTitle(), "Kalmeno");
    EXPECT_TRUE(window->projectFile().isEmpty());
    EXPECT_FALSE(stack()->canUndo()) << "a new history";
    // With the project file empty there is nowhere to save in place, so the same N3Click that is
    // silent for an opened project has to ask for a name.
    window->N3Click();
    EXPECT_EQ(dialogs.saveFilters.size(), 1u) << "a new project's first save shows the dialog";
}

TEST_F(EverydayTest, ARecentProjectReopensAndAMissingOneLeavesTheList) {
    const QString gone = pathIn("gone.ini");
    const QString kept = copyOf("demo.ini");
    // The list is stored directly, with a path that was never created in front, so the menu has
    // one dead and one live entry without opening either.
    settings::setRecentProjects({gone, kept});
    auto* recent = find<QMenu>("recentMenu");
    // The menu is filled when it is about to show. Emitting the signal by hand stands in for
    // opening it, and has to be repeated after the list changes, or the actions would still be
    // those of the old list.
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_TRUE(recent->actions()[1]->text().endsWith("demo.ini"));
    recent->actions()[0]->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].contains("gone.ini"));
    EXPECT_EQ(settings::recentProjects(), QStringList{kept});
    emit recent->aboutToShow();
    // The missing entry is gone by now, so index 0 is the kept project, which was at index 1
    // before.
    recent->actions()[0]->trigger();
    EXPECT_EQ(window->projectFile(), kept);
    EXPECT_EQ(window->model().SpinEdit3(), 3);
}

TEST_F(EverydayTest, ExportDialogsProposeTheProjectsName) {
    window->openProject(copyOf("demo.ini"));
    reportActions()->saveReport();
    ASSERT_EQ(dialogs.saveStarts.size(), 1u);
    // The proposal joins the project's folder, its base name and the report's extension: demo.ini
    // leads to demo.rtf beside it.
    EXPECT_EQ(dialogs.saveStarts[0], QDir(folder.path()).filePath("demo.rtf"));
}

// ---- Settings ----

TEST(Settings, RoundTripInATestFolder) {
    // Test mode points the standard paths at a separate location, so the user's own settings are
    // not touched. It has to be on before the path is asked for, as the path is worked out at the
    // call.
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/kalmeno")
        .removeRecursively();
    settings::setSeparatorChoice(settings::SeparatorChoice::Point);
    settings::setLastFolder("report", "/tmp/reports");
    settings::setRecentProjects({"/a.ini", "/b.ini"});
    settings::setWindowPlace({QRect(40, 50, 700, 600), true});
    EXPECT_EQ(settings::separatorChoice(), settings::SeparatorChoice::Point);
    EXPECT_EQ(settings::lastFolder("report"), "/tmp/reports");
    // Folders are remembered per kind: storing one for the report leaves the chart's without a
    // value, which reads as an empty string.
    EXPECT_EQ(settings::lastFolder("chart"), "");
    EXPECT_EQ(settings::recentProjects(), (QStringList{"/a.ini", "/b.ini"}));
    EXPECT_EQ(settings::windowPlace().geometry, QRect(40, 50, 700, 600));
    EXPECT_TRUE(settings::windowPlace().maximized);
    QStandardPaths::setTestModeEnabled(false);
}

TEST(Settings, TheRecentListKeepsEightNewestFirstWithoutRepeats) {
    QStringList list;
    // Ten paths go in, p0 to p9, so p0 and p1 fall off the end and p9 to p2 remain.
    for (int i = 0; i < 10; ++i) {
        list = settings::withRecent(list, QString("/p%1.ini").arg(i));
    }
    // p5 is already in the full list, so it moves to the front instead of being added. The length
    // stays eight and p2, the oldest, is not pushed out.
    list = settings::withRecent(list, "/p5.ini");
    EXPECT_EQ(list, (QStringList{"/p5.ini", "/p9.ini", "/p8.ini", "/p7.ini", "/p6.ini", "/p4.ini",
                                 "/p3.ini", "/p2.ini"}));
}

// A remembered window rectangle and where it should land once it is fitted to the screens.
struct PlaceCase {
    QRect saved;
    QRect expected;
};

// The cases run from places that must be left alone to places that must be moved. A window left of
// 1250 and 700 wide straddles both screens and stays. One at 5000 is beyond both and goes to the
// first screen, flush with its right edge: 1280 - 700 = 580, keeping its top of 200. One of
// 2000x1000 is also cut down to the screen's 1280x900.
class WindowPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// Two screens side by side, the right one with a panel at its top.
TEST_P(WindowPlaceTest, APositionOffEveryScreenIsBroughtBack) {
    const QList<QRect> screens = {QRect(0, 0, 1280, 900), QRect(1280, 30, 1920, 1050)};
    EXPECT_EQ(settings::onScreen(GetParam().saved, screens), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Screens, WindowPlaceTest, ::testing::Values(
    PlaceCase{QRect(100, 100, 700, 600),    QRect(100, 100, 700, 600)},   // on the first
    PlaceCase{QRect(2000, 200, 700, 600),   QRect(2000, 200, 700, 600)},  // on the second
    PlaceCase{QRect(5000, 200, 700, 600),   QRect(580, 200, 700, 600)},   // right of both
    PlaceCase{QRect(-900, -800, 700, 600),  QRect(0, 0, 700, 600)},       // above and left
    PlaceCase{QRect(1250, 100, 700, 600),   QRect(1250, 100, 700, 600)},  // across both
    PlaceCase{QRect(-10, 3000, 2000, 1000), QRect(0, 0, 1280, 900)}));    // too large
// clang-format on

// ---- The decimal separator ----

// Under a point locale the examples, written with a comma, calculate once
// "Запятая" is chosen, to the report a comma locale gives.
TEST(SeparatorChoice, DemoCalculatesUnderAPointLocaleWithTheCommaChosen) {
    // The dialogs object is declared before the window that holds a pointer to it, so it is
    // destroyed after the window. The same order is kept for the second pair.
    FakeDialogs commaDialogs;
    TForm1 comma(&commaDialogs, ',');
    comma.openProject(example("demo.ini"));
    comma.РасчитатьClick();
    const QString expected = comma.findChild<RichEdit*>("RichEdit1")->toPlainText();

    const QByteArray saved = qgetenv("LC_ALL");
    // The variable has to be set before systemDecimalSeparator() is called for the second window,
    // as the check for a point depends on that call seeing the new locale.
    qputenv("LC_ALL", "en_US.UTF-8");
    FakeDialogs pointDialogs;
    TForm1 point(&pointDialogs, TForm1::systemDecimalSeparator());
    EXPECT_EQ(point.decimalSeparator(), '.');
    // The choice is made before the project opens, so both reading the example and calculating run
    // with the comma.
    point.chooseDecimalSeparator(settings::SeparatorChoice::Comma, true);
    point.openProject(example("demo.ini"));
    point.РасчитатьClick();
    EXPECT_EQ(point.findChild<RichEdit*>("RichEdit1")->toPlainText(), expected);
    EXPECT_TRUE(pointDialogs.errors.empty());
    // The choice has to reach the stored settings and the status bar label too, not just the
    // running window.
    EXPECT_EQ(settings::separatorChoice(), settings::SeparatorChoice::Comma);
    EXPECT_TRUE(point.findChild<QLabel*>("separatorStatus")->text().contains("запятая"));
    qputenv("LC_ALL", saved);
}

class OfferingDialogs : public FakeDialogs {
public:
    // Notes the offer as "text / action" and answers with the prepared value, so a test can accept
    // or decline without a box on the screen.
    bool offer(QWidget*, const QString& text, const QString& action) override {
        offers.push_back(text + " / " + action);
        return take;
    }
    std::vector<QString> offers;
    bool take = true;
};

// A window set to the point meets numbers written with a comma, so the first calculation fails on
// conversion. The accepted offer must then both change the separator and run the calculation
// again, without a second click.
TEST(SeparatorChoice, TheErrorBoxOffersToSwitchAndThenCalculates) {
    OfferingDialogs dialogs;
    TForm1 point(&dialogs, '.');
    point.openProject(example("demo.ini"));
    point.РасчитатьClick();
    ASSERT_EQ(dialogs.offers.size(), 1u);
    EXPECT_TRUE(dialogs.offers[0].startsWith("'")) << "the conversion error as written";
    EXPECT_TRUE(dialogs.offers[0].contains("«,»"));
    // Pending events are run before the result is read, so that work queued after the answer is
    // finished by then.
    QCoreApplication::processEvents();
    EXPECT_EQ(point.decimalSeparator(), ',');
    EXPECT_TRUE(point.statusBar()->currentMessage().contains("найдено в итерации"))
        << point.statusBar()->currentMessage().toStdString();
}

// ---- The report: find and zoom ----

TEST_F(EverydayTest, FindMarksEveryMatchAndF3WrapsRound) {
    window->openProject(example("demo.ini"));
    window->РасчитатьClick();
    // The field is looked up before Ctrl+F so that the focus check can compare against this very
    // widget.
    auto* field = find<QLineEdit>("reportFindField");
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(currentPage(), "TabSheet3");
    EXPECT_EQ(QApplication::focusWidget(), field);
    field->insert("продукт");
    // Each match is marked by an extra selection in the pane, so their number is the number of
    // matches.
    const int matches = static_cast<int>(pane()->extraSelections().size());
    // There must be at least two matches: with a single one the backward step further down would
    // land on the same place and prove nothing.
    ASSERT_GT(matches, 1);
    const int first = pane()->textCursor().selectionStart();
    // Each F3 moves on by one match, so as many presses as there are matches go once round. With
    // three matches the path is 1, 2, 3, 1.
    for (int i = 0; i < matches; ++i) {
        QTest::keyClick(field, Qt::Key_F3);
    }
    EXPECT_EQ(pane()->textCursor().selectionStart(), first) << "round once, back at the first";
    // The cursor stands on its starting match again, so a step back has to leave it for another
    // one.
    QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_LT(pane()->textCursor().selectionStart(), first + 1 + report().size());
    EXPECT_NE(pane()->textCursor().selectionStart(), first);
    // The comparison is made in lower case because a match may be capitalised in the report.
    EXPECT_EQ(pane()->textCursor().selectedText().toLower(), QString("продукт"));
}

TEST_F(EverydayTest, ZoomScalesTheReportAndIsNoEditToUndo) {
    window->openProject(example("demo.ini"));
    window->РасчитатьClick();
    showPage("TabSheet3");
    pane()->setFocus();
    QTest::keyClick(pane(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(pane(), Qt::Key_Plus, Qt::ControlModifier);
    // Two presses give 120, so one step is ten per cent.
    EXPECT_EQ(pane()->zoom(), 120);
    QTextCursor probe(pane()->document());
    // A cursor's character format is that of the character before it, so the probe steps over the
    // first character to read that one's size. At 120 per cent it is 12 points, which makes the
    // unscaled size 10.
    probe.movePosition(QTextCursor::NextCharacter);
    EXPECT_DOUBLE_EQ(probe.charFormat().fontPointSize(), 12);
    // Rescaling changes the formats in the document. Were that kept as an edit, Ctrl+Z in the pane
    // would undo the zoom instead of going to the input history.
    EXPECT_FALSE(pane()->document()->isUndoAvailable());
    QTest::keyClick(pane(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(pane()->zoom(), 100);
    // Twenty steps of ten down from 100 would go far below zero, so the loop is certain to run
    // into the lower limit.
    for (int i = 0; i < 20; ++i) {
        pane()->zoomBy(-1);
    }
    EXPECT_EQ(pane()->zoom(), RichEdit::kMinZoom);
}

TEST_F(EverydayTest, TheStatusBarSaysHowTheCalculationEnded) {
    // The failed calculation comes first, so the success message afterwards also shows that the
    // old outcome was replaced.
    window->openProject(example("no-solution.ini"));
    window->РасчитатьClick();
    EXPECT_TRUE(window->statusBar()->currentMessage().startsWith("Расчет: решение не найдено"))
        << window->statusBar()->currentMessage().toStdString();
    window->openProject(example("demo.ini"));
    window->РасчитатьClick();
    EXPECT_TRUE(window->statusBar()->currentMessage().contains("найдено в итерации"));
    EXPECT_TRUE(window->statusBar()->currentMessage().contains(" мс)"));
    // Passing over the menu leaves the message standing.
    QStatusTipEvent tip{QString()};
    // QMainWindow by default shows a status tip's text in its status bar, and an empty tip, as
    // sent when the pointer leaves a menu item, would wipe the message.
    QCoreApplication::sendEvent(window.get(), &tip);
    EXPECT_TRUE(window->statusBar()->currentMessage().contains("найдено в итерации"));
}

// ---- Keys ----

enum class Where { ReportPane, ReportPaneTyped, HeatField, HeatFieldTyping, Grid };

struct KeyCase {
    const char* name;
    Where where;
    int undoneInputSteps;  // how far Ctrl+Z took the input history back
    bool reportKept;       // everything Calculate wrote is still there
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would bring in that base a second time.
class UndoKeyTest : public EverydayTest, public ::testing::WithParamInterface<KeyCase> {};

// Two input steps and a Calculate, then Ctrl+Z where the case says.
TEST_P(UndoKeyTest, CtrlZUndoesWhatTheFieldHoldsElseTheInputHistory) {
    window->openProject(example("demo.ini"));
    typeIntoCell(grid("StringGrid1"), 1, 1, "1400");
    typeIntoCell(grid("StringGrid1"), 1, 2, "1600");
    window->РасчитатьClick();
    const QString calculated = report();
    // Two cell edits make two steps and Calculate adds none, so an index of 2 is the starting
    // point for the arithmetic below.
    ASSERT_EQ(stack()->index(), 2);
    QWidget* target = nullptr;
    switch (GetParam().where) {
        case Where::ReportPane:
        case Where::ReportPaneTyped:
            showPage("TabSheet3");
            target = pane();
            target->setFocus();
            if (GetParam().where == Where::ReportPaneTyped) {
                // The note goes at the very end, so the report still begins with the calculated
                // text while the typing is there.
                pane()->moveCursor(QTextCursor::End);
                QTest::keyClicks(pane(), "note");
            }
            break;
        case Where::HeatField:
        case Where::HeatFieldTyping:
            showPage("TabSheet2");
            target = rowEdits("ScrollBox1", 0)[0];
            target->setFocus();
            if (GetParam().where == Where::HeatFieldTyping) {
                // The digit is typed but not committed, so the stack stays at 2 and the field has
                // something of its own for Ctrl+Z to take back.
                QTest::keyClicks(target, "5");
            }
            break;
        case Where::Grid:
            target = grid("StringGrid2");
            target->setFocus();
            break;
    }
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    // Where the field had nothing to undo the index goes to 2 - 1 = 1. Where it held fresh typing
    // the key is used up there and the index stays at 2 - 0 = 2.
    EXPECT_EQ(stack()->index(), 2 - GetParam().undoneInputSteps);
    EXPECT_EQ(report().startsWith(calculated), GetParam().reportKept);
    if (GetParam().where == Where::ReportPaneTyped) {
        EXPECT_EQ(report(), calculated) << "only the typing is undone";
    }
    if (GetParam().undoneInputSteps == 1) {
        // The grid on screen is compared with the model, because undo has to bring both back
        // together.
        EXPECT_EQ(cell(grid("StringGrid1"), 1, 2),
                  QString::fromStdString(window->model().StringGrid1.Cells(1, 2)));
        QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(stack()->index(), 2) << "Ctrl+Y brings it back";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fields, UndoKeyTest, ::testing::Values(
    KeyCase{"ReportPaneNothingTyped", Where::ReportPane,      1, true},
    KeyCase{"ReportPaneTyped",        Where::ReportPaneTyped, 0, true},
    KeyCase{"HeatFieldUnchanged",     Where::HeatField,       1, true},
    KeyCase{"HeatFieldBeingEdited",   Where::HeatFieldTyping, 0, true},
    KeyCase{"GridCell",               Where::Grid,            1, true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(EverydayTest, UndoItemsNameTheStepAndAreGreyedWithNothingToDo) {
    QAction* undo = editItem("UndoAction");
    QAction* redo = editItem("RedoAction");
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(undo->text(), "&Отменить");
    // Three lines of two tab-separated values. The closing line break must not count as a fourth
    // row, as the step's name below says 3×2.
    QGuiApplication::clipboard()->setText("1\t2\n3\t4\n5\t6\n");
    auto* batch = grid("StringGrid2");
    batch->setFocus();
    // The paste is made with the cell in row 1, column 1 as the current one, inside the fixed
    // headings.
    batch->setCurrentIndex(batch->model()->index(1, 1));
    QTest::keyClick(batch, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), "&Отменить: вставка 3×2");
    undo->trigger();
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), "&Повторить: вставка 3×2");
    // A new step after an undo drops what could have been redone, so Redo is greyed although the
    // paste was undone a moment ago.
    typeCount(find<QSpinBox>("SpinEdit3"), "4");
    EXPECT_EQ(undo->text(), "&Отменить: количество продуктов");
    EXPECT_FALSE(redo->isEnabled());
}

TEST_F(EverydayTest, CtrlXCutsTheCellsInOneStep) {
    window->openProject(example("demo.ini"));
    auto* view = grid("StringGrid1");
    view->setFocus();
    // Model indexes take the row first, unlike the cell helper: index(2, 1) here is cell(view, 1,
    // 2) below. The selection is therefore two cells of one column.
    view->selectionModel()->select(
        QItemSelection(view->model()->index(1, 1), view->model()->index(2, 1)),
        QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1500\n1800");
    EXPECT_EQ(cell(view, 1, 1), "");
    EXPECT_EQ(cell(view, 1, 2), "");
    // The cell under the selection keeps its value, which shows that the cut clears cells and does
    // not pull up the ones below.
    EXPECT_EQ(cell(view, 1, 3), "1650");
    // Both cells are emptied in a single step, so the one undo that follows restores 1500 and 1800
    // together.
    EXPECT_EQ(stack()->index(), 1);
    window->history().undo();
    EXPECT_EQ(cell(view, 1, 1), "1500");
    EXPECT_EQ(cell(view, 1, 2), "1800");
}

TEST_F(EverydayTest, ACountTypedAndTypedBackLeavesTheProjectUnchanged) {
    window->openProject(example("demo.ini"));
    auto* count = find<QSpinBox>("SpinEdit3");
    // The count goes from the opened 3 to 31 and back to 3. The project then equals its file, so
    // neither the star nor the question on closing may appear.
    typeCount(count, "31");
    typeCount(count, "3");
    EXPECT_FALSE(window->windowTitle().endsWith('*'));
    window->close();
    EXPECT_EQ(dialogs.saveQuestions, 0);
}

// The saved step stays as saved: a count typed after a save is a step of
// its own, and undoing it finds the saved project again.
TEST_F(EverydayTest, ACountTypedAfterASaveIsAStepOfItsOwn) {
    window->openProject(copyOf("demo.ini"));
    auto* count = find<QSpinBox>("SpinEdit3");
    typeCount(count, "4");
    window->N3Click();
    typeCount(count, "5");
    // Had the 5 been merged into the step that made 4, one undo would jump from 5 to 3 and never
    // pass the saved state.
    EXPECT_EQ(stack()->count(), 2);
    EXPECT_TRUE(window->windowTitle().endsWith('*'));
    window->history().undo();
    EXPECT_EQ(count->value(), 4);
    EXPECT_FALSE(window->windowTitle().endsWith('*'));
    window->history().undo();
    EXPECT_EQ(count->value(), 3);
    // The star means different from the saved file in either direction: going back past the save
    // to 3 is as much a change as going on to 5.
    EXPECT_TRUE(window->windowTitle().endsWith('*'));
}

TEST_F(EverydayTest, EveryAcceleratorIsUniqueInItsMenu) {
    // This is a work list: it starts with the menu bar's own entries, and the entries of each menu
    // found are appended for a later turn of the outer loop, so nested menus are reached too.
    std::vector<QList<QAction*>> menus = {window->menuBar()->actions()};
    for (std::size_t i = 0; i < menus.size(); ++i) {
        // The letters are collected afresh for each menu, since the same accelerator may serve in
        // two different menus.
        std::set<QChar> letters;
        for (QAction* action : menus[i]) {
            if (action->menu() != nullptr) {
                menus.push_back(action->menu()->actions());
            }
            const QString text = action->text();
            const auto at = text.indexOf('&');
            // Separators, texts without an ampersand and texts that end in one have no accelerator
            // letter to compare.
            if (action->isSeparator() || at < 0 || at + 1 >= text.size()) {
                continue;
            }
            // insert() reports false when the letter is already there. Lower case is used because
            // accelerators make no difference between capitals and small letters.
            EXPECT_TRUE(letters.insert(text[at + 1].toLower()).second) << text.toStdString();
        }
    }
    // Guards against passing on an empty menu bar: besides the bar itself at least three menus
    // must have been walked.
    EXPECT_GT(menus.size(), 3u);
}

TEST_F(EverydayTest, ADroppedFileThatIsNoProjectIsRefusedBeforeAnyQuestion) {
    // The edit leaves the project unsaved, so accepting the drop would bring up the question about
    // saving that must not appear.
    typeIntoCell(grid("StringGrid1"), 1, 1, "99");
    const QString picture = pathIn("photo.png");
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n");
    file.close();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(picture)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // The drop is sent although the drag was refused, so the drop handler has to turn the file
    // down by itself, without a question or an error box.
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &dropped);
    EXPECT_EQ(dialogs.saveQuestions, 0);
    EXPECT_TRUE(dialogs.errors.empty());
}

}  // namespace

namespace {

// From the minimum size up, each page's buttons stand clear of its scrolled
// area, scroll bars included.
TEST_F(EverydayTest, NoButtonLiesOverTheScrolledArea) {
    // Children of the scrolled area have to be numerous enough to need scroll bars at the smaller
    // sizes, which is why the largest example is used.
    window->openProject(example("largest.ini"));
    for (const QSize size : {QSize(430, 470), QSize(560, 520), QSize(713, 740), QSize(1000, 900)}) {
        window->resize(size);
        for (const char* name : {"TabSheet1", "TabSheet2", "TabSheet4"}) {
            showPage(name);
            // Resizing and changing the page leave layout work in the event queue. The positions
            // below are only meaningful once it has run.
            QCoreApplication::processEvents();
            auto* page = find<QWidget>(name);
            auto* scroll = page->findChild<QScrollArea*>(QString(name) + "Scroll");
            ASSERT_NE(scroll, nullptr) << name;
            // All rectangles are brought into the page's coordinates, the ones in which the
            // buttons' geometry is given. Otherwise the intersections would compare different
            // origins.
            const QRect shown(scroll->viewport()->mapTo(page, QPoint()),
                              scroll->viewport()->size());
            std::vector<QRect> taken;
            for (QWidget* bar : {static_cast<QWidget*>(scroll->horizontalScrollBar()),
                                 static_cast<QWidget*>(scroll->verticalScrollBar())}) {
                if (bar->isVisible()) {
                    taken.push_back(QRect(bar->mapTo(page, QPoint()), bar->size()));
                }
            }
            for (QWidget* child :
                 scroll->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (child->isVisible()) {
                    // A child may reach far beyond the visible part of the area. Only the part
                    // inside the viewport counts, and a child scrolled out of view gives an empty
                    // rectangle that meets no button.
                    taken.push_back(
                        QRect(child->mapTo(page, QPoint()), child->size()).intersected(shown));
                }
            }
            // Only buttons placed directly on the page are tested. Those inside the scrolled area
            // belong to the content and move with it.
            for (auto* button : page->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
                for (const QRect& other : taken) {
                    EXPECT_FALSE(button->isVisible() && button->geometry().intersects(other))
                        << name << " " << size.width() << "x" << size.height();
                }
            }
        }
    }
}

}  // namespace

namespace {

// Without a remembered place the window opens within the screen's available
// area, however large the design size is there (a scale factor of 1,5 on a
// 1280x900 screen leaves less than the design needs).
TEST(WindowPlace, AFirstStartFitsTheScreen) {
    // Any place stored by an earlier test is removed, so restoreWindowPlace() has to work without
    // one.
    QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/kalmeno")
        .removeRecursively();
    FakeDialogs dialogs;
    TForm1 window(&dialogs, ',');
    window.restoreWindowPlace();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(window.width(), available.width());
    EXPECT_LE(window.height(), available.height());
}

TEST(WindowPlace, ARememberedPlaceOffEveryScreenComesBack) {
    settings::setWindowPlace({QRect(9000, 9000, 500, 450), false});
    FakeDialogs dialogs;
    TForm1 window(&dialogs, ',');
    window.restoreWindowPlace();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.intersects(window.geometry()))
        << window.geometry().x() << "," << window.geometry().y();
    // 500x450 fits on the screen, so only the position may be corrected and the remembered size
    // must survive.
    EXPECT_EQ(window.size(), QSize(500, 450));
}

}  // namespace

namespace {

// ---- OpenDocument export ----

report::Entry lineEntry(std::string text, report::Color color = report::clBlack) {
    report::Entry entry;
    entry.text = std::move(text);
    entry.color = color;
    return entry;
}

// The kind has to be set along with the table, as it is what marks the entry as a table and not as
// a line of text.
report::Entry tableEntry(report::Table table) {
    report::Entry entry;
    entry.kind = report::Entry::Kind::Table;
    entry.table = std::move(table);
    return entry;
}

// The package is stored, so its content can be read straight from the bytes.
TEST(OdtExport, EveryTableCellHasABorderAndTextsKeepTheirSpacesAndColours) {
    const QByteArray odt = reportdoc::odtBytes(
        {lineEntry("a  b <c> & d"), lineEntry("Решение было не найдено", report::clRed),
         tableEntry({{"", "Размер партии"}, {"Продукт 1", "1500"}})});
    ASSERT_TRUE(odt.startsWith("PK\x03\x04"));
    // A ZIP local header has 30 fixed bytes before the file name. An OpenDocument package must
    // begin with its mimetype entry, so that name is found at offset 30.
    EXPECT_EQ(odt.mid(30, 8), "mimetype");
    EXPECT_TRUE(odt.contains("application/vnd.oasis.opendocument.text"));
    EXPECT_TRUE(odt.contains("<style:table-cell-properties fo:border=\"0.75pt solid #000000\""));
    EXPECT_EQ(odt.count("<table:table-cell "), 4);
    // The two counts together show that no cell lacks the bordered style: the table has 2 x 2
    // cells, the empty corner one included, and all 4 carry it.
    EXPECT_EQ(odt.count("<table:table-cell table:style-name=\"Cell\""), 4);
    // Readers fold a run of spaces into one, so the first of the two is written plainly and the
    // second as a counted space element. The markup characters in the text must come out as
    // entities.
    EXPECT_TRUE(odt.contains("a <text:s text:c=\"1\"/>b &lt;c&gt; &amp; d"));
    EXPECT_TRUE(odt.contains("fo:color=\"#ff0000\""));
    EXPECT_TRUE(odt.contains("<text:p text:style-name=\"Pff0000\">Решение было не найдено"));
}

TEST(OdtExport, TheArchiveCarriesTheCrcOfEachFile) {
    const QByteArray zip = reportdoc::storedZip({{"check", QByteArray("123456789")}});
    // Local header: the CRC-32 at offset 14, little-endian.
    EXPECT_EQ(zip.mid(14, 4), QByteArray::fromHex("2639f4cb"));
    // The name takes 5 bytes and the content 9, which gives the 14 compared here.
    EXPECT_EQ(zip.mid(30, 14), "check123456789") << "name, then the bytes as they are";
    // The closing record of an archive without a comment is 22 bytes long, and its total number of
    // entries stands at offset 10 as two bytes, low byte first.
    const QByteArray end = zip.right(22);
    EXPECT_TRUE(end.startsWith("PK\x05\x06"));
    EXPECT_EQ(end.mid(10, 2), QByteArray::fromHex("0100")) << "one file";
}

}  // namespace

namespace {

// ---- Contrast ----

double luminance(const QColor& color) {
    // Relative luminance as WCAG defines it: each channel, from 0 to 1, is first made linear and
    // then weighted by how bright the eye sees it. Black gives 0 and white 1.
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// The lighter colour goes on top whatever the order of the arguments, so the ratio is never below
// 1. Black and white give 1.05 / 0.05 = 21, two equal colours give 1.
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct ContrastCase {
    const char* name;
    QPalette::ColorRole front;
    QPalette::ColorRole back;
    double least;
};

void PrintTo(const ContrastCase& c, std::ostream* out) {
    *out << c.name;
}

class ContrastTest : public ::testing::TestWithParam<ContrastCase> {};

// Texts reach 4,5:1 and the current cell's mark 3:1 against what they stand
// on, in the window's dark style and in the default look.
TEST_P(ContrastTest, ReachesTheLeastRatioInBothStyles) {
    const ContrastCase& c = GetParam();
    const QPalette dark = ObsidianStyle().standardPalette();
    const QPalette light = defaultPalette();
    // Pointers are looped over so that the address can tell which palette failed in the message.
    for (const QPalette* palette : {&dark, &light}) {
        const double ratio = contrast(palette->color(QPalette::Active, c.front),
                                      palette->color(QPalette::Active, c.back));
        EXPECT_GE(ratio, c.least) << (palette == &dark ? "dark" : "light");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Roles, ContrastTest, ::testing::Values(
    ContrastCase{"WindowText",      QPalette::WindowText,      QPalette::Window,        4.5},
    ContrastCase{"Text",            QPalette::Text,            QPalette::Base,          4.5},
    ContrastCase{"AlternateText",   QPalette::Text,            QPalette::AlternateBase, 4.5},
    ContrastCase{"ButtonText",      QPalette::ButtonText,      QPalette::Button,        4.5},
    ContrastCase{"HighlightedText", QPalette::HighlightedText, QPalette::Highlight,     4.5},
    ContrastCase{"CurrentCellMark", QPalette::Highlight,       QPalette::Base,          3.0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace

namespace {

// The tab bar's keyboard focus is a frame that stands out 3:1 against the
// tab it surrounds, in both styles, and is absent without the focus.
class TabFocusTest : public ::testing::TestWithParam<bool> {};

// The bar is drawn twice, without and with the focus, and two pixels are compared in each picture:
// one on the frame and one just inside it.
TEST_P(TabFocusTest, TheFocusedTabBarFramesTheCurrentTabPlainly) {
    const bool darkStyle = GetParam();
    // Setting a style on a widget does not hand over ownership, so it is held here. It is declared
    // before the tab widget and so outlives it.
    std::unique_ptr<QStyle> style(darkStyle ? new ObsidianStyle
                                            : QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette palette = darkStyle ? ObsidianStyle().standardPalette() : defaultPalette();
    FocusMarkTabWidget tabs;
    auto* field = new QLineEdit;
    tabs.addTab(field, QStringLiteral("Исходные данные"));
    tabs.addTab(new QWidget, QStringLiteral("Расчеты"));
    auto* bar = qobject_cast<FocusMarkTabBar*>(tabs.tabBar());
    ASSERT_NE(bar, nullptr);
    // A style set on a widget is not passed on to its children, so the bar needs it set
    // explicitly.
    for (QWidget* widget : std::initializer_list<QWidget*>{&tabs, bar}) {
        widget->setStyle(style.get());
        widget->setPalette(palette);
    }
    tabs.resize(400, 200);
    tabs.show();
    tabs.activateWindow();
    // A widget only has the keyboard focus while its window is active, so without this wait the
    // bar's focus check could fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));

    const QRect mark = bar->focusMarkRect();
    // One pixel in from the left edge lies on the frame, four pixels in lies past it on the tab.
    // Both are taken at mid-height, away from the corners.
    const QPoint onMark(mark.left() + 1, mark.center().y());
    const QPoint inside(mark.left() + 4, mark.center().y());
    // The focus is put in the field first, so the first picture is sure to show the bar without
    // it.
    field->setFocus();
    const QImage unfocused = bar->grab().toImage();
    bar->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(bar->hasFocus());
    const QImage focused = bar->grab().toImage();

    const QColor markColor = focused.pixelColor(onMark);
    EXPECT_GE(contrast(markColor, focused.pixelColor(inside)), 3.0)
        << markColor.name().toStdString();
    // Without the focus both pixels should be nearly the same colour. A ratio below 1.5 leaves
    // room for shading in the tab but not for a visible frame.
    EXPECT_LT(contrast(unfocused.pixelColor(onMark), unfocused.pixelColor(inside)), 1.5);
}

INSTANTIATE_TEST_SUITE_P(Styles, TabFocusTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace

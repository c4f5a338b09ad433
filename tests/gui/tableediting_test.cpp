/*
 * Drives the main window with simulated keys, mouse clicks and clipboard text, then compares the
 * model, the widgets and the recorded dialogs with what a user would expect. The parameterised
 * suites feed tables of steps or answers through shared test bodies. State lives in the fixture:
 * window holds the model under test, while dialogs supplies file names and answers beforehand and
 * collects messages and question counts afterwards. Answers therefore have to be set before the
 * action that asks for them. Cell helpers take column before row, the reverse of a Qt model index.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSpinBox>
#include <QStyleHints>
#include <QTest>
#include <ostream>
#include <string>
#include <vector>

#include "app/inputhistory.h"
#include "tests/gui/windowfixture.h"
#include "tests/rowprint.h"

namespace {

// ---------------------------------------------------------------- keys and mouse

// One step of a user at a grid; the cell steps act on cell (1, 1).
enum class Act {
    Click,
    DoubleClick,
    Pause,
    Type,
    F2,
    Esc,
    Enter,
    Tab,
    Delete,
    Backspace,
    SelectAll
};

// Only Act::Type reads text; for the other acts it stays empty and is ignored.
struct Step {
    Act act;
    const char* text = "";
};

struct SequenceCase {
    const char* name;
    std::vector<Step> steps;
    // Column 1 of rows 1..3 of StringGrid4 afterwards (it starts with "1500"
    // in row 1 and "0,77" in row 2); then column 2 of row 1.
    std::vector<std::string> after;
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class KeySequenceTest : public WindowTest, public testing::WithParamInterface<SequenceCase> {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The count is raised before the cells are filled, because the window starts with one
        // product and rows 2 and 3 do not exist until then.
        typeCount(find<QSpinBox>("SpinEdit3"), "3");
        typeIntoCell(grid("StringGrid4"), 1, 1, "1500");
        typeIntoCell(grid("StringGrid4"), 1, 2, "0,77");
        typeIntoCell(grid("StringGrid4"), 2, 1, "x");
    }

    void perform(StringGrid* view, const Step& step) {
        // An open cell editor holds the focus and gets the key, otherwise the grid does. The view
        // is the fallback when nothing has the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : view;
        const QPoint cell = view->visualRect(view->model()->index(1, 1)).center();
        switch (step.act) {
            case Act::Click:
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
                break;
            case Act::DoubleClick:
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
                QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
                break;
            case Act::Pause:
                // Waiting past the double click interval keeps the next click from being paired
                // with the last one. The event loop runs meanwhile, so timers of that length can
                // fire.
                QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
                break;
            case Act::Type:
                // Every key goes where the focus is at that moment, as a fast
                // typist's keys do.
                for (const QChar c : QString::fromUtf8(step.text)) {
                    // The first character can open an editor that takes the focus, so target from
                    // the top of the method would be stale for the second. Text must stay within
                    // Latin-1, since toLatin1 gives 0 for other characters.
                    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
                }
                break;
            case Act::F2:
                QTest::keyClick(target, Qt::Key_F2);
                break;
            case Act::Esc:
                QTest::keyClick(target, Qt::Key_Escape);
                break;
            case Act::Enter:
                QTest::keyClick(target, Qt::Key_Return);
                // Qt's item delegate may queue the commit and the closing of the editor after
                // Enter. Handling the queue here lets the next step find the focus on the new cell
                // instead of the old editor.
                QCoreApplication::processEvents();
                break;
            case Act::Tab:
                QTest::keyClick(target, Qt::Key_Tab);
                QCoreApplication::processEvents();
                break;
            case Act::Delete:
                QTest::keyClick(target, Qt::Key_Delete);
                break;
            case Act::Backspace:
                QTest::keyClick(target, Qt::Key_Backspace);
                break;
            case Act::SelectAll:
                QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
                break;
        }
    }
};

// Plays the steps of one case and compares four cells. In "Enter commits and moves down", the
// click selects row 1, 1 replaces 1500, Enter goes to row 2, where 2 replaces 0,77, and 3 goes
// into the empty row 3. The x in column 2 has to stay, which shows that no step strayed sideways.
TEST_P(KeySequenceTest, LeavesTheCellsAUserExpects) {
    showPage("TabSheet1");
    StringGrid* view = grid("StringGrid4");
    view->setFocus();
    for (const Step& step : GetParam().steps) {
        perform(view, step);
    }
    // Several cases stop while typing, with no Enter or Tab. Ending the edit here brings that text
    // into the model; otherwise the first case could still read 1500 there instead of 1600.
    view->finishEditing();
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    const form::Grid& cells = window->model().StringGrid4;
    const std::vector<std::string> after = {cells.Cells(1, 1), cells.Cells(1, 2), cells.Cells(1, 3),
                                            cells.Cells(2, 1)};
    EXPECT_EQ(after, GetParam().after);
    EXPECT_EQ(cell(view, 1, 1).toStdString(), after[0]) << "the view shows the model";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Sequences, KeySequenceTest, testing::Values(
    SequenceCase{"click click type replaces",
                 {{Act::Click}, {Act::Pause}, {Act::Click}, {Act::Type, "1600"}},
                 {"1600", "0,77", "", "x"}},
    SequenceCase{"typing at once after a click loses nothing",
                 {{Act::Click}, {Act::Click}, {Act::Type, "0,78"}, {Act::Enter}, {Act::Type, "5"},
                  {Act::Enter}},
                 {"0,78", "5", "", "x"}},
    SequenceCase{"double click edits with the caret at the end",
                 {{Act::DoubleClick}, {Act::Type, "7"}, {Act::Enter}},
                 {"15007", "0,77", "", "x"}},
    SequenceCase{"F2 edits with the caret at the end",
                 {{Act::Click}, {Act::F2}, {Act::Type, "1"}},
                 {"15001", "0,77", "", "x"}},
    SequenceCase{"Esc restores the text before the edit",
                 {{Act::Click}, {Act::Type, "99"}, {Act::Esc}},
                 {"1500", "0,77", "", "x"}},
    SequenceCase{"Esc after F2 restores too",
                 {{Act::Click}, {Act::F2}, {Act::Type, "99"}, {Act::Esc}},
                 {"1500", "0,77", "", "x"}},
    SequenceCase{"Enter commits and moves down",
                 {{Act::Click}, {Act::Type, "1"}, {Act::Enter}, {Act::Type, "2"}, {Act::Enter},
                  {Act::Type, "3"}, {Act::Enter}},
                 {"1", "2", "3", "x"}},
    SequenceCase{"Enter without editing moves down",
                 {{Act::Click}, {Act::Enter}, {Act::Type, "4"}, {Act::Enter}},
                 {"1500", "4", "", "x"}},
    SequenceCase{"Tab commits and moves across",
                 {{Act::Click}, {Act::Type, "8"}, {Act::Tab}, {Act::Type, "9"}, {Act::Enter}},
                 {"8", "0,77", "", "9"}},
    SequenceCase{"Delete clears the selected cell",
                 {{Act::Click}, {Act::Delete}},
                 {"", "0,77", "", "x"}},
    SequenceCase{"Backspace clears the selected cell",
                 {{Act::Click}, {Act::Backspace}},
                 {"", "0,77", "", "x"}},
    SequenceCase{"Ctrl+A Delete clears the whole table",
                 {{Act::Click}, {Act::SelectAll}, {Act::Delete}},
                 {"", "", "", ""}},
    SequenceCase{"Delete while editing deletes a character only",
                 {{Act::Click}, {Act::F2}, {Act::Backspace}, {Act::Enter}},
                 {"150", "0,77", "", "x"}}),
    [](const auto& info) { return rowprint::testName(info.param.name); });
// clang-format on

// ---------------------------------------------------------------- clipboard

class ClipboardTest : public WindowTest {
protected:
    void pasteInto(StringGrid* view, int col, int row, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        view->setFocus();
        // index takes the row first, so the arguments swap places here.
        view->setCurrentIndex(view->model()->index(row, col));
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    }
};

// The block has two lines of three values and the window has one product, so the paste has to
// raise the count to 2. The last value lands in column 3 of row 2, and the closing line break must
// not make a third row.
TEST_F(ClipboardTest, ABlockFromCalcFillsOneCellPerValue) {
    showPage("TabSheet1");
    pasteInto(grid("StringGrid4"), 1, 1, "1\t0,2\t1,2\r\n1\t0,3\t1,3\r\n");
    EXPECT_EQ(window->model().SpinEdit3(), 2);
    EXPECT_EQ(find<QSpinBox>("SpinEdit3")->value(), 2);
    EXPECT_EQ(cell(grid("StringGrid4"), 3, 2), "1,3");
    EXPECT_EQ(window->model().rowListHeat.size(), 2U);
    EXPECT_TRUE(dialogs.messages.empty());
}

// Columns 1 and 2 take values here. Starting at column 2, a fits while b and c fall past the edge,
// which gives the 2 in the message.
TEST_F(ClipboardTest, WhatDoesNotFitIsLeftOutAndSaid) {
    showPage("TabSheet1");
    pasteInto(grid("StringGrid5"), 2, 1, "a\tb\tc\n");
    EXPECT_EQ(window->model().StringGrid5.Cells(2, 1), "a");
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("не вставлено 2")))
        << dialogs.messages[0].toStdString();
}

// Only the diagonal of the two by two block is filled, so the result shows that empty cells keep
// their place: 4190 and nothing, then nothing and 500. No line break follows the last row.
TEST_F(ClipboardTest, CopyGivesTabSeparatedRows) {
    typeCount(find<QSpinBox>("SpinEdit3"), "2");
    showPage("TabSheet2");
    typeIntoCell(grid("StringGrid13"), 1, 1, "4190");
    typeIntoCell(grid("StringGrid13"), 2, 2, "500");
    StringGrid* view = grid("StringGrid13");
    view->setFocus();
    view->setCurrentIndex(view->model()->index(1, 1));
    QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "4190\t\n\t500");
}

// ---------------------------------------------------------------- history

class HistoryTest : public WindowTest {
protected:
    QAction* action(const char* name) const { return find<QAction>(name); }
};

// Three steps are made: a typed cell, a paste that raises the count to 3, and a typed count. Three
// undos must give the three snapshots from newest to oldest, and three redos must return to the
// last state. Typing 12 has to count as one step, although its digits arrive one by one.
TEST_F(HistoryTest, UndoAndRedoWalkEditsPasteAndCountBackExactly) {
    showPage("TabSheet1");
    const form::Form start = window->model();
    typeIntoCell(grid("StringGrid1"), 1, 1, "1500");
    const form::Form afterEdit = window->model();
    QGuiApplication::clipboard()->setText("10\r\n20\r\n30\r\n");
    StringGrid* batch = grid("StringGrid1");
    batch->setFocus();
    batch->setCurrentIndex(batch->model()->index(1, 1));
    QTest::keyClick(batch, Qt::Key_V, Qt::ControlModifier);
    const form::Form afterPaste = window->model();
    typeCount(find<QSpinBox>("SpinEdit3"), "12");
    ASSERT_EQ(window->model().SpinEdit3(), 12);

    const std::vector<const form::Form*> back = {&afterPaste, &afterEdit, &start};
    for (const form::Form* expected : back) {
        action("UndoAction")->trigger();
        EXPECT_TRUE(window->model().sameProject(*expected));
        EXPECT_EQ(find<QSpinBox>("SpinEdit3")->value(), expected->SpinEdit3());
    }
    EXPECT_EQ(cell(batch, 1, 1), "");
    for (int i = 0; i < 3; ++i) {
        action("RedoAction")->trigger();
    }
    EXPECT_EQ(window->model().SpinEdit3(), 12);
    EXPECT_EQ(window->model().StringGrid1.Cells(1, 3), "30");
    EXPECT_EQ(cell(batch, 1, 3), "30");
}

// The order of the redo keys matters, since the lists are compared in order and Qt treats the
// first as the action's primary shortcut.
TEST_F(HistoryTest, KeysOfUndoAndRedo) {
    EXPECT_EQ(action("UndoAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(action("RedoAction")->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                   QKeySequence(Qt::CTRL | Qt::Key_Y)}));
}

TEST_F(HistoryTest, HeatRowEditsAndTicksAreSteps) {
    showPage("TabSheet2");
    QLineEdit* self = rowEdits("ScrollBox1", 0)[3];
    self->setFocus();
    QTest::keyClicks(self, "2,5");
    // A click on the box takes the focus, which ends the edit.
    rowChecks("ScrollBox2")[0]->setFocus();
    // click() switches the box without moving the focus, so it needs the setFocus before it to
    // close the text edit as a step of its own.
    rowChecks("ScrollBox2")[0]->click();
    EXPECT_TRUE(window->model().rowListCool[0].check);
    action("UndoAction")->trigger();
    EXPECT_FALSE(window->model().rowListCool[0].check);
    EXPECT_FALSE(rowChecks("ScrollBox2")[0]->isChecked());
    EXPECT_EQ(window->model().rowListHeat[0].selfHeat, "2,5");
    action("UndoAction")->trigger();
    EXPECT_EQ(window->model().rowListHeat[0].selfHeat, "");
    EXPECT_EQ(rowEdits("ScrollBox1", 0)[3]->text(), "");
}

// The ratio is changed after the cell edit and directly in the model. An undo that put back the
// whole earlier form would return it to the starting 0,5.
TEST_F(HistoryTest, UndoKeepsTheRatioAndTheVariant) {
    typeIntoCell(grid("StringGrid1"), 1, 1, "1500");
    window->model().EditRatioV_H = "0,7";
    action("UndoAction")->trigger();
    EXPECT_EQ(window->model().EditRatioV_H, "0,7");
}

// ---------------------------------------------------------------- the document

class DocumentTest : public WindowFolderTest {
protected:
    void open(const QString& path) {
        dialogs.openName = path;
        window->N4Click();
    }
};

TEST_F(DocumentTest, TitleNamesTheProjectAndMarksUnsavedEdits) {
    EXPECT_EQ(window->windowTitle(), "Kalmeno");
    open(example("demo.ini"));
    EXPECT_EQ(window->windowTitle(), "Kalmeno — demo.ini");
    typeIntoCell(grid("StringGrid1"), 1, 1, "1600");
    EXPECT_EQ(window->windowTitle(), "Kalmeno — demo.ini*");
    dialogs.saveName = pathIn("plant");
    window->saveAs();
    EXPECT_EQ(window->windowTitle(), "Kalmeno — plant.ini");
    // Undo now steps back from the saved content, so the project differs from its file and the
    // star returns.
    find<QAction>("UndoAction")->trigger();
    EXPECT_EQ(window->windowTitle(), "Kalmeno — plant.ini*");
}

struct QuestionCase {
    const char* name;
    bool edited;
    UnsavedChoice answer;
    // False leaves the save dialog without a name, which counts as cancelling it.
    bool savePicksAFile;
    int questions;
    bool goesAhead;
    bool saved;
};

void PrintTo(const QuestionCase& c, std::ostream* os) {
    *os << c.name;
}

class QuestionTest : public DocumentTest, public testing::WithParamInterface<QuestionCase> {
protected:
    // Prepares the window as the case says; returns the saved file's path.
    // A new project, so that "Сохранить" shows its dialog.
    QString prepare() {
        const QuestionCase& c = GetParam();
        if (c.edited) {
            typeIntoCell(grid("StringGrid1"), 1, 1, "1600");
        }
        dialogs.unsavedAnswer = c.answer;
        dialogs.saveName = c.savePicksAFile ? pathIn("kept.ini") : QString();
        return pathIn("kept.ini");
    }
};

// Take "save dialog cancelled": the user is asked once, chooses to save, then picks no file. The
// close must be refused, the window stays visible and kept.ini does not exist.
TEST_P(QuestionTest, ClosingAsksOnlyWithUnsavedEdits) {
    const QuestionCase& c = GetParam();
    const QString saved = prepare();
    EXPECT_EQ(window->close(), c.goesAhead);
    EXPECT_EQ(window->isVisible(), !c.goesAhead);
    EXPECT_EQ(dialogs.saveQuestions, c.questions);
    EXPECT_EQ(QFile::exists(saved), c.saved);
}

TEST_P(QuestionTest, OpeningAsksOnlyWithUnsavedEdits) {
    const QuestionCase& c = GetParam();
    const QString saved = prepare();
    open(example("largest.ini"));
    // largest.ini holds 50 products and a new window has one, so the count tells whether the file
    // was loaded. Comparing with goesAhead checks both outcomes.
    EXPECT_EQ(window->model().SpinEdit3() == 50, c.goesAhead);
    EXPECT_EQ(dialogs.saveQuestions, c.questions);
    EXPECT_EQ(QFile::exists(saved), c.saved);
    EXPECT_EQ(window->model().StringGrid1.Cells(1, 1) == "1600", c.edited && !c.goesAhead);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Answers, QuestionTest, testing::Values(
    //           name                     edited answer                   file   asked ahead saved
    QuestionCase{"no edits",              false, UnsavedChoice::Cancel,  false, 0,    true,  false},
    QuestionCase{"save",                  true,  UnsavedChoice::Save,    true,  1,    true,  true},
    QuestionCase{"save dialog cancelled", true,  UnsavedChoice::Save,    false, 1,    false, false},
    QuestionCase{"discard",               true,  UnsavedChoice::Discard, false, 1,    true,  false},
    QuestionCase{"cancel",                true,  UnsavedChoice::Cancel,  false, 1,    false, false}),
    [](const auto& info) { return rowprint::testName(info.param.name); });
// clang-format on

TEST_F(DocumentTest, EditsUndoneToTheSavedStateAskNothing) {
    open(example("demo.ini"));
    typeIntoCell(grid("StringGrid1"), 1, 1, "1600");
    find<QAction>("UndoAction")->trigger();
    // Cancel makes an unwanted question visible: if it were asked, close() would return false.
    dialogs.unsavedAnswer = UnsavedChoice::Cancel;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(dialogs.saveQuestions, 0);
}

// The edit made before opening belongs to the earlier project, so undo after opening must leave
// the loaded one as it is.
TEST_F(DocumentTest, OpeningStartsANewHistory) {
    typeIntoCell(grid("StringGrid1"), 1, 1, "1600");
    dialogs.unsavedAnswer = UnsavedChoice::Discard;
    open(example("demo.ini"));
    const form::Form demo = window->model();
    find<QAction>("UndoAction")->trigger();
    EXPECT_TRUE(window->model().sameProject(demo));
}

// Rows hidden by a lower count return with their contents within one project, but not across
// projects: data of the 50 products must not show up when the smaller project is extended to 23.
TEST_F(DocumentTest, LargestThenDemoThenMoreProductsShowsEmptyRows) {
    open(example("largest.ini"));
    open(example("demo.ini"));
    const int demoProducts = window->model().SpinEdit3();
    typeCount(find<QSpinBox>("SpinEdit3"), "23");
    ASSERT_EQ(window->model().SpinEdit3(), 23);
    for (const char* name : {"StringGrid1", "StringGrid4", "StringGrid14"}) {
        for (int row = demoProducts + 1; row <= 23; ++row) {
            EXPECT_EQ(cell(grid(name), 1, row), "") << name << " row " << row;
        }
    }
    EXPECT_EQ(rowEdits("ScrollBox1", 22)[3]->text(), "");
    EXPECT_FALSE(rowChecks("ScrollBox2")[22]->isChecked());
}

}  // namespace

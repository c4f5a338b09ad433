// The habits of a well-kept desktop program: the view after Calculate, the
// menu's keys and help, the file dialogs, dropped files, every window size,
// the visible focus among the grids and the hint on the decimal separator.

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QUrl>
#include <set>

#include "app/cyclechartwindow.h"
#include "app/filedialogs.h"
#include "app/gridfocus.h"
#include "app/helpaction.h"
#include "app/richedit.h"
#include "app/scrollbox.h"
#include "tests/gui/windowfixture.h"

// Takes the URLs the window hands to the desktop, so that nothing opens.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // In the order the desktop was asked, so a test can compare one request with the next.
    std::vector<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by its name, "open", which is why the class needs Q_OBJECT
    // and the .moc include at the end of the file.
    void open(const QUrl& url) { urls.push_back(url); }
};

namespace {

class HabitsTest : public WindowFolderTest {
protected:
    RichEdit* pane() const { return find<RichEdit>("RichEdit1"); }
    QMenu* mainMenu() const { return find<QMenu>("N1"); }
    // Searches the menu's own actions, not those of submenus. An unknown name is recorded as a
    // failure and gives null, which the callers use unchecked.
    QAction* menuItem(const char* name) const {
        for (QAction* action : mainMenu()->actions()) {
            if (action->objectName() == name) {
                return action;
            }
        }
        ADD_FAILURE() << name;
        return nullptr;
    }
};

// ---- After Calculate ----

TEST_F(HabitsTest, EachCalculateShowsTheFirstLineOfItsReport) {
    window->openProject(example("demo.ini"));
    showPage("TabSheet3");
    // The second run adds its report below the first, so it shows whether the view moves on to the
    // new report or stays at the top of the old one.
    for (int run = 0; run < 2; ++run) {
        window->РасчитатьClick();
        // The caret marks where the calculation left the view: it has to stand in the first line
        // of the latest report.
        const QTextBlock caretLine = pane()->textCursor().block();
        EXPECT_EQ(caretLine.text(), "Исходные данные:") << run;
        const int top = static_cast<int>(
            pane()->document()->documentLayout()->blockBoundingRect(caretLine).top());
        // The line should be at the top of the view, but a report shorter than the pane cannot
        // scroll that far. With a line at 900 and a maximum of 700, the bar has to stand at 700.
        EXPECT_EQ(pane()->verticalScrollBar()->value(),
                  std::min(top, pane()->verticalScrollBar()->maximum()))
            << run;
        // The caret's text is the same in both runs; a block number and a scroll position above 0
        // prove that the second report is the one in view.
        if (run == 1) {
            EXPECT_GT(caretLine.blockNumber(), 0);
            EXPECT_GT(pane()->verticalScrollBar()->value(), 0);
        }
    }
}

// ---- Menu, keys and help ----

TEST_F(HabitsTest, F10OpensTheMainMenu) {
    QTest::keyClick(window.get(), Qt::Key_F10);
    EXPECT_TRUE(mainMenu()->isVisible());
    // An open popup holds the keyboard and mouse, so it is closed before the test ends.
    mainMenu()->close();
}

TEST_F(HabitsTest, CtrlQExits) {
    EXPECT_EQ(find<QAction>("N6")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(HabitsTest, F1HandsTheBuiltGuideToTheDesktop) {
    UrlRecorder recorder;
    // From here on file URLs go to the recorder. The key and the menu item are both tried and must
    // ask for the same page.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    QTest::keyClick(window.get(), Qt::Key_F1);
    menuItem("guideItem")->trigger();
    // The handler is removed before the first assertion that could leave the test early, as the
    // recorder is destroyed on return.
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(recorder.urls.size(), 2u);
    EXPECT_EQ(recorder.urls[0], recorder.urls[1]);
    const QString guide = recorder.urls[0].toLocalFile();
    EXPECT_TRUE(guide.endsWith("/guide.html")) << guide.toStdString();
    EXPECT_TRUE(readAll(guide).contains("<img alt=")) << "the page shows the pictures";
    // The page refers to its pictures by relative paths, so they have to lie beside it in the
    // images folder.
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(guide).dir().filePath("images/page1.png")));
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(HabitsTest, CycleChartItemOfTheMainMenuFollowsTheLatestCalculation) {
    QAction* chart = menuItem("cycleChartItem");
    // The item is brought up to date when the menu is about to open, so the signal is sent before
    // each look at its state.
    emit mainMenu()->aboutToShow();
    EXPECT_FALSE(chart->isEnabled());
    window->openProject(example("demo.ini"));
    window->РасчитатьClick();
    emit mainMenu()->aboutToShow();
    ASSERT_TRUE(chart->isEnabled());
    chart->trigger();
    ASSERT_NE(window->cycleChartWindow(), nullptr);
    EXPECT_TRUE(window->cycleChartWindow()->isVisible());
    window->cycleChartWindow()->close();
}

// ---- File dialogs ----

TEST_F(HabitsTest, OpenOffersProjectsAndSaveProposesTheOpenProject) {
    const QString project = pathIn("plant.ini");
    // A copy in the test's own folder: the example stays untouched, and the folder the dialogs
    // should propose is known.
    QFile::copy(example("demo.ini"), project);
    dialogs.openName = project;
    window->N4Click();
    ASSERT_EQ(dialogs.openFilters.size(), 1u);
    EXPECT_EQ(dialogs.openFilters[0], "Проекты Kalmeno (*.ini);;Все файлы (*)");
    window->saveAs();
    ASSERT_EQ(dialogs.saveStarts.size(), 1u);
    EXPECT_EQ(dialogs.saveStarts[0], project);
    // The first Open had no project to go by. This second one has to start in the folder of the
    // project opened since.
    window->N4Click();
    ASSERT_EQ(dialogs.openStarts.size(), 2u);
    EXPECT_EQ(dialogs.openStarts[1], QFileInfo(project).absolutePath());
}

TEST_F(HabitsTest, DialogsStartInTheFolderLastUsed) {
    const QString other = pathIn("other");
    QDir().mkpath(other);
    // Typed without a suffix, so the save has to add .ini; the folder of this save is then where
    // the next dialog starts.
    dialogs.saveName = other + "/first";
    window->N3Click();
    EXPECT_TRUE(QFileInfo::exists(other + "/first.ini"));
    window->N4Click();
    EXPECT_EQ(dialogs.openStarts.back(), QFileInfo(other).absoluteFilePath());
    // The report's dialog proposes the project's name in its folder.
    reportActions()->saveReport();
    // The report takes the project's base name with its own suffix: first.ini leads to first.rtf
    // in the same folder.
    EXPECT_EQ(dialogs.saveStarts.back(), QFileInfo(other).absoluteFilePath() + "/first.rtf");
}

// The question comes once the name written is known, suffix included.
TEST_F(HabitsTest, SavingOverAnExistingProjectAsksFirst) {
    const QString project = pathIn("plant.ini");
    // An existing file with a single comment line. That line serves as a marker: it shows whether
    // a save left the file alone, updated it or wrote it from scratch.
    writeAll(project, "; kept\r\n");
    dialogs.saveName = pathIn("plant");
    dialogs.replaceAnswer = false;
    window->N3Click();
    ASSERT_EQ(dialogs.replaceAsked.size(), 1u);
    // The dialog returned "plant", but the question has to name plant.ini, the file that would be
    // overwritten.
    EXPECT_EQ(dialogs.replaceAsked[0], project);
    EXPECT_EQ(readAll(project), "; kept\r\n");
    dialogs.replaceAnswer = true;
    window->N3Click();
    // The comment at the top survives and the project's sections are added: a confirmed save works
    // on the existing file.
    EXPECT_TRUE(readAll(project).startsWith("; kept\r\n")) << "still updated in place";
    EXPECT_TRUE(readAll(project).contains("[Step1]"));
}

TEST_F(HabitsTest, SavingANewFileAsksNothing) {
    dialogs.saveName = pathIn("new");
    window->N3Click();
    EXPECT_TRUE(dialogs.replaceAsked.empty());
    EXPECT_TRUE(QFileInfo::exists(pathIn("new.ini")));
}

TEST_F(HabitsTest, ExportingOverAnExistingReportAsksFirst) {
    const QString report = pathIn("report.rtf");
    writeAll(report, "old");
    // As with projects, the name comes without a suffix, and the question has to be about
    // report.rtf.
    dialogs.saveName = pathIn("report");
    dialogs.replaceAnswer = false;
    reportActions()->saveReport();
    EXPECT_EQ(dialogs.replaceAsked, (std::vector<QString>{report}));
    EXPECT_EQ(readAll(report), "old");
}

// ---- Drag and drop ----

class DropTest : public HabitsTest {
protected:
    // Carries the path both as a URL and as plain text, as file managers do. The text is what a
    // line edit would insert by itself, so the drag can show that an edit types nothing. The
    // caller owns the data and has to keep it until both events are delivered.
    static std::unique_ptr<QMimeData> fileDrag(const QString& path) {
        auto mime = std::make_unique<QMimeData>();
        mime->setUrls({QUrl::fromLocalFile(path)});
        mime->setText(QUrl::fromLocalFile(path).toString());
        return mime;
    }
    static std::unique_ptr<QMimeData> textDrag(const QString& text) {
        auto mime = std::make_unique<QMimeData>();
        mime->setText(text);
        return mime;
    }
    // Delivers a drag's enter and drop to `target`; true when it was taken.
    static bool drop(QWidget* target, const QMimeData& mime) {
        // The two steps of a real drag: a refused enter ends it, and the result is then false with
        // no drop sent.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }
};

TEST_F(DropTest, AProjectDroppedOnAnEditOpensAndTypesNothing) {
    auto* ratio = find<QLineEdit>("EditRatioV_H");
    EXPECT_TRUE(drop(ratio, *fileDrag(example("demo.ini"))));
    // demo.ini has three products, while a new window starts with one, so the count tells whether
    // the project was opened.
    EXPECT_EQ(window->model().SpinEdit3(), 3);
    EXPECT_EQ(ratio->text(), QString::fromStdString(window->model().EditRatioV_H));
    EXPECT_FALSE(ratio->text().contains("file:"));
}

TEST_F(DropTest, AProjectDroppedOnTheWindowOpens) {
    EXPECT_TRUE(drop(window.get(), *fileDrag(example("demo.ini"))));
    EXPECT_EQ(window->model().SpinEdit3(), 3);
}

TEST_F(DropTest, TheReportPaneTakesNoDropAndTheWindowRefusesText) {
    EXPECT_FALSE(pane()->acceptDrops());
    EXPECT_FALSE(pane()->viewport()->acceptDrops());
    EXPECT_FALSE(drop(window.get(), *textDrag("#table#")));
    EXPECT_FALSE(drop(window.get(), *fileDrag(folder.path()))) << "a folder is no project";
    EXPECT_TRUE(pane()->toPlainText().isEmpty());
    // Still the count a new window starts with: none of the refused drops changed the project.
    EXPECT_EQ(window->model().SpinEdit3(), 1);
}

// ---- Every window size ----

// Inputs a user types into or clicks on.
std::vector<QWidget*> inputsOf(QWidget* page) {
    std::vector<QWidget*> inputs;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        // A spin box contains a line edit of its own; that one is skipped, as the spin box already
        // stands for it.
        const bool input =
            qobject_cast<StringGrid*>(widget) || qobject_cast<QSpinBox*>(widget) ||
            qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget) ||
            (qobject_cast<QLineEdit*>(widget) && !qobject_cast<QSpinBox*>(widget->parentWidget()));
        // isVisibleTo() asks whether the widget would show if the page did, so the answer does not
        // depend on the page being in front. Widgets placed directly on the page are left out.
        if (input && widget->isVisibleTo(page) && widget->parentWidget() != page) {
            inputs.push_back(widget);
        }
    }
    return inputs;
}

// Whether `widget` shows in the view of each scroll area around it: its top
// left corner, or its middle where it is wider or taller than the view.
bool cornerInView(QWidget* widget) {
    // Scroll areas can be nested, a box of rows within a scrolling page, so the walk goes up to
    // the window. One area that hides the widget is enough for false, even if an inner one shows
    // it.
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            const QRect view = area->viewport()->rect();
            const bool corner = view.contains(widget->mapTo(area->viewport(), QPoint(4, 4)));
            const bool middle =
                view.contains(widget->mapTo(area->viewport(), widget->rect().center()));
            if (!corner && !middle) {
                return false;
            }
        }
    }
    return true;
}

class SizeTest : public HabitsTest {
protected:
    void SetUp() override {
        HabitsTest::SetUp();
        // Rows on page 2 to reach as well.
        find<QSpinBox>("SpinEdit3")->setValue(12);
        // Less than the window allows, so it stops at its minimum size. The assertion below pins
        // the size of the pages there, on which the tests of this class rest.
        window->resize(300, 200);
        QCoreApplication::processEvents();
        ASSERT_EQ(pages()->size(), QSize(430, 420));
    }
};

TEST_F(SizeTest, AtTheMinimumSizeTabBringsEveryInputIntoView) {
    for (const char* name : {"TabSheet1", "TabSheet2", "TabSheet4"}) {
        showPage(name);
        for (QWidget* input : inputsOf(find<QWidget>(name))) {
            // A disabled input cannot take the focus, so Tab would pass it by.
            if (!input->isEnabled()) {
                continue;
            }
            // Gives each input the focus with the reason Tab would give. This checks that the view
            // follows the focus, not the order in which Tab visits the inputs.
            input->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            EXPECT_TRUE(cornerInView(input)) << name << " " << input->objectName().toStdString()
                                             << " " << input->accessibleName().toStdString();
        }
    }
}

TEST_F(SizeTest, AtTheMinimumSizeEveryInputScrollsIntoView) {
    for (const char* name : {"TabSheet1", "TabSheet2", "TabSheet4"}) {
        showPage(name);
        auto* page = find<QScrollArea>((std::string(name) + "Scroll").c_str());
        for (QWidget* input : inputsOf(find<QWidget>(name))) {
            // The inner boxes scroll first and the page last: scrolling a box moves the input
            // within the page, so the page needs its final position.
            for (QWidget* up = input->parentWidget(); up != nullptr; up = up->parentWidget()) {
                if (auto* box = qobject_cast<ScrollBox*>(up)) {
                    box->ensureWidgetVisible(input);
                }
            }
            page->ensureWidgetVisible(input);
            EXPECT_TRUE(cornerInView(input)) << name << " " << input->objectName().toStdString()
                                             << " " << input->accessibleName().toStdString();
        }
    }
}

TEST_F(HabitsTest, EnlargedShowsNoButtonWithoutACommand) {
    window->resize(1900, 1400);
    QCoreApplication::processEvents();
    const std::set<QString> commands = {"Button1", "Button2", "Button6", "Button7", "Расчитать"};
    // A button on a page that is not in front counts as invisible, so each page is shown before
    // its buttons are checked.
    for (const char* name : {"TabSheet1", "TabSheet2", "TabSheet4", "TabSheet3"}) {
        showPage(name);
        for (QPushButton* button : find<QWidget>(name)->findChildren<QPushButton*>()) {
            if (button->isVisible()) {
                EXPECT_TRUE(commands.count(button->objectName()))
                    << button->objectName().toStdString();
            }
        }
    }
    EXPECT_FALSE(find<QWidget>("Button4")->isVisible());
    EXPECT_FALSE(find<QWidget>("Button5")->isVisible());
}

TEST_F(HabitsTest, RowTitlesStayInViewWhileTheRowsScroll) {
    find<QSpinBox>("SpinEdit3")->setValue(50);
    showPage("TabSheet2");
    for (const char* boxName : {"ScrollBox1", "ScrollBox2"}) {
        auto* box = find<ScrollBox>(boxName);
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
        // Without a real scroll distance the titles would stay in place by themselves and the test
        // would prove nothing.
        ASSERT_GT(box->verticalScrollBar()->value(), 0);
        for (const char* label : {"Label2", "Label5"}) {
            auto* title = find<QWidget>(label);
            // Each title belongs to one of the boxes. The other is skipped, as mapTo() needs the
            // box to be an ancestor.
            if (box->isAncestorOf(title)) {
                EXPECT_TRUE(title->isVisible());
                // Measured in the box and not in its scrolled content, so the height stays 24
                // however far the rows have moved.
                EXPECT_EQ(title->mapTo(box, QPoint(0, 0)).y(), 24);
            }
        }
    }
}

TEST_F(HabitsTest, LoweringTheCountLeavesRowsInViewAndAMatchingRange) {
    find<QSpinBox>("SpinEdit3")->setValue(50);
    showPage("TabSheet2");
    auto* box = find<ScrollBox>("ScrollBox1");
    // Scrolled to the end of fifty rows, a position far below the three that remain. A range that
    // did not shrink would leave the view on empty space.
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    find<QSpinBox>("SpinEdit3")->setValue(3);
    QCoreApplication::processEvents();
    const std::vector<QCheckBox*> checks = rowChecks("ScrollBox1");
    ASSERT_EQ(checks.size(), 3u);
    // QRect::bottom() is the last row of pixels inside the rectangle, so one is added to get the
    // height needed: a box at y = 50 that is 17 high has bottom() 66 and needs 67.
    const int bottom = checks.back()->geometry().bottom() + 1;
    // The content is never lower than the view. If the rows end at 90 in a view of 200, the
    // content is 200 high and the scroll range is 0.
    EXPECT_EQ(box->widget()->height(), std::max(bottom, box->viewport()->height()));
    EXPECT_EQ(box->verticalScrollBar()->maximum(), std::max(0, bottom - box->viewport()->height()));
    for (QCheckBox* check : checks) {
        EXPECT_TRUE(box->viewport()->rect().contains(check->mapTo(box->viewport(), QPoint(4, 4))));
    }
}

// ---- Visible focus ----

TEST_F(HabitsTest, OnlyTheGridWithTheFocusShowsItsCurrentCellInFull) {
    StringGrid* batch = grid("StringGrid1");
    StringGrid* density = grid("StringGrid2");
    density->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(GridFocus::looksFocused(density));
    EXPECT_FALSE(GridFocus::looksFocused(batch));
    const QColor accent = window->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(density->palette().color(QPalette::Active, QPalette::Highlight), accent);
    // Asked for the active colour group as well: both grids are in the same window, so the group
    // alone would not tell the focused one from the other.
    EXPECT_NE(batch->palette().color(QPalette::Active, QPalette::Highlight), accent);
    batch->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(GridFocus::looksFocused(batch));
    EXPECT_FALSE(GridFocus::looksFocused(density));
}

TEST_F(HabitsTest, TheGridKeepsItsFullLookWhileItsCellIsEdited) {
    StringGrid* batch = grid("StringGrid1");
    typeIntoCell(batch, 1, 1, "15");
    batch->setFocus();
    batch->setCurrentIndex(batch->model()->index(1, 1));
    batch->edit(batch->currentIndex());
    QCoreApplication::processEvents();
    // While a cell is edited the focus is on the editor inside the grid, not on the grid; this
    // makes sure the test is in that state before it checks the look.
    ASSERT_NE(QApplication::focusWidget(), batch);
    EXPECT_TRUE(GridFocus::looksFocused(batch));
}

// ---- The decimal separator ----

// The box offers to switch (declined here: the fake box only shows it).
TEST(SeparatorHintWindow, PointLocaleBoxAddsTheHintAndKeepsTheFaultyCell) {
    // Declared before the window, which is given a pointer to it, so that it is destroyed after
    // the window.
    FakeDialogs dialogs;
    // A window that expects a point, while demo.ini writes commas: the first number it cannot read
    // is '0,62'.
    TForm1 window(&dialogs, '.');
    window.openProject(example("demo.ini"));
    window.РасчитатьClick();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    // The box joins the error and the hint with one line break, so exactly two lines are expected.
    const QStringList lines = dialogs.errors[0].split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "'0,62' is not a valid floating point value");
    EXPECT_EQ(lines[1], "Число записано с разделителем «,», а выбран разделитель «.».");
    auto* flow = window.findChild<StringGrid*>("StringGrid4");
    // The current cell has to be the one that holds '0,62', so that the user is led to the fault;
    // row and column 0 are not it.
    EXPECT_EQ(flow->currentIndex().column(), 1);
    EXPECT_EQ(flow->currentIndex().row(), 1);
}

TEST(SeparatorHintCommandLine, PrintsTheHintAfterTheError) {
    QProcess calc;
    // The counterpart of the window test: the same project with the same wrong separator, given as
    // an option.
    calc.start(KALMENO_CALC_BINARY, {example("demo.ini"), "--decimal-separator", "."});
    ASSERT_TRUE(calc.waitForFinished(60000));
    EXPECT_EQ(calc.exitCode(), 1);
    EXPECT_TRUE(
        calc.readAllStandardOutput().contains("Error: '0,62' is not a valid floating point value"));
    // Compared in full, unlike standard output: the error comes first with the program's name,
    // then the hint with the option that reads the project.
    EXPECT_EQ(QString::fromUtf8(calc.readAllStandardError()),
              "kalmeno-calc: '0,62' is not a valid floating point value\n"
              "Десятичный разделитель этой системы — точка, а проект записан с запятой. Такой "
              "проект читает kalmeno-calc --decimal-separator ,\n");
}

}  // namespace

#include "desktophabits_test.moc"

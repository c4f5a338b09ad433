// The main window's commands on the project: Calculate, the cycle chart, the
// plan dialog and the design study.
#include "app/unit1.h"

#include <QAction>
#include <QElapsedTimer>
#include <QStatusBar>

#include "app/cyclechartwindow.h"
#include "app/dialogs.h"
#include "app/inputhistory.h"
#include "app/plandialog.h"
#include "app/richedit.h"
#include "app/stringgrid.h"
#include "app/studywindow.h"
#include "app/tableediting.h"
#include "app/windowfit.h"
#include "results/summarytext.h"

// Calculate: lines written before an error stay; the report is never
// cleared here.
void TForm1::РасчитатьClick() {
    QElapsedTimer timer;
    timer.start();
    calculatedForm_.reset();
    const results::Calculation done =
        results::calculateCommand(model_, state_, *RichEdit1, decimalSeparator_);
    lastRun_ = done.run;
    if (!done.endedEarly()) {
        calculatedForm_ = model_;
    }
    showEnding(done);
    RichEdit1->showLatestReport();
    keepChartCurrent();
    showCalculationStatus(done.run, timer.elapsed());
}

// Also a message or an error ends with a run, whose ending names it.
void TForm1::showCalculationStatus(const results::VariantRun& run, qint64 milliseconds) {
    statusBar()->showMessage(QStringLiteral("Расчет: решение ") +
                             QString::fromStdString(results::endingText(run)) +
                             QStringLiteral(" (%1 мс)").arg(milliseconds));
}

// The box of a message or an error that ended Calculate, and the input it
// refused.
void TForm1::showEnding(const results::Calculation& done) {
    if (done.run.ending == results::VariantRun::Ending::Message) {
        dialogs_->message(this, QString::fromStdString(done.run.text));
    } else if (done.run.ending == results::VariantRun::Ending::Error) {
        reportUnreadable(done.run.text.c_str());
    }
    if (const auto planInput = done.faultyPlanInput()) {
        editPlan(planInput->product, planInput->field);
    }
    showFaultyCell(done.faultyCell, false);
}

QString TForm1::cycleChartUnavailable() const {
    if (!lastRun_) {
        return QStringLiteral("Диаграмма появится после расчета, нашедшего решение");
    }
    return QString::fromStdString(results::noResultsReason(*lastRun_));
}

void TForm1::openCycleChart() {
    if (chartWindow_ == nullptr) {
        chartWindow_ = new CycleChartWindow(dialogs_, decimalSeparator_, this);
        chartWindow_->setWindowFlag(Qt::Window);
        windowfit::keepPlace(chartWindow_, QString::fromLatin1(kChartPlaceKey));
    }
    keepChartCurrent();
    chartWindow_->show();
    windowfit::moveOnScreen(chartWindow_);
    chartWindow_->raise();
    chartWindow_->activateWindow();
}

// Another project in the window: the report and the chart of the one before
// would read as this one's, so both are cleared until the next Calculate.
void TForm1::forgetResults() {
    calculatedForm_.reset();
    lastRun_.reset();
    RichEdit1->clear();
    keepChartCurrent();
}

void TForm1::keepChartCurrent() {
    if (chartWindow_ == nullptr) {
        return;
    }
    if (lastRun_ && !lastRun_->endedEarly() && calculatedForm_) {
        chartWindow_->showCalculation(*calculatedForm_, *lastRun_);
    } else {
        chartWindow_->showNoResults(cycleChartUnavailable());
    }
}

// The dialog's edits go into the model as they are made, each a step of
// the history that Ctrl+Z in the dialog takes back; Cancel restores the
// plan as it was when the dialog opened.
void TForm1::editPlan(int current, form::PlanField field) {
    delete planDialog_;
    planDialog_ = new PlanDialog(model_.plan, model_.SpinEdit3(), this);
    PlanDialog* dialog = planDialog_;
    const auto toModel = [this, dialog] { model_.plan = dialog->plan(); };
    tableEditing_->attach(dialog->outputTable(), toModel);
    connect(dialog, &PlanDialog::edited, this, [this, toModel] {
        toModel();
        planEdited();
    });
    connect(dialog, &QDialog::accepted, this, [this, toModel] {
        toModel();
        planEdited();
    });
    connect(dialog, &QDialog::rejected, this, [this, before = model_.plan] {
        model_.plan = before;
        planEdited();
    });
    windowfit::fitSize(dialog);
    addHistoryAction(dialog, "planUndoAction", {QKeySequence(Qt::CTRL | Qt::Key_Z)}, true);
    addHistoryAction(
        dialog, "planRedoAction",
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        false);
    dialog->open();
    windowfit::moveOnScreen(dialog);
    dialog->makeCurrent(current, field);
}

// Undo and redo of the one history from within the plan dialog, which
// shows the plan they bring back.
void TForm1::addHistoryAction(PlanDialog* dialog, const char* name, const QList<QKeySequence>& keys,
                              bool back) {
    auto* action = new QAction(dialog);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, dialog, back] {
        dialog->outputTable()->finishEditing();
        back ? history_->undo() : history_->redo();
        dialog->showPlan(model_.plan);
    });
    dialog->addAction(action);
}

// The plan is saved with the project: its edits are steps of the history.
void TForm1::planEdited() {
    history_->record(QStringLiteral("план производства"));
}

// Every change of the project reaches an open study window: a step of the
// history (an edit, the plan dialog, undo, redo), an open, a new project.
void TForm1::keepStudyCurrent() {
    if (studyWindow_ != nullptr && studyWindow_->isVisible()) {
        studyWindow_->setProject(model_, projectName());
    }
}

void TForm1::openDesignStudy() {
    finishEditing();
    if (studyWindow_ == nullptr) {
        studyWindow_ = new StudyWindow(decimalSeparator_, dialogs_, this);
        studyWindow_->setWindowFlag(Qt::Window);
        windowfit::keepPlace(studyWindow_, QString::fromLatin1(kStudyPlaceKey));
        connect(studyWindow_, &StudyWindow::settingsChanged, this,
                [this](const form::StudyInputs& texts) {
                    model_.study = texts;
                    history_->record(QStringLiteral("Подбор аппарата"));
                });
        connect(studyWindow_, &StudyWindow::openAsProject, this, &TForm1::openCandidate);
    }
    studyWindow_->setProject(model_, projectName());
    studyWindow_->show();
    windowfit::moveOnScreen(studyWindow_);
    studyWindow_->raise();
    studyWindow_->activateWindow();
}

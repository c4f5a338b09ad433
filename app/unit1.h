#pragma once

#include <QKeySequence>
#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/heatrowwidgets.h"
#include "app/projectdocument.h"
#include "app/settings.h"
#include "calc/records.h"
#include "form/faultycell.h"
#include "form/form.h"
#include "results/calculation.h"
#include "results/variantrun.h"

class CycleChartWindow;
class PlanDialog;
class StudyWindow;
class Dialogs;
class InputHistory;
class TableEditing;
class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class ReportFind;
class RichEdit;
class ScrollBox;
class StringGrid;

// The main window: four pages that lead through the inputs, the report pane
// and the menu. The widgets show the form model and write every edit into
// it at once; the handlers keep their classic names and stay thin.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Null `dialogs` means the real, modal ones. The decimal separator is the
    // one numbers are typed and reported with.
    explicit TForm1(Dialogs* dialogs = nullptr, char decimalSeparator = systemDecimalSeparator(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    // The decimal separator of the user's locale; the comma where no locale is
    // configured.
    static char systemDecimalSeparator();

    form::Form& model() { return model_; }
    ProjectDocument& document() { return document_; }
    calc::CalcState& calcState() { return state_; }
    // Opens a project file as "Открыть" does after its dialog, asking first
    // when edits not saved would be lost.
    void openProject(const QString& fileName);
    // A project file dropped on the window: refused at once when it is no
    // project, else opened as openProject() does.
    void openDroppedProject(const QString& fileName);
    // The project file opened or saved last; empty for a new project.
    const QString& projectFile() const { return document_.file(); }
    InputHistory& history() { return *history_; }

    // "Создать": the start state of a new window with a new history, asking
    // first when edits not saved would be lost.
    void newProject();
    // "Сохранить как…": always through the dialog.
    void saveAs();
    // The decimal separator numbers are read and shown with, as chosen in
    // the edit menu; `keep` stores the choice for later sessions.
    void chooseDecimalSeparator(settings::SeparatorChoice choice, bool keep);
    settings::SeparatorChoice separatorChoice() const { return separatorChoice_; }
    char decimalSeparator() const { return decimalSeparator_; }
    // Size, position and maximised state of the last session, kept within
    // the screens there are now.
    void restoreWindowPlace();

    void FormResize();
    void Button2Click();
    void Button6Click();
    void Button7Click();
    void SpinEdit1Change();
    void SpinEdit2Change();
    void SpinEdit3Change();
    void CheckBoxClickHeat(QCheckBox* sender);
    void CheckBoxClickCool(QCheckBox* sender);
    void RadioGroup1Click(int index);
    void Button1Click();
    void РасчитатьClick();
    void N2Click();
    void N3Click();
    void N4Click();
    void N6Click();
    // "Диаграмма цикла…" of the report pane's menu: opens (or raises) the
    // chart window on the last calculation.
    void openCycleChart();
    // Why there is no chart to show; empty when the last calculation found a
    // solution.
    QString cycleChartUnavailable() const;
    CycleChartWindow* cycleChartWindow() const { return chartWindow_; }
    // "План производства…": opens the plan dialog (not blocking) with the
    // fund (-1) or a product's output (from 0) current.
    void editPlan(int current = -1, form::PlanField field = form::PlanField::Output);
    PlanDialog* planDialog() const { return planDialog_; }
    // The plan dialog accepted its changes into the model.
    void planEdited();
    // The keys are the main window's: Ctrl+Z; Ctrl+Shift+Z and Ctrl+Y.
    void addHistoryAction(PlanDialog* dialog, const char* name, const QList<QKeySequence>& keys,
                          bool back);
    // "Подбор аппарата…": opens (or raises) the study window on the project.
    void openDesignStudy();
    StudyWindow* studyWindow() const { return studyWindow_; }
    // A candidate of the study as a new project, not saved, after the
    // question about unsaved edits; `name` says which candidate it was.
    void openCandidate(const form::Form& candidate, const QString& name = QString());
    // The project's name as the study window's title shows it: its file's
    // name, the candidate it was opened from, or "новый проект".
    QString projectName() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void buildMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildDesktopItems();
    void buildPage1();
    void buildPage2();
    void buildPage3();
    void buildPage4();
    void scrollSmallPages();
    StringGrid* addGrid(form::Grid& grid, QWidget* parent, const char* name, QRect geometry,
                        int colWidth, const QString& accessibleName);
    ScrollBox* buildHeatBox(QGroupBox* group, bool heating);
    void connectCounts();
    // Moves the buttons and sizes the report pane for a client area.
    void placeForClientSize(int width, int height);
    void fixPage2TabOrder();

    // Brings widgets in line with the model after it changed as a whole.
    void refreshAll();
    void refreshGrids();
    void refreshRows();
    void syncRows(std::vector<HeatRowWidgets>& widgets, std::vector<form::HeatRow>& rows,
                  ScrollBox* box, bool heating);
    void connectRow(const HeatRowWidgets& widgets, std::vector<form::HeatRow>& rows, int index,
                    bool heating);

    // Checks a page; on success shows the page after `page`.
    void nextPageIfValid(const std::optional<std::string>& fault, QWidget* page);
    // Runs an open or a save; its error ends it in the error box, and then it
    // returns false.
    bool runCommand(const std::function<void()>& command);
    void showEnding(const results::Calculation& done);

    // ---- The project as a document ----
    // Commits what an open cell editor holds, so that it lands in this
    // project and in the history.
    void finishEditing();
    // True when going on may throw the edits away: there are none, or the
    // user saved them or chose to discard them.
    bool mayDiscardEdits();
    // "Сохранить": in place once the project has a file; false when
    // cancelled or refused.
    bool saveProject();
    // "Сохранить" with its dialog; false when cancelled or refused.
    bool saveWithDialog();
    bool saveTo(const QString& file);
    void buildFileItems();
    void buildSeparatorMenu();
    void updateSeparatorStatus();
    void showCalculationStatus(const results::VariantRun& run, qint64 milliseconds);
    // An input that reads with the other separator: the error box offers to
    // switch to it and calculate again.
    void reportUnreadable(const char* error);
    void keepWindowPlace();
    void loadProjectFile(const QString& fileName);
    QString copyToOpenInstead(const QString& fileName);
    void updateTitle();
    // The open study window studies the project as it is now.
    void keepStudyCurrent();
    void escapePressed();
    // Shows the last calculation in the chart window, if that is open.
    void keepChartCurrent();
    // Clears the report and the chart: they belonged to another project.
    void forgetResults();
    void keepFocusVisible(QWidget* focused);
    // Makes the first input behind a rejection message the current cell of
    // its table and scrolls it into view; `focus` also moves the focus there.
    void showFaultyCell(const std::optional<form::FaultyCell>& fault, bool focus);

    // Where the chart and the study windows keep their places.
    static constexpr const char* kChartPlaceKey = "chartWindow";
    static constexpr const char* kStudyPlaceKey = "studyWindow";

    // A client size below the minimum that the window already tried to leave;
    // a window manager that insists on it is not asked again and again.
    QSize refusedClient_;
    std::unique_ptr<Dialogs> ownDialogs_;
    Dialogs* dialogs_;
    char decimalSeparator_;
    settings::SeparatorChoice separatorChoice_;
    ProjectDocument document_;
    // The document's inputs, which the widgets show and edit.
    form::Form& model_ = document_.form();
    calc::CalcState state_;
    // The inputs of the last Calculate (nothing when a message or an error
    // ended it) and how it ended; nothing before the first.
    std::optional<form::Form> calculatedForm_;
    std::optional<results::VariantRun> lastRun_;
    CycleChartWindow* chartWindow_ = nullptr;
    StudyWindow* studyWindow_ = nullptr;
    QString candidateName_;  // of a candidate opened as a project, until it is saved
    InputHistory* history_ = nullptr;
    TableEditing* tableEditing_ = nullptr;
    PlanDialog* planDialog_ = nullptr;
    QAction* planAction_ = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* N1 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QAction* N4 = nullptr;
    QAction* N5 = nullptr;
    QAction* N6 = nullptr;
    QMenu* editMenu_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* newItem_ = nullptr;
    QAction* saveAsItem_ = nullptr;
    QAction* separatorItems_[3] = {};
    QLabel* separatorStatus_ = nullptr;
    QAction* cycleChartItem_ = nullptr;
    QAction* guideItem_ = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* SpinEdit2 = nullptr;
    QSpinBox* SpinEdit3 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* radioItems_ = nullptr;
    std::vector<StringGrid*> grids_;
    StringGrid* StringGrid11 = nullptr;
    StringGrid* StringGrid12 = nullptr;
    StringGrid* StringGrid13 = nullptr;
    ScrollBox* ScrollBox1 = nullptr;
    ScrollBox* ScrollBox2 = nullptr;
    std::vector<HeatRowWidgets> rowListHeat_;
    std::vector<HeatRowWidgets> rowListCool_;
    QLineEdit* EditRatioV_H = nullptr;
    RichEdit* RichEdit1 = nullptr;
    ReportFind* reportFind_ = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Расчитать = nullptr;
};

// The index of the row of `rows` whose check box is `sender`, or -1.
int getCheckBoxNumber(const QCheckBox* sender, const std::vector<HeatRowWidgets>& rows);

#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <optional>

#include "form/form.h"
#include "results/designstudy.h"
#include "results/summarytext.h"

class Dialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QThread;
class StudyChart;

// "Подбор аппарата…": every apparatus of the series as a candidate design of
// the project, in a table and a chart, with the recommended one marked. The
// study runs off the window thread and runs again when its settings or the
// project change.
class StudyWindow : public QWidget {
    Q_OBJECT
public:
    // `dialogs` serve "Сохранить таблицу…"; without them it saves nothing.
    explicit StudyWindow(char decimalSeparator, Dialogs* dialogs = nullptr,
                         QWidget* parent = nullptr);
    ~StudyWindow() override;

    // Studies `project`, named `name` in the title, with the settings it
    // keeps, its texts shown as typed; the same project again changes nothing
    // but the name.
    void setProject(const form::Form& project, const QString& name);
    // The name of the project studied.
    const QString& projectName() const { return name_; }
    // The settings as the controls hold them.
    results::StudySettings settings() const;
    // The settings' texts as the project keeps them.
    const form::StudyInputs& texts() const { return project_.study; }
    // The last study shown; nothing while the first one runs.
    const std::optional<results::DesignStudy>& study() const { return study_; }
    // True while a study runs.
    bool busy() const { return worker_ != nullptr; }
    // The table as shown (its columns and rows in their order) as
    // tab-separated text, header first.
    QString tableText() const;
    // The same table as CSV.
    QByteArray tableCsv() const;

    QTableWidget* table() const { return table_; }
    StudyChart* chart() const { return chart_; }

signals:
    // The user changed a setting: the project keeps the texts, the others
    // as they were typed.
    void settingsChanged(const form::StudyInputs& texts);
    // "Открыть как проект" on a row; `name` says which candidate it is.
    void openAsProject(const form::Form& candidate, const QString& name);
    // A study has been shown.
    void studyShown();

private:
    void buildControls();
    // The control that edits `setting`.
    QWidget* controlOf(const form::StudySetting& setting) const;
    // The texts as typed; a rule that is none shows no item.
    void showTexts(const form::StudyInputs& texts);
    // The control of `setting` changed: its text replaces the project's.
    void settingEdited(const form::StudySetting& setting);
    // The text the control of `setting` holds now.
    std::string textOf(const form::StudySetting& setting) const;
    // Settings that do not read stop the study, with their messages.
    bool showFaults();
    // No study, only `text` saying why.
    void showRefusal(const std::string& text);
    void start();
    void finished(const results::DesignStudy& study);
    void showStudy();
    void fillChart();
    void openSelected();
    void saveTable();
    void fitColumns();
    // The table as shown, cell texts in their places.
    results::TextTable shownTable() const;
    // Why the chart has no points.
    QString emptyChartReason() const;

    char decimalSeparator_;
    Dialogs* dialogs_;
    form::Form project_;
    QString name_;
    QComboBox* rule_ = nullptr;
    QLineEdit* costA_ = nullptr;
    QLineEdit* costB_ = nullptr;
    QLineEdit* maxParallel_ = nullptr;
    QLabel* state_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* verdict_ = nullptr;
    StudyChart* chart_ = nullptr;
    QPushButton* open_ = nullptr;
    QThread* worker_ = nullptr;
    bool again_ = false;  // the inputs changed while a study ran
    std::optional<results::DesignStudy> study_;
    bool showingSettings_ = false;
};

#pragma once

#include <QWidget>
#include <optional>

#include "form/form.h"
#include "results/designstudy.h"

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
    StudyWindow(char decimalSeparator, QWidget* parent = nullptr);
    ~StudyWindow() override;

    // Studies `project` with the settings it keeps; its texts show as typed.
    void setProject(const form::Form& project);
    // The settings as the controls hold them.
    results::StudySettings settings() const;
    // The settings' texts as the project keeps them.
    const form::StudyInputs& texts() const { return project_.study; }
    // The last study shown; nothing while the first one runs.
    const std::optional<results::DesignStudy>& study() const { return study_; }
    // True while a study runs.
    bool busy() const { return worker_ != nullptr; }
    // The table as tab-separated text, header first.
    QString tableText() const;

    QTableWidget* table() const { return table_; }
    StudyChart* chart() const { return chart_; }

signals:
    // The user changed a setting: the project keeps the texts, the others
    // as they were typed.
    void settingsChanged(const form::StudyInputs& texts);
    // "Открыть как проект" on a row.
    void openAsProject(const form::Form& candidate);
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

    char decimalSeparator_;
    form::Form project_;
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

#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <optional>

#include "form/form.h"
#include "results/chartformats.h"
#include "results/variantrun.h"

class Dialogs;
class PlanTab;
class QLabel;
class QPushButton;
class QStatusBar;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

// "Диаграмма цикла…": the batch-cycle chart, the summary table and the two
// variants side by side for the last calculation that found a solution, and
// "Сохранить…" for the chart (PNG, SVG) and the table (CSV). Without such a
// calculation it says why in place of the results.
class CycleChartWindow : public QDialog {
    Q_OBJECT
public:
    CycleChartWindow(Dialogs* dialogs, char decimalSeparator, QWidget* parent = nullptr);

    // The calculation to show: the inputs it ran on and how it ended. The
    // comparison of the variants is computed on demand from these inputs.
    void showCalculation(const form::Form& form, const results::VariantRun& run);
    // No results: `why` takes their place.
    void showNoResults(const QString& why);

    bool hasResults() const { return run_.has_value() && run_->results.has_value(); }
    // The two variants, computed once per calculation when first asked for.
    const std::array<results::VariantRun, 2>& variants();

    // Asks for a file and writes the chart (PNG or SVG) or the table (CSV),
    // as its suffix or the chosen filter says.
    void save();
    // What the window's status line says now, as after a save.
    QString statusMessage() const;

    // The export texts: what a file of that kind would hold.
    QByteArray chartSvg() const;
    QByteArray summaryCsv() const;
    QImage chartImage() const;
    PlanTab* planTab() const { return planTab_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildChartPage();
    void buildSummaryPage();
    void buildVariantsPage();
    void fillChart();
    void fillSummary();
    void fillVariants();
    void fillPlan();
    void onTabChanged(int index);
    QString writeFile(const QString& path, const results::ChartFormat& format) const;
    // The plan of the run shown; nullptr without one.
    const results::PlanResults* plan() const;

    Dialogs* dialogs_;
    char decimalSeparator_;
    std::optional<form::Form> form_;
    std::optional<results::VariantRun> run_;
    std::optional<std::array<results::VariantRun, 2>> variants_;

    QStackedWidget* stack_ = nullptr;
    QLabel* noResults_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLabel* chart_ = nullptr;
    QLabel* equipment_ = nullptr;
    QTableWidget* summary_ = nullptr;
    QTableWidget* comparison_ = nullptr;
    QPushButton* save_ = nullptr;
    QStatusBar* status_ = nullptr;
    PlanTab* planTab_ = nullptr;
};

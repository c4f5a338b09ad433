#pragma once

#include <QWidget>
#include <optional>

#include "results/plan.h"
#include "results/summarytext.h"

class QLabel;
class QTableWidget;

// "План на год" of the results window: the plan's table, the verdict (red
// when the plan does not fit) and the year bar. Without a plan it says why.
class PlanTab : public QWidget {
    Q_OBJECT
public:
    PlanTab(char decimalSeparator, QWidget* parent = nullptr);

    void showPlan(const results::PlanResults& plan);
    void showNoPlan(const QString& why);

    QTableWidget* table() const { return table_; }
    QLabel* verdict() const { return verdict_; }

private:
    char decimalSeparator_;
    QLabel* fund_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* picture_ = nullptr;
};

// Fills `widget`, already sized to the table, with its header and cells;
// numbers (every column but the first) right-aligned. The summary and the
// plan show their tables alike.
void fillTextTable(QTableWidget* widget, const results::TextTable& table);

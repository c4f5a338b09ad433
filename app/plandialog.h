#pragma once

#include <QDialog>

#include "form/plan.h"

class QLineEdit;
class QTableWidget;

// "План производства…": the effective working-time fund and one row per
// product with its annual output. It edits a copy of the plan; outputs of
// products beyond the count are kept as they were, so that they come back
// when the count grows again.
class PlanDialog : public QDialog {
    Q_OBJECT
public:
    PlanDialog(const form::Plan& plan, int productCount, QWidget* parent = nullptr);

    // The plan with the dialog's texts.
    form::Plan plan() const;
    // Makes the fund (-1) or a product's output (from 0) the current input.
    void makeCurrent(int product);

    QLineEdit* fundEdit() const { return fund_; }
    QTableWidget* outputTable() const { return table_; }

private:
    form::Plan original_;
    QLineEdit* fund_ = nullptr;
    QTableWidget* table_ = nullptr;
};

#pragma once

#include <QDialog>

#include "form/grid.h"
#include "form/plan.h"

class QLineEdit;
class StringGrid;

// "План производства…": the effective working-time fund, the steam and
// cooling-water figures, and one row per product with its annual output,
// auxiliary time per batch, changeover before a campaign and campaigns per
// year. The table edits as the window's tables do (typing, Enter, Delete,
// block copy and paste); the window records its edits in the project's
// edit history. Texts of products beyond the count are kept as they were,
// so that they come back when the count grows again.
class PlanDialog : public QDialog {
    Q_OBJECT
public:
    PlanDialog(const form::Plan& plan, int productCount, QWidget* parent = nullptr);

    // The plan with the dialog's texts.
    form::Plan plan() const;
    // Shows `plan` again, after undo or redo changed it behind the dialog.
    void showPlan(const form::Plan& plan);
    // Makes the input current: a product's (from 0) in `field`'s column,
    // or an input of the whole plan.
    void makeCurrent(int product, form::PlanField field = form::PlanField::Output);

    QLineEdit* fundEdit() const { return fund_; }
    QLineEdit* steamHeatEdit() const { return steamHeat_; }
    QLineEdit* waterRiseEdit() const { return waterRise_; }
    StringGrid* outputTable() const { return table_; }
    // The table's texts: row 0 the titles, column 0 the products; column 1
    // the outputs, then auxiliary time, changeover and campaigns.
    form::Grid& grid() { return grid_; }

signals:
    // An edit of one of the single inputs has ended.
    void edited();

private:
    QLineEdit* lineEdit(const char* name, const char* title);

    form::Plan original_;
    form::Grid grid_;
    QLineEdit* fund_ = nullptr;
    QLineEdit* steamHeat_ = nullptr;
    QLineEdit* waterRise_ = nullptr;
    StringGrid* table_ = nullptr;
};

#pragma once

#include <QDialog>
#include <vector>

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
    ~PlanDialog() override;

    // The plan with the dialog's texts.
    form::Plan plan() const;
    // Shows `plan` again, after undo or redo changed it behind the dialog.
    void showPlan(const form::Plan& plan);
    // Makes the input current: a product's (from 0) in `field`'s column,
    // or an input of the whole plan.
    void makeCurrent(int product, form::PlanField field = form::PlanField::Output);

    // The edit of an input of the whole plan; the fund's for a per-product one.
    QLineEdit* editOf(form::PlanField field) const;
    QLineEdit* fundEdit() const { return editOf(form::PlanField::Fund); }
    QLineEdit* steamHeatEdit() const { return editOf(form::PlanField::SteamHeat); }
    QLineEdit* waterRiseEdit() const { return editOf(form::PlanField::WaterRise); }
    StringGrid* outputTable() const { return table_; }
    // The table's texts: row 0 the titles, column 0 the products; then the
    // per-product inputs in the order of form::kPlanInputs: the outputs,
    // auxiliary time, changeover and campaigns.
    form::Grid& grid() { return grid_; }

signals:
    // An edit of one of the single inputs has ended.
    void edited();

private:
    // One edit for an input of the whole plan, one column for a per-product one.
    struct Single {
        const form::PlanInput* input;
        QLineEdit* edit;
    };
    QLineEdit* lineEdit(const form::PlanInput& input);
    // The table's column of `field`; the outputs' for an input of the whole plan.
    int columnOf(form::PlanField field) const;

    form::Plan original_;
    std::vector<Single> singles_;
    std::vector<const form::PlanInput*> columns_;
    form::Grid grid_;
    StringGrid* table_ = nullptr;
};

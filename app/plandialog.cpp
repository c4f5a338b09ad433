/*
 * Builds an editing form for a production plan from the table form::kPlanInputs. An input of the
 * whole plan becomes a line edit in singles_, and a per-product input becomes a column of grid_,
 * which table_ shows. Pointers to members in the input descriptions connect both kinds to the
 * plan: showPlan() copies texts from a plan into the widgets and the grid, and plan() copies them
 * back over the plan given at construction. Row 0 and column 0 of the grid hold captions, so
 * product and input indexes are shifted by one throughout.
 */
#include "app/plandialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "app/gridmodel.h"
#include "app/stringgrid.h"

namespace {

// The result points into form::kPlanInputs and keeps its order; an input's index here plus one is
// its grid column.
std::vector<const form::PlanInput*> perProductInputs() {
    std::vector<const form::PlanInput*> inputs;
    for (const form::PlanInput& input : form::kPlanInputs) {
        if (input.perProduct()) {
            inputs.push_back(&input);
        }
    }
    return inputs;
}

std::string trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

QString noteText() {
    return QStringLiteral(
               "Без фонда плана нет. Продукт без годового выпуска в план не входит. "
               "Для непрерывной работы фонд обычно около 7920 ч/год. ") +
           QString::fromStdString(form::planEmptyValuesNote());
}

}  // namespace

// columns_ is declared before grid_ and so is filled when grid_ takes its size from it. The count
// is clamped to what a plan can hold, which keeps the product index r - 1 below kProducts; three
// products give four rows, the first for the titles.
PlanDialog::PlanDialog(const form::Plan& plan, int productCount, QWidget* parent)
    : QDialog(parent),
      original_(plan),
      columns_(perProductInputs()),
      grid_(static_cast<int>(columns_.size()) + 1,
            std::clamp(productCount, 0, form::Plan::kProducts) + 1, 1, 1) {
    setObjectName(QStringLiteral("planDialog"));
    setWindowTitle(QStringLiteral("План производства"));
    auto* note = new QLabel(noteText(), this);
    note->setWordWrap(true);
    auto* fields = new QFormLayout;
    for (const form::PlanInput& input : form::kPlanInputs) {
        if (!input.perProduct()) {
            singles_.push_back({&input, lineEdit(input)});
            fields->addRow(QString::fromStdString(input.title()), singles_.back().edit);
        }
    }

    grid_.setCell(0, 0, "Продукт");
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        grid_.setCell(static_cast<int>(c) + 1, 0, columns_[c]->title());
    }
    for (int r = 1; r < grid_.RowCount(); ++r) {
        grid_.setCell(0, r, "Продукт " + std::to_string(r));
    }
    table_ = new StringGrid(grid_, this);
    table_->setObjectName(QStringLiteral("planOutputs"));
    table_->setAccessibleName(QStringLiteral("План производства по продуктам"));
    // Wide enough for the longest title, "Вспомогательное время на партию, ч".
    table_->setDefaultColWidth(245);
    table_->setLightFixedCells(true);
    // Needs the edits, the grid and table_ to exist, since it writes to all of them and ends with
    // a reload of the table.
    showPlan(plan);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(fields);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(1290, 480);
}

// An edit that holds the focus ends its editing while the children are
// deleted, when the texts that edited() stands for are already gone.
PlanDialog::~PlanDialog() {
    for (const Single& single : singles_) {
        disconnect(single.edit, nullptr, this, nullptr);
    }
}

// Named "planFund", "planSteamHeat" and so on after the input's key.
QLineEdit* PlanDialog::lineEdit(const form::PlanInput& input) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(
        QStringLiteral("plan") +
        QString::fromUtf8(input.key.data(), static_cast<qsizetype>(input.key.size())));
    // The form's row label is a separate widget, so the edit carries the title itself for screen
    // readers.
    edit->setAccessibleName(QString::fromStdString(input.title()));
    connect(edit, &QLineEdit::editingFinished, this, &PlanDialog::edited);
    return edit;
}

QLineEdit* PlanDialog::editOf(form::PlanField field) const {
    const auto single = std::find_if(singles_.begin(), singles_.end(),
                                     [field](const Single& s) { return s.input->field == field; });
    // A per-product field has no edit and gets the first one, so the input table must hold at
    // least one input of the whole plan.
    return single != singles_.end() ? single->edit : singles_.front().edit;
}

int PlanDialog::columnOf(form::PlanField field) const {
    const auto column =
        std::find_if(columns_.begin(), columns_.end(),
                     [field](const form::PlanInput* in) { return in->field == field; });
    // The + 1 skips the column of product names: the input at index 2 is in grid column 3. A field
    // without a column gets column 1.
    return column != columns_.end() ? static_cast<int>(column - columns_.begin()) + 1 : 1;
}

void PlanDialog::showPlan(const form::Plan& plan) {
    for (const Single& single : singles_) {
        const QString value = QString::fromStdString(plan.*single.input->text);
        // setText() moves the cursor to the end and drops the edit's own undo steps, so an edit
        // that already shows the value is left alone.
        if (single.edit->text() != value) {
            single.edit->setText(value);
        }
    }
    for (int r = 1; r < grid_.RowCount(); ++r) {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            // Row r belongs to product r - 1: row 1 takes element 0 of the array that the input's
            // `column` member points to.
            grid_.setCell(static_cast<int>(c) + 1, r,
                          (plan.*columns_[c]->column)[static_cast<std::size_t>(r - 1)]);
        }
    }
    table_->reload();
}

form::Plan PlanDialog::plan() const {
    // Starting from the original plan carries over the products that have no row here; the loops
    // below overwrite just the texts the dialog shows.
    form::Plan edited = original_;
    for (const Single& single : singles_) {
        edited.*single.input->text = single.edit->text().trimmed().toStdString();
    }
    for (int r = 1; r < grid_.RowCount(); ++r) {
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            (edited.*columns_[c]->column)[static_cast<std::size_t>(r - 1)] =
                trimmed(grid_.Cells(static_cast<int>(c) + 1, r));
        }
    }
    return edited;
}

void PlanDialog::makeCurrent(int product, form::PlanField field) {
    // With three products the grid has four rows, so 0 to 2 select a table row. A negative or
    // larger number leads to the line edit of `field`, with its text selected for typing over.
    if (product < 0 || product + 1 >= grid_.RowCount()) {
        QLineEdit* single = editOf(field);
        single->setFocus();
        single->selectAll();
        return;
    }
    table_->showCell(columnOf(field), product + 1);
    table_->setFocus();
}

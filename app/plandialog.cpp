#include "app/plandialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

PlanDialog::PlanDialog(const form::Plan& plan, int productCount, QWidget* parent)
    : QDialog(parent), original_(plan) {
    setObjectName(QStringLiteral("planDialog"));
    setWindowTitle(QStringLiteral("План производства"));
    auto* note = new QLabel(
        QStringLiteral("Без фонда плана нет. Продукт без годового выпуска в план не входит. "
                       "Для непрерывной работы фонд обычно около 7920 ч/год."),
        this);
    note->setWordWrap(true);
    fund_ = new QLineEdit(QString::fromStdString(plan.fund), this);
    fund_->setObjectName(QStringLiteral("planFund"));
    fund_->setAccessibleName(QString::fromUtf8(form::kPlanFundTitle));
    auto* fundRow = new QFormLayout;
    fundRow->addRow(QString::fromUtf8(form::kPlanFundTitle), fund_);

    const int rows = std::clamp(productCount, 0, form::Plan::kProducts);
    table_ = new QTableWidget(rows, 1, this);
    table_->setObjectName(QStringLiteral("planOutputs"));
    table_->setAccessibleName(QString::fromUtf8(form::kPlanOutputTitle));
    table_->setHorizontalHeaderLabels({QString::fromUtf8(form::kPlanOutputTitle)});
    table_->horizontalHeader()->setStretchLastSection(true);
    QStringList names;
    for (int r = 0; r < rows; ++r) {
        names << QStringLiteral("Продукт %1").arg(r + 1);
        table_->setItem(r, 0,
                        new QTableWidgetItem(
                            QString::fromStdString(plan.outputs[static_cast<std::size_t>(r)])));
    }
    table_->setVerticalHeaderLabels(names);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(fundRow);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    resize(460, 420);
}

form::Plan PlanDialog::plan() const {
    form::Plan edited = original_;
    edited.fund = fund_->text().trimmed().toStdString();
    for (int r = 0; r < table_->rowCount(); ++r) {
        const QTableWidgetItem* item = table_->item(r, 0);
        edited.outputs[static_cast<std::size_t>(r)] =
            item ? item->text().trimmed().toStdString() : std::string();
    }
    return edited;
}

void PlanDialog::makeCurrent(int product) {
    if (product < 0 || product >= table_->rowCount()) {
        fund_->setFocus();
        fund_->selectAll();
        return;
    }
    table_->setCurrentCell(product, 0);
    table_->scrollToItem(table_->item(product, 0));
    table_->setFocus();
}

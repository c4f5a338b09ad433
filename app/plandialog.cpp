#include "app/plandialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "app/gridmodel.h"
#include "app/stringgrid.h"

namespace {

constexpr int kColumns = 5;

// The table's columns after the product labels, in the plan's terms.
constexpr std::array<form::Plan::Column form::Plan::*, 4> kColumnTexts = {
    &form::Plan::outputs, &form::Plan::auxiliary, &form::Plan::changeover, &form::Plan::campaigns};
constexpr std::array<const char*, 4> kColumnTitles = {
    form::kPlanOutputTitle, form::kPlanAuxiliaryTitle, form::kPlanChangeoverTitle,
    form::kPlanCampaignsTitle};

int columnOf(form::PlanField field) {
    switch (field) {
        case form::PlanField::Auxiliary:
            return 2;
        case form::PlanField::Changeover:
            return 3;
        case form::PlanField::Campaigns:
            return 4;
        default:
            break;
    }
    return 1;
}

std::string trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

}  // namespace

PlanDialog::PlanDialog(const form::Plan& plan, int productCount, QWidget* parent)
    : QDialog(parent),
      original_(plan),
      grid_(kColumns, std::clamp(productCount, 0, form::Plan::kProducts) + 1, 1, 1) {
    setObjectName(QStringLiteral("planDialog"));
    setWindowTitle(QStringLiteral("План производства"));
    auto* note = new QLabel(
        QStringLiteral("Без фонда плана нет. Продукт без годового выпуска в план не входит. "
                       "Для непрерывной работы фонд обычно около 7920 ч/год. Пустое "
                       "вспомогательное время и переналадка — 0, кампаний — 1; пустые теплота "
                       "пара и нагрев воды — 2100 кДж/кг и 10 K."),
        this);
    note->setWordWrap(true);
    auto* fields = new QFormLayout;
    fund_ = lineEdit("planFund", form::kPlanFundTitle);
    fields->addRow(QString::fromUtf8(form::kPlanFundTitle), fund_);
    steamHeat_ = lineEdit("planSteamHeat", form::kPlanSteamHeatTitle);
    fields->addRow(QString::fromUtf8(form::kPlanSteamHeatTitle), steamHeat_);
    waterRise_ = lineEdit("planWaterRise", form::kPlanWaterRiseTitle);
    fields->addRow(QString::fromUtf8(form::kPlanWaterRiseTitle), waterRise_);

    grid_.setCell(0, 0, "Продукт");
    for (std::size_t c = 0; c < kColumnTitles.size(); ++c) {
        grid_.setCell(static_cast<int>(c) + 1, 0, kColumnTitles[c]);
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

QLineEdit* PlanDialog::lineEdit(const char* name, const char* title) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(QString::fromUtf8(title));
    connect(edit, &QLineEdit::editingFinished, this, &PlanDialog::edited);
    return edit;
}

void PlanDialog::showPlan(const form::Plan& plan) {
    const auto show = [](QLineEdit* edit, const std::string& text) {
        const QString value = QString::fromStdString(text);
        if (edit->text() != value) {
            edit->setText(value);
        }
    };
    show(fund_, plan.fund);
    show(steamHeat_, plan.steamHeat);
    show(waterRise_, plan.waterRise);
    for (int r = 1; r < grid_.RowCount(); ++r) {
        for (std::size_t c = 0; c < kColumnTexts.size(); ++c) {
            grid_.setCell(static_cast<int>(c) + 1, r,
                          (plan.*kColumnTexts[c])[static_cast<std::size_t>(r - 1)]);
        }
    }
    table_->reload();
}

form::Plan PlanDialog::plan() const {
    form::Plan edited = original_;
    edited.fund = fund_->text().trimmed().toStdString();
    edited.steamHeat = steamHeat_->text().trimmed().toStdString();
    edited.waterRise = waterRise_->text().trimmed().toStdString();
    for (int r = 1; r < grid_.RowCount(); ++r) {
        for (std::size_t c = 0; c < kColumnTexts.size(); ++c) {
            (edited.*kColumnTexts[c])[static_cast<std::size_t>(r - 1)] =
                trimmed(grid_.Cells(static_cast<int>(c) + 1, r));
        }
    }
    return edited;
}

void PlanDialog::makeCurrent(int product, form::PlanField field) {
    QLineEdit* single = field == form::PlanField::SteamHeat   ? steamHeat_
                        : field == form::PlanField::WaterRise ? waterRise_
                                                              : fund_;
    if (product < 0 || product + 1 >= grid_.RowCount()) {
        single->setFocus();
        single->selectAll();
        return;
    }
    table_->showCell(columnOf(field), product + 1);
    table_->setFocus();
}

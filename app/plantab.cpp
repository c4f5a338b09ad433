#include "app/plantab.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QVBoxLayout>

#include "results/planchart.h"
#include "results/summarytext.h"

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QPixmap renderSvg(const QByteArray& svg, qreal pixelRatio) {
    QSvgRenderer renderer(svg);
    const QSizeF size = renderer.defaultSize();
    QPixmap pixmap((size * pixelRatio).toSize());
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return pixmap;
}

}  // namespace

PlanTab::PlanTab(char decimalSeparator, QWidget* parent)
    : QWidget(parent), decimalSeparator_(decimalSeparator) {
    setObjectName(QStringLiteral("planTab"));
    fund_ = new QLabel(this);
    fund_->setObjectName(QStringLiteral("planFundLine"));
    fund_->setWordWrap(true);
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("planTable"));
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("planVerdict"));
    verdict_->setWordWrap(true);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* scroll = new QScrollArea(this);
    picture_ = new QLabel(scroll);
    picture_->setObjectName(QStringLiteral("planYearBar"));
    picture_->setAccessibleName(QStringLiteral("Год: кампании продуктов и резерв"));
    scroll->setWidget(picture_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fund_);
    layout->addWidget(table_, 1);
    layout->addWidget(verdict_);
    layout->addWidget(scroll, 1);
}

void PlanTab::showPlan(const results::PlanResults& plan) {
    const char sep = decimalSeparator_;
    fund_->setText(qs(results::fundLine(plan, sep)));
    const results::TextTable text = results::planTable(plan, sep);
    table_->clear();
    table_->setColumnCount(static_cast<int>(text.header.size()));
    table_->setRowCount(static_cast<int>(text.rows.size()));
    fillTextTable(table_, text);
    table_->show();
    verdict_->setText(qs(results::verdictText(plan, sep)) + QLatin1Char('\n') +
                      qs(results::busiestText(plan, sep)));
    verdict_->setStyleSheet(plan.fits ? QString() : QStringLiteral("color: #d62728;"));
    const QPalette colors = palette();
    results::ChartColors look;
    look.background = colors.color(QPalette::Window).name().toStdString();
    look.text = colors.color(QPalette::WindowText).name().toStdString();
    look.grid = colors.color(QPalette::Mid).name().toStdString();
    picture_->setPixmap(renderSvg(QByteArray::fromStdString(results::planBarSvg(plan, sep, look)),
                                  devicePixelRatioF()));
    picture_->adjustSize();
    picture_->show();
}

void PlanTab::showNoPlan(const QString& why) {
    fund_->setText(why);
    table_->clear();
    table_->setRowCount(0);
    table_->setColumnCount(0);
    table_->hide();
    verdict_->clear();
    verdict_->setStyleSheet(QString());
    picture_->clear();
    picture_->hide();
}

void fillTextTable(QTableWidget* widget, const results::TextTable& table) {
    QStringList header;
    for (const std::string& caption : table.header) {
        header << QString::fromStdString(caption);
    }
    widget->setHorizontalHeaderLabels(header);
    for (int r = 0; r < widget->rowCount(); ++r) {
        for (int c = 0; c < widget->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(table.rows[r][c]));
            if (c > 0) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            widget->setItem(r, c, item);
        }
    }
    widget->resizeColumnsToContents();
}

/*
 * Shows a computed yearly plan as one scrolled page of labels, tables and a picture. showPlan()
 * keeps a copy of the results, turns them into texts, tables and an SVG bar through the results
 * functions, and fills the widgets; a palette change runs it again from that copy. showNoPlan()
 * drops the copy and empties the same widgets. The helpers size a table to its rows, wrap its
 * titles and draw the SVG at the screen's resolution.
 */
#include "app/plantab.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "results/planchart.h"
#include "results/summarytext.h"

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

QTableWidget* textTableWidget(const QString& name, QWidget* parent) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return table;
}

// The whole table shows, so that only the page around it scrolls.
void fitHeightToRows(QTableWidget* widget) {
    // Needs the cells already filled, because the row heights are taken from their contents.
    widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    widget->resizeRowsToContents();
    // A header of 40, a frame of 1 and three rows of 30 make 40 + 2 + 90 = 132.
    int height = widget->horizontalHeader()->sizeHint().height() + 2 * widget->frameWidth();
    for (int row = 0; row < widget->rowCount(); ++row) {
        height += widget->rowHeight(row);
    }
    // The scroll bar does not count as visible before the table is shown, so the column widths are
    // also compared with the viewport. Without the extra height the bar would cover part of the
    // last row.
    if (widget->horizontalScrollBar()->isVisible() ||
        widget->horizontalHeader()->length() > widget->viewport()->width()) {
        height += widget->horizontalScrollBar()->sizeHint().height();
    }
    widget->setFixedHeight(height);
}

// Titles on two lines and the columns sharing the width, as the summary.
void showTextTable(QTableWidget* widget, const results::TextTable& text) {
    // The counts must be set before fillTextTable(), which loops over the widget's rows and
    // columns rather than the text's.
    widget->clear();
    widget->setColumnCount(static_cast<int>(text.header.size()));
    widget->setRowCount(static_cast<int>(text.rows.size()));
    results::TextTable wrapped = text;
    for (std::string& title : wrapped.header) {
        title = onTwoLines(QString::fromStdString(title)).toStdString();
    }
    fillTextTable(widget, wrapped);
    fitHeightToRows(widget);
    widget->show();
}

// Dropping the rows and columns as well makes a caller that reads the hidden table find it empty
// rather than holding the previous plan.
void hideTable(QTableWidget* widget) {
    widget->clear();
    widget->setRowCount(0);
    widget->setColumnCount(0);
    widget->hide();
}

}  // namespace

QString onTwoLines(const QString& title) {
    constexpr qsizetype kShortTitle = 14;
    if (title.size() <= kShortTitle) {
        return title;
    }
    // "Time per batch, h" has 17 characters, so the middle is 8. Its spaces at 4, 8 and 15 lie 4,
    // 0 and 7 away, and the break goes to 8.
    const qsizetype middle = title.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = title.indexOf(QLatin1Char(' ')); i >= 0;
         i = title.indexOf(QLatin1Char(' '), i + 1)) {
        // The strict comparison keeps the earlier of two equally near spaces.
        if (best < 0 || std::abs(i - middle) < std::abs(best - middle)) {
            best = i;
        }
    }
    QString wrapped = title;
    // A long title without a space stays on one line. Otherwise the line break takes the place of
    // the space, and the length does not change.
    if (best >= 0) {
        wrapped[best] = QLatin1Char('\n');
    }
    return wrapped;
}

QPixmap renderSvg(const QByteArray& svg, qreal scale, qreal pixelRatio) {
    QSvgRenderer renderer(svg);
    const QSizeF size = QSizeF(renderer.defaultSize()) * scale;
    // The pixmap is sized in device pixels, the drawing below in logical ones: an SVG of 400 by
    // 100 at scale 1 and ratio 2 gets 800 by 200 pixels but is painted into 400 by 100. The ratio
    // must be set before the painter starts for this to hold.
    QPixmap pixmap((size * pixelRatio).toSize());
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return pixmap;
}

results::ChartColors chartColorsOf(const QPalette& colors) {
    results::ChartColors look;
    // name() gives the colour as "#rrggbb". The background comes first because the alarm colour is
    // derived from it.
    look.background = colors.color(QPalette::Window).name().toStdString();
    look.text = colors.color(QPalette::WindowText).name().toStdString();
    look.grid = colors.color(QPalette::Mid).name().toStdString();
    look.alarm = results::alarmColorOn(look.background);
    return look;
}

PlanTab::PlanTab(char decimalSeparator, QWidget* parent)
    : QWidget(parent), decimalSeparator_(decimalSeparator) {
    setObjectName(QStringLiteral("planTab"));
    // One scrolled page: the tables at their full height and the year bar
    // with its legend, rather than panes that each scroll on their own.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("planScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("planPage"));
    page->setBackgroundRole(QPalette::Window);
    fund_ = new QLabel(page);
    fund_->setObjectName(QStringLiteral("planFundLine"));
    fund_->setWordWrap(true);
    table_ = textTableWidget(QStringLiteral("planTable"), page);
    verdict_ = new QLabel(page);
    verdict_->setObjectName(QStringLiteral("planVerdict"));
    verdict_->setWordWrap(true);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    busiest_ = new QLabel(page);
    busiest_->setObjectName(QStringLiteral("planBusiest"));
    busiest_->setWordWrap(true);
    busiest_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    picture_ = new QLabel(page);
    picture_->setObjectName(QStringLiteral("planYearBar"));
    picture_->setAccessibleName(QStringLiteral("Год: кампании продуктов и резерв"));
    utilitiesBasis_ = new QLabel(page);
    utilitiesBasis_->setObjectName(QStringLiteral("utilitiesBasis"));
    utilitiesBasis_->setWordWrap(true);
    utilities_ = textTableWidget(QStringLiteral("utilitiesTable"), page);
    utilities_->setAccessibleName(QString::fromUtf8(results::kUtilitiesTitle));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(fund_);
    layout->addWidget(table_);
    layout->addWidget(verdict_);
    layout->addWidget(busiest_);
    layout->addWidget(picture_);
    layout->addWidget(utilitiesBasis_);
    layout->addWidget(utilities_);
    // The stretch takes the spare height of a tall window, so the widgets above stay together at
    // the top.
    layout->addStretch(1);
    // The page's layout must be in place before this call, or the scroll area would not show the
    // page.
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

void PlanTab::showPlan(const results::PlanResults& plan) {
    // On a palette change `plan` refers to the value inside plan_ itself, so plan_ must not be
    // reset before `plan` has been read.
    plan_ = plan;
    const char sep = decimalSeparator_;
    fund_->setText(qs(results::fundLine(plan, sep)));
    showTextTable(table_, results::planTable(plan, sep));
    verdict_->setText(qs(results::verdictText(plan, sep)));
    busiest_->setText(qs(results::busiestText(plan, sep)));
    // The page behind the verdict is filled with the window colour, so the
    // red is chosen against that.
    const results::ChartColors look = chartColorsOf(palette());
    // Starting from the tab's own palette removes the red that an earlier plan may have left on
    // the verdict.
    QPalette verdictColors = palette();
    if (!plan.fits) {
        verdictColors.setColor(QPalette::WindowText, QColor(qs(look.alarm)));
    }
    verdict_->setPalette(verdictColors);
    // A refusal is a text saying why the chart is not drawn; it takes the picture's place in the
    // same label.
    if (const auto refusal = results::planChartRefusal(plan, sep)) {
        picture_->setPixmap(QPixmap());
        picture_->setWordWrap(true);
        picture_->setText(qs(*refusal));
    } else {
        picture_->setPixmap(
            renderSvg(QByteArray::fromStdString(results::planBarSvg(plan, sep, look)), 1,
                      devicePixelRatioF()));
    }
    // showNoPlan() hides the picture, so it must be shown again here.
    picture_->show();
    showUtilities(plan);
}

// A new look redraws the verdict and the year bar in its colours.
void PlanTab::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Without a plan there is nothing to redraw. The flag keeps a palette change that arrives
    // during the redraw from starting another one, and the guard restores it on leaving, also by
    // an exception.
    if (event->type() == QEvent::PaletteChange && plan_ && !inPaletteChange_) {
        const QScopedValueRollback guard(inPaletteChange_, true);
        showPlan(*plan_);
    }
}

void PlanTab::showUtilities(const results::PlanResults& plan) {
    // Also clears what an earlier plan with utilities has left behind.
    if (!plan.hasUtilities()) {
        utilitiesBasis_->clear();
        utilitiesBasis_->hide();
        hideTable(utilities_);
        return;
    }
    utilitiesBasis_->setText(QString::fromUtf8(results::kUtilitiesTitle) + QStringLiteral(": ") +
                             qs(results::utilitiesBasisLine(plan, decimalSeparator_)));
    utilitiesBasis_->show();
    showTextTable(utilities_, results::utilitiesTable(plan, decimalSeparator_));
}

void PlanTab::showNoPlan(const QString& why) {
    // Once the copy is gone, a later palette change cannot bring the old plan back over the
    // message.
    plan_.reset();
    fund_->setText(why);
    hideTable(table_);
    verdict_->clear();
    verdict_->setPalette(palette());
    busiest_->clear();
    picture_->clear();
    picture_->hide();
    utilitiesBasis_->clear();
    utilitiesBasis_->hide();
    hideTable(utilities_);
}

void fillTextTable(QTableWidget* widget, const results::TextTable& table) {
    QStringList header;
    for (const std::string& caption : table.header) {
        header << QString::fromStdString(caption);
    }
    widget->setHorizontalHeaderLabels(header);
    for (int r = 0; r < widget->rowCount(); ++r) {
        for (int c = 0; c < widget->columnCount(); ++c) {
            // The indexes are not checked: each row of the table must have a cell for every column
            // of the widget.
            auto* item = new QTableWidgetItem(QString::fromStdString(table.rows[r][c]));
            if (c > 0) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // The widget takes ownership of the item and deletes the one it replaces.
            widget->setItem(r, c, item);
        }
    }
    // Comes last, as the widths depend on both the titles and the cells.
    widget->resizeColumnsToContents();
}

/*
 * Shows one finished calculation in four tabs and writes its chart or table to a file.
 * showCalculation keeps copies of the form and the run, fills the chart, summary and plan at once
 * and empties the comparison, which is computed from the stored form when its tab is shown.
 * Without a result, the stack puts a message in place of the tabs and saving is disabled. save
 * asks for a name, lets writeFile build and write the content, and reports in the status line or
 * an error dialog.
 */
#include "app/cyclechartwindow.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "app/dialogs.h"
#include "app/filedialogs.h"
#include "app/focustabs.h"
#include "app/formatchoice.h"
#include "app/plantab.h"
#include "app/russianerrors.h"
#include "project/atomicfile.h"
#include "results/chartformats.h"
#include "results/cyclechart.h"
#include "results/planchart.h"
#include "results/summarytext.h"

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The callers here use this table as a temporary one: they move its items into a table that
// already stands in the layout, then delete it.
QTableWidget* tableFor(const results::TextTable& table, QWidget* parent) {
    auto* widget = new QTableWidget(static_cast<int>(table.rows.size()),
                                    static_cast<int>(table.header.size()), parent);
    widget->verticalHeader()->hide();
    widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fillTextTable(widget, table);
    return widget;
}

void setBold(QTableWidgetItem* item) {
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
}

}  // namespace

CycleChartWindow::CycleChartWindow(Dialogs* dialogs, char decimalSeparator, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs), decimalSeparator_(decimalSeparator) {
    setObjectName(QStringLiteral("cycleChartWindow"));
    setWindowTitle(QStringLiteral("Диаграмма цикла"));
    stack_ = new QStackedWidget(this);
    noResults_ = new QLabel(stack_);
    noResults_->setObjectName(QStringLiteral("noResultsLabel"));
    noResults_->setAlignment(Qt::AlignCenter);
    noResults_->setWordWrap(true);
    tabs_ = new FocusMarkTabWidget(stack_);
    tabs_->setObjectName(QStringLiteral("cycleChartTabs"));
    stack_->addWidget(noResults_);
    stack_->addWidget(tabs_);
    // The order of these calls and the addTab below fixes the tab indexes: chart 0, summary 1,
    // comparison 2, plan 3. onTabChanged tests for 2, so a page put in before the comparison means
    // changing that number too.
    buildChartPage();
    buildSummaryPage();
    buildVariantsPage();
    planTab_ = new PlanTab(decimalSeparator_, tabs_);
    tabs_->addTab(planTab_, QStringLiteral("План на год"));
    connect(tabs_, &QTabWidget::currentChanged, this, &CycleChartWindow::onTabChanged);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    save_ = buttons->addButton(QStringLiteral("Сохранить…"), QDialogButtonBox::ActionRole);
    save_->setObjectName(QStringLiteral("saveChartButton"));
    connect(save_, &QPushButton::clicked, this, &CycleChartWindow::save);
    // The Close button has the reject role, so a click on it arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    status_ = new QStatusBar(this);
    status_->setObjectName(QStringLiteral("chartStatus"));
    status_->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(stack_);
    layout->addWidget(buttons);
    layout->addWidget(status_);
    resize(1060, 640);
    showNoResults(QString());
}

void CycleChartWindow::buildChartPage() {
    auto* scroll = new QScrollArea(tabs_);
    chart_ = new QLabel(scroll);
    chart_->setObjectName(QStringLiteral("cycleChart"));
    chart_->setAccessibleName(QStringLiteral("Диаграмма цикла партии"));
    // The scroll area is not set to resize its widget, so the label keeps its own size and
    // fillChart has to call adjustSize after each change of content.
    scroll->setWidget(chart_);
    tabs_->addTab(scroll, QStringLiteral("Диаграмма"));
}

void CycleChartWindow::buildSummaryPage() {
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    equipment_ = new QLabel(page);
    equipment_->setObjectName(QStringLiteral("summaryEquipment"));
    equipment_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_ = new QTableWidget(page);
    layout->addWidget(equipment_);
    layout->addWidget(summary_, 1);
    tabs_->addTab(page, QStringLiteral("Сводка"));
}

void CycleChartWindow::buildVariantsPage() {
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    auto* note = new QLabel(
        QStringLiteral("Оба варианта рассчитаны на тех же исходных данных, что и показанный "
                       "расчет; отчет при этом не меняется. Различия выделены."),
        page);
    note->setWordWrap(true);
    comparison_ = new QTableWidget(page);
    layout->addWidget(note);
    layout->addWidget(comparison_, 1);
    tabs_->addTab(page, QStringLiteral("Сравнение вариантов"));
}

void CycleChartWindow::showCalculation(const form::Form& form, const results::VariantRun& run) {
    form_ = form;
    run_ = run;
    // The stored variants belong to the previous form. Were they kept, the comparison would show
    // the old inputs beside the new run.
    variants_.reset();
    if (!run.results) {
        showNoResults(QStringLiteral("Расчет не нашел решения: ") + qs(results::endingText(run)) +
                      QStringLiteral("."));
        return;
    }
    fillChart();
    fillSummary();
    fillPlan();
    // Zero rows is the mark by which onTabChanged knows that the comparison still has to be
    // filled.
    comparison_->clear();
    comparison_->setRowCount(0);
    stack_->setCurrentWidget(tabs_);
    save_->setEnabled(true);
    // If the comparison tab is already in front, no currentChanged signal follows, so the handler
    // is called by hand to fill it.
    onTabChanged(tabs_->currentIndex());
}

void CycleChartWindow::showNoResults(const QString& why) {
    // With run_ empty, hasResults() is false, and palette changes, tab changes and save() do
    // nothing until the next calculation with a result.
    run_.reset();
    variants_.reset();
    noResults_->setText(why.isEmpty() ? QStringLiteral("Нет расчета, нашедшего решение.") : why);
    stack_->setCurrentWidget(noResults_);
    save_->setEnabled(false);
}

// A new look redraws the chart in its colours.
void CycleChartWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The pixmap was drawn in the old colours, and an ordinary repaint would show it again as it
    // is.
    if (event->type() == QEvent::PaletteChange && hasResults()) {
        fillChart();
    }
}

// On the window's own colours; the files keep paper colours.
void CycleChartWindow::fillChart() {
    const results::ChartColors look = chartColorsOf(palette());
    // Where the chart is refused, the reason stands in its place. A QLabel shows either text or a
    // pixmap, so the next setPixmap also clears this text.
    if (const auto refusal = results::chartRefusal(*run_->results, decimalSeparator_)) {
        chart_->setPixmap(QPixmap());
        chart_->setWordWrap(true);
        chart_->setText(qs(*refusal));
        chart_->adjustSize();
        return;
    }
    const QByteArray svg =
        QByteArray::fromStdString(results::cycleChartSvg(*run_->results, decimalSeparator_, look));
    chart_->setPixmap(renderSvg(svg, 1, devicePixelRatioF()));
    chart_->adjustSize();
}

void CycleChartWindow::fillSummary() {
    const results::CycleResults& r = *run_->results;
    QStringList lines;
    for (const std::string& line : results::equipmentLines(r, decimalSeparator_)) {
        lines << qs(line);
    }
    lines << qs(results::bottleneckLine(r, decimalSeparator_));
    lines << QStringLiteral("«(сам.)» — самонагревание или самоохлаждение: время задано.");
    equipment_->setText(lines.join(QLatin1Char('\n')));

    // takeItem and takeHorizontalHeaderItem hand over ownership, so the items live on in summary_
    // when the temporary table is deleted. Items of an earlier calculation are deleted as setItem
    // replaces them.
    QTableWidget* filled = tableFor(results::summaryTable(r, decimalSeparator_), this);
    summary_->setColumnCount(filled->columnCount());
    summary_->setRowCount(filled->rowCount());
    for (int c = 0; c < filled->columnCount(); ++c) {
        QTableWidgetItem* title = filled->takeHorizontalHeaderItem(c);
        title->setText(onTwoLines(title->text()));
        summary_->setHorizontalHeaderItem(c, title);
        for (int row = 0; row < filled->rowCount(); ++row) {
            summary_->setItem(row, c, filled->takeItem(row, c));
        }
    }
    delete filled;
    summary_->verticalHeader()->hide();
    summary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // bottleneck() serves directly as a row index, so the rows of summaryTable have to keep the
    // order it counts in. The row must exist, as item() gives null outside the table and setBold
    // needs a real item.
    const int longest = static_cast<int>(r.bottleneck());
    for (int c = 0; c < summary_->columnCount(); ++c) {
        setBold(summary_->item(longest, c));
    }
    summary_->item(longest, 0)->setToolTip(QStringLiteral("Самый длинный цикл"));
    summary_->resizeColumnsToContents();
}

void CycleChartWindow::fillPlan() {
    // Three cases in turn: a computed plan, a refusal with its reason, and neither of them, which
    // is shown as a plan not yet entered.
    if (const results::PlanResults* plan = run_->computedPlan()) {
        planTab_->showPlan(*plan);
    } else if (const results::PlanRefusal* refusal = run_->planRefusal()) {
        planTab_->showNoPlan(qs(refusal->text));
    } else {
        planTab_->showNoPlan(QStringLiteral(
            "План не задан: укажите эффективный фонд рабочего времени и годовой выпуск "
            "продуктов в «Меню → План производства…» и выполните расчет."));
    }
}

// Needs form_, so showCalculation must have come first. The returned reference is good until
// showCalculation or showNoResults resets variants_.
const std::array<results::VariantRun, 2>& CycleChartWindow::variants() {
    if (!variants_) {
        variants_ = results::compareVariants(*form_, decimalSeparator_);
    }
    return *variants_;
}

void CycleChartWindow::fillVariants() {
    const results::TextTable table = results::comparisonTable(variants(), decimalSeparator_);
    QTableWidget* filled = tableFor(table, this);
    comparison_->setColumnCount(filled->columnCount());
    comparison_->setRowCount(filled->rowCount());
    for (int c = 0; c < filled->columnCount(); ++c) {
        comparison_->setHorizontalHeaderItem(c, filled->takeHorizontalHeaderItem(c));
        for (int row = 0; row < filled->rowCount(); ++row) {
            comparison_->setItem(row, c, filled->takeItem(row, c));
        }
    }
    delete filled;
    // Columns 1 and 2 hold the two variants. The one the shown run used is marked in its header:
    // column 2 if searchMaxApp is set, otherwise column 1.
    const int shown = run_->searchMaxApp ? 2 : 1;
    comparison_->horizontalHeaderItem(shown)->setText(
        comparison_->horizontalHeaderItem(shown)->text() + QStringLiteral(" (в отчете)"));
    for (int row = 0; row < comparison_->rowCount(); ++row) {
        // The displayed texts are compared, not the numbers behind them: values that differ only
        // past the shown digits count as equal and stay plain.
        if (comparison_->item(row, 1)->text() != comparison_->item(row, 2)->text()) {
            setBold(comparison_->item(row, 1));
            setBold(comparison_->item(row, 2));
        }
    }
    comparison_->verticalHeader()->hide();
    comparison_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    comparison_->resizeColumnsToContents();
}

void CycleChartWindow::onTabChanged(int index) {
    // Index 2 is the comparison page. The row test keeps later visits from filling it again, and
    // computing the variants waits until somebody looks at them.
    if (hasResults() && index == 2 && comparison_->rowCount() == 0) {
        fillVariants();
    }
}

// Reads run_ without a test, so this method and the exports that use it may be called only while
// hasResults() is true.
const results::PlanResults* CycleChartWindow::plan() const {
    return run_->computedPlan();
}

// With a plan, the year bar stands below the cycle chart.
QByteArray CycleChartWindow::chartSvg() const {
    return QByteArray::fromStdString(
        results::chartWithPlanSvg(*run_->results, plan(), decimalSeparator_));
}

QByteArray CycleChartWindow::summaryCsv() const {
    return QByteArray::fromStdString(
        results::summaryWithPlanCsv(*run_->results, plan(), decimalSeparator_));
}

// Twice the chart's size, so that it prints sharp.
QImage CycleChartWindow::chartImage() const {
    QImage image = renderSvg(chartSvg(), 2, 1).toImage();
    // RGB32 has no transparency, so whatever the drawing leaves clear comes out white instead of
    // depending on the viewer.
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    // The temporary painter ends with this statement, so painting is finished before the image is
    // returned.
    QPainter(&paper).drawImage(0, 0, image);
    return paper;
}

void CycleChartWindow::save() {
    if (!hasResults() || dialogs_ == nullptr) {
        return;
    }
    QString selectedFilter;
    const QString chosen = dialogs_->saveFileName(
        this, formatchoice::dialogFilter(results::chartFormats()), &selectedFilter,
        filedialogs::proposedName(filedialogs::kChartDialog, "png"));
    if (chosen.isEmpty()) {
        return;
    }
    // The folder is remembered as soon as a name is chosen, even if the user then declines to
    // write or the writing fails.
    filedialogs::rememberFolderOf(chosen, filedialogs::kChartDialog);
    const results::ChartFormat& format =
        formatchoice::chosenFormat(results::chartFormats(), chosen, selectedFilter);
    // The suffix can change the name, so the check before writing is made on this final path and
    // not on the one the dialog returned.
    const QString path = formatchoice::withSuffix(chosen, format.suffix);
    if (!filedialogs::mayWrite(this, *dialogs_, path)) {
        return;
    }
    // An empty string means success; otherwise it is the complete message for the user.
    const QString failure = writeFile(path, format);
    if (!failure.isEmpty()) {
        dialogs_->error(this, failure);
        return;
    }
    status_->showMessage((format.picture ? QStringLiteral("Диаграмма сохранена: ")
                                         : QStringLiteral("Сводка сохранена: ")) +
                         QDir::toNativeSeparators(path));
}

QString CycleChartWindow::statusMessage() const {
    return status_->currentMessage();
}

// The old file stays until the new content is complete; the file is
// written as the project is saved (links, permissions, ACL).
QString CycleChartWindow::writeFile(const QString& path, const results::ChartFormat& format) const {
    const auto failure = [&](const QString& reason) {
        // Both values go into one arg call, which fills the places in a single pass: a "%2" within
        // the path stays as it is.
        return QStringLiteral("Не удалось сохранить в файл \"%1\": %2")
            .arg(QDir::toNativeSeparators(path), reason);
    };
    const bool chart = format.picture;
    // A refusal stops pictures only. The table can still be written when the chart cannot be
    // drawn.
    if (const auto refusal = results::chartRefusal(*run_->results, decimalSeparator_);
        chart && refusal) {
        return failure(qs(*refusal));
    }
    // The picture includes the plan when there is one, so the plan's refusal stops it as well.
    // Without a plan there is nothing to refuse.
    if (const auto refusal =
            run_->computedPlan() != nullptr
                ? results::planChartRefusal(*run_->computedPlan(), decimalSeparator_)
                : std::nullopt;
        chart && refusal) {
        return failure(qs(*refusal));
    }
    QByteArray bytes;
    // A format without a write function is the picture rendered here as PNG; the others return
    // their content as text.
    if (format.write == nullptr) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!chartImage().save(&buffer, "PNG")) {
            return failure(QStringLiteral("изображение не удалось построить"));
        }
    } else {
        bytes = QByteArray::fromStdString(format.write(*run_->results, plan(), decimalSeparator_));
    }
    try {
        // The size is passed along with the data, since PNG content holds zero bytes that would
        // end a plain C string. SaveError is turned into a message; other exceptions go on to the
        // caller.
        project::writeFileAtomically(QFile::encodeName(path).toStdString(),
                                     std::string_view(bytes.constData(), bytes.size()));
    } catch (const project::SaveError& error) {
        return failure(russianerrors::reasonText(error.reason()));
    }
    return QString();
}

/*
 * Runs a design study of one project on a worker thread and shows its candidates as a sortable
 * table with a verdict and a chart. A new project or an edited setting updates project_ and goes
 * through start, which copies the inputs for the thread; the result returns by a queued call to
 * finished, in the window's own thread, which restarts, refuses or displays it. study_ is set only
 * while a result is displayed, and saving and opening depend on it. Sorting moves rows away from
 * the study's order, so table items remember their candidate's index.
 */
#include "app/studywindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <iterator>

#include "app/dialogs.h"
#include "app/filedialogs.h"
#include "app/plantab.h"
#include "app/studychart.h"
#include "numbers/numbers.h"
#include "project/atomicfile.h"
#include "results/studyoutput.h"
#include "results/studyrange.h"
#include "results/summarycsv.h"

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The rule's place in the combo box, whose items are form::kStudyRules.
int indexOf(form::BatchRule rule) {
    const auto found = std::find_if(std::begin(form::kStudyRules), std::end(form::kStudyRules),
                                    [rule](const form::StudyRule& r) { return r.rule == rule; });
    return static_cast<int>(found - std::begin(form::kStudyRules));
}

// The number a cell shows, kept beside its text so that a column of
// numbers sorts as numbers; a cell without one sorts by its text, after
// every number.
constexpr int kSortValue = Qt::UserRole;
// The candidate a row shows, in the study's order.
constexpr int kCandidate = Qt::UserRole + 1;

class StudyItem : public QTableWidgetItem {
public:
    StudyItem(const results::StudyCell& cell) : QTableWidgetItem(qs(cell.text)) {
        if (cell.value) {
            setData(kSortValue, static_cast<double>(*cell.value));
        }
    }
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant mine = data(kSortValue);
        const QVariant theirs = other.data(kSortValue);
        // Numbers come before texts when ascending, so in descending order the texts lead. By
        // value 9 stands before 10, an order that comparing the texts "9" and "10" would reverse.
        if (mine.isValid() != theirs.isValid()) {
            return mine.isValid();
        }
        return mine.isValid() ? mine.toDouble() < theirs.toDouble() : text() < other.text();
    }
};

// The widest a column of long texts grows; its cells show the whole text
// as a tip.
constexpr int kWidestColumn = 320;

QString studyTitle(const QString& name) {
    return QStringLiteral("Подбор аппарата — ") + name;
}

}  // namespace

StudyWindow::StudyWindow(char decimalSeparator, Dialogs* dialogs, QWidget* parent)
    : QWidget(parent),
      decimalSeparator_(decimalSeparator),
      dialogs_(dialogs),
      project_(decimalSeparator) {
    setObjectName(QStringLiteral("studyWindow"));
    setWindowTitle(QStringLiteral("Подбор аппарата"));
    buildControls();
    resize(1100, 640);
}

StudyWindow::~StudyWindow() {
    if (worker_ != nullptr) {
        // The thread's code uses this window as the target of its queued call, so the window must
        // outlive it. Destroying the window during a study therefore blocks until the calculation
        // is over.
        worker_->wait();
    }
}

// The order matters: the setting controls must exist before controlOf is used, and the texts are
// filled in before the edit signals are connected, so building the window starts no study.
void StudyWindow::buildControls() {
    rule_ = new QComboBox(this);
    for (const form::StudyRule& rule : form::kStudyRules) {
        rule_->addItem(QString::fromUtf8(rule.label));
    }
    costA_ = new QLineEdit(this);
    costB_ = new QLineEdit(this);
    costB_->setPlaceholderText(qs(numbers::numberToText(results::CostLaw{}.b, decimalSeparator_)));
    maxParallel_ = new QLineEdit(this);
    maxParallel_->setPlaceholderText(QString::number(results::kDefaultMaxParallel));
    auto* settingsLayout = new QFormLayout;
    for (const form::StudySetting& setting : form::kStudySettings) {
        QWidget* control = controlOf(setting);
        control->setObjectName(
            QStringLiteral("study") +
            QString::fromUtf8(setting.key.data(), static_cast<qsizetype>(setting.key.size())));
        control->setToolTip(QString::fromUtf8(setting.toolTip));
        settingsLayout->addRow(QString::fromUtf8(setting.title), control);
    }

    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("studyState"));
    // Wrapped, so that a long state never makes the window wider than the screen.
    state_->setWordWrap(true);
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("studyTable"));
    table_->setAccessibleName(QStringLiteral("Варианты аппарата"));
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setWordWrap(false);
    table_->horizontalHeader()->setSectionsMovable(false);
    table_->horizontalHeader()->setSortIndicatorShown(true);
    // Section -1 means no sorted column, so the first study appears in its own order until a
    // header is clicked.
    table_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table_->setToolTip(QStringLiteral("Щелчок по заголовку столбца упорядочивает варианты"));
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("studyVerdict"));
    verdict_->setWordWrap(true);
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chart_ = new StudyChart(decimalSeparator_, this);

    open_ = new QPushButton(QStringLiteral("Открыть как проект"), this);
    open_->setObjectName(QStringLiteral("studyOpen"));
    open_->setToolTip(QStringLiteral(
        "Открыть выбранный вариант (или рекомендуемый) как новый несохраненный проект, чтобы "
        "«Расчитать» показал весь отчет"));
    auto* copy = new QPushButton(QStringLiteral("Копировать таблицу"), this);
    copy->setObjectName(QStringLiteral("studyCopy"));
    auto* save = new QPushButton(QStringLiteral("Сохранить таблицу…"), this);
    save->setObjectName(QStringLiteral("studySave"));
    save->setToolTip(QStringLiteral("Сохранить таблицу, как она показана, в файл CSV"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open_);
    buttons->addWidget(copy);
    buttons->addWidget(save);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settingsLayout);
    layout->addWidget(state_);
    layout->addWidget(table_, 2);
    layout->addWidget(verdict_);
    layout->addLayout(buttons);
    layout->addWidget(chart_, 1);

    showTexts({});
    for (const form::StudySetting& setting : form::kStudySettings) {
        const form::StudySetting* edited = &setting;
        if (setting.text == &form::StudyInputs::rule) {
            connect(rule_, &QComboBox::currentIndexChanged, this,
                    [this, edited] { settingEdited(*edited); });
        } else {
            // editingFinished comes with Enter or loss of focus, not with each key, so typing a
            // number does not start a study per character.
            connect(qobject_cast<QLineEdit*>(controlOf(setting)), &QLineEdit::editingFinished, this,
                    [this, edited] { settingEdited(*edited); });
        }
    }
    connect(open_, &QPushButton::clicked, this, &StudyWindow::openSelected);
    connect(save, &QPushButton::clicked, this, &StudyWindow::saveTable);
    // Sorting is done here rather than by setSortingEnabled(true), which would also re-sort while
    // showStudy is still setting items and so upset its row numbers.
    connect(table_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) { table_->sortItems(column, order); });
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(tableText()); });
    auto* copyKey = new QShortcut(QKeySequence::Copy, table_);
    // Only the focused table reacts, so Ctrl+C in a setting field still copies that field's text.
    copyKey->setContext(Qt::WidgetShortcut);
    connect(copyKey, &QShortcut::activated, this,
            [this] { QApplication::clipboard()->setText(tableText()); });
}

// The setting's member pointer identifies its control. Whatever matches none of the three tests
// gets maxParallel_, so another entry in form::kStudySettings needs its own branch here, or it
// would share that field.
QWidget* StudyWindow::controlOf(const form::StudySetting& setting) const {
    if (setting.text == &form::StudyInputs::rule) {
        return rule_;
    }
    if (setting.text == &form::StudyInputs::costA) {
        return costA_;
    }
    if (setting.text == &form::StudyInputs::costB) {
        return costB_;
    }
    return maxParallel_;
}

// Fills the controls without this counting as an edit: changing the combo box index emits
// currentIndexChanged, which settingEdited ignores while showingSettings_ is true. A blank rule
// selects the default; a text that names no rule leaves nothing selected, and textOf then returns
// the stored text.
void StudyWindow::showTexts(const form::StudyInputs& texts) {
    showingSettings_ = true;
    const std::string rule = QString::fromStdString(texts.rule).trimmed().toStdString();
    const auto named =
        rule.empty() ? std::optional(results::StudySettings{}.rule) : results::ruleNamed(rule);
    rule_->setCurrentIndex(named ? indexOf(*named) : -1);
    costA_->setText(qs(texts.costA));
    costB_->setText(qs(texts.costB));
    maxParallel_->setText(qs(texts.maxParallel));
    showingSettings_ = false;
}

std::string StudyWindow::textOf(const form::StudySetting& setting) const {
    if (setting.text != &form::StudyInputs::rule) {
        return qobject_cast<QLineEdit*>(controlOf(setting))->text().toStdString();
    }
    const int rule = rule_->currentIndex();
    if (rule >= 0 && rule < static_cast<int>(std::size(form::kStudyRules))) {
        return form::kStudyRules[rule].name;
    }
    return project_.study.rule;  // no item: the text that is no rule stays
}

// The controls' texts, read as the project's texts are.
results::StudySettings StudyWindow::settings() const {
    form::StudyInputs texts;
    for (const form::StudySetting& setting : form::kStudySettings) {
        texts.*setting.text = textOf(setting);
    }
    return results::studySettingsOf(texts, decimalSeparator_);
}

void StudyWindow::setProject(const form::Form& project, const QString& name) {
    name_ = name;
    setWindowTitle(studyTitle(name_));
    // An unchanged project keeps the study already shown or running. After a refusal study_ is
    // empty, so the same project is tried again.
    const bool same = project.sameProject(project_) &&
                      project.RadioGroup1 == project_.RadioGroup1 &&
                      project.EditRatioV_H == project_.EditRatioV_H;
    if (same && (study_ || busy())) {
        return;
    }
    // project_ comes first, because textOf can fall back to its rule; then the controls, because
    // start reads the settings from them.
    project_ = project;
    showTexts(project.study);
    start();
}

void StudyWindow::settingEdited(const form::StudySetting& setting) {
    if (showingSettings_) {
        return;
    }
    // Only this setting's text changes: the others stay as typed, whether
    // they read or not.
    std::string text = textOf(setting);
    // editingFinished also arrives when focus merely leaves a field; without this test that would
    // announce a change and repeat the study.
    if (text == project_.study.*setting.text) {
        return;
    }
    project_.study.*setting.text = std::move(text);
    emit settingsChanged(project_.study);
    start();
}

bool StudyWindow::showFaults() {
    const std::string faults = form::studyFaultsText(project_.study, decimalSeparator_);
    if (faults.empty()) {
        return false;
    }
    showRefusal(faults);
    return true;
}

// Replaces whatever was displayed by a message in the state line. Dropping study_ makes saveTable
// and openSelected do nothing, while clearContents leaves the column captions in place, so a copy
// taken now holds no more than those.
void StudyWindow::showRefusal(const std::string& text) {
    study_.reset();
    table_->clearContents();
    table_->setRowCount(0);
    verdict_->clear();
    chart_->setPoints({}, QString());
    state_->setText(qs(text));
}

// One study at a time; inputs that change meanwhile start the next one when
// it ends.
void StudyWindow::start() {
    if (worker_ != nullptr) {
        // The running study is not interrupted. Three edits during it still lead to just one more
        // run, since finished calls start once and the inputs are read afresh there.
        again_ = true;
        return;
    }
    if (showFaults()) {
        return;
    }
    state_->setText(QStringLiteral("Расчет вариантов: ") + name_ + QStringLiteral("…"));
    // Copies made in the window's thread: the worker must not read project_ or the controls, which
    // can change while it calculates.
    const form::Form project = project_;
    const results::StudySettings settings = this->settings();
    const char separator = decimalSeparator_;
    worker_ = QThread::create([this, project, settings, separator] {
        results::DesignStudy study = results::designStudy(project, settings, separator);
        // The queued call carries the result into the window's thread, where widgets may be
        // touched. It is posted before the thread ends, thus before the deletion that
        // QThread::finished triggers, so worker_ is still valid when finished runs.
        QMetaObject::invokeMethod(
            this, [this, study = std::move(study)] { finished(study); }, Qt::QueuedConnection);
    });
    connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
    worker_->start();
}

void StudyWindow::finished(const results::DesignStudy& study) {
    // The result can arrive while the thread is still winding down; its end is awaited before the
    // pointer is given up.
    worker_->wait();
    worker_ = nullptr;
    // Inputs changed during the run, so this result is outdated and is dropped without studyShown.
    // worker_ must already be null here, or start would only set again_ once more.
    if (again_) {
        again_ = false;
        start();
        return;
    }
    if (const auto refusal = results::studyRangeRefusal(study, project_.study)) {
        showRefusal(*refusal);
        emit studyShown();
        return;
    }
    study_ = study;
    showStudy();
    emit studyShown();
}

// Fills the table from study_, which must be set. Rows go in by candidate index, row r of
// studyTable being taken to match candidates[r]; sorting and selection follow once all items are
// in place, then the column widths, labels and chart.
void StudyWindow::showStudy() {
    const results::TextTable text = results::studyTable(*study_, decimalSeparator_);
    const QHeaderView* header = table_->horizontalHeader();
    const int sortColumn = header->sortIndicatorSection();
    const Qt::SortOrder sortOrder = header->sortIndicatorOrder();
    table_->setSortingEnabled(false);
    table_->clear();
    table_->setColumnCount(static_cast<int>(text.header.size()));
    table_->setRowCount(static_cast<int>(text.rows.size()));
    QStringList captions;
    for (const std::string& caption : text.header) {
        captions << onTwoLines(qs(caption));
    }
    table_->setHorizontalHeaderLabels(captions);
    for (int r = 0; r < table_->rowCount(); ++r) {
        const results::Candidate& c = study_->candidates[static_cast<std::size_t>(r)];
        const std::vector<results::StudyCell> cells =
            results::studyCells(c, *study_, decimalSeparator_);
        for (int col = 0; col < table_->columnCount(); ++col) {
            auto* item = new StudyItem(cells[static_cast<std::size_t>(col)]);
            item->setToolTip(item->text());
            // After sorting, row 0 may hold candidate 4; this index is the way back from a row to
            // study_->candidates.
            item->setData(kCandidate, r);
            if (c.recommended) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setBackground(QColor(0x2e, 0x7d, 0x32));
                item->setForeground(Qt::white);
            }
            table_->setItem(r, col, item);
        }
        // Replaces the tip set above by the run's own text when there is one. The table needs at
        // least three columns here, as item() returns null for a missing cell.
        table_->item(r, 2)->setToolTip(qs(c.run.text.empty() ? text.rows[r][2] : c.run.text));
    }
    if (sortColumn >= 0 && sortColumn < table_->columnCount()) {
        table_->sortItems(sortColumn, sortOrder);
    }
    // Runs after the sort and goes by the remembered index. selectRow also makes the row current,
    // which is what openSelected looks at.
    for (int r = 0; r < table_->rowCount(); ++r) {
        if (study_->candidates[table_->item(r, 0)->data(kCandidate).toUInt()].recommended) {
            table_->selectRow(r);
        }
    }
    fitColumns();
    state_->setText(qs(results::studyHeading(*study_, decimalSeparator_)));
    verdict_->setText(qs(results::studyVerdict(*study_, decimalSeparator_)));
    fillChart();
}

// Each column as wide as its contents, long texts up to a limit; the
// verdict stands beside the volume, where a window 1280 px wide shows it.
void StudyWindow::fitColumns() {
    QHeaderView* header = table_->horizontalHeader();
    const int verdict = table_->columnCount() - 1;
    // Only the visual position changes; the logical columns that showStudy uses stay. With 8
    // columns the screen order becomes 0, 1, 7, 2, 3, 4, 5, 6. A verdict already at position 2 is
    // left there.
    if (verdict > 2 && header->visualIndex(verdict) != 2) {
        header->moveSection(header->visualIndex(verdict), 2);
    }
    table_->resizeColumnsToContents();
    for (int col = 0; col < table_->columnCount(); ++col) {
        table_->setColumnWidth(col, std::min(table_->columnWidth(col), kWidestColumn));
    }
}

QString StudyWindow::emptyChartReason() const {
    if (!study_->planSet) {
        return QStringLiteral(
            "Нет точек: для диаграммы нужен план производства (фонд времени и "
            "годовой выпуск)");
    }
    return QStringLiteral("Нет точек: ни один вариант не нашел решения с рассчитанным планом");
}

void StudyWindow::fillChart() {
    std::vector<StudyChart::Point> points;
    const bool cost = study_->settings.cost.has_value();
    for (const results::Candidate& c : study_->candidates) {
        if (c.run.computedPlan() != nullptr && c.apparatus) {
            // The load is a fraction: 0.85 is drawn as 85 under the percent title.
            const long double value = cost && c.cost ? *c.cost : c.run.computedPlan()->load * 100;
            points.push_back(
                {static_cast<double>(c.apparatus->V), static_cast<double>(value), c.recommended});
        }
    }
    chart_->setPoints(
        std::move(points),
        cost ? QStringLiteral("Стоимость N · a · V^b") : QStringLiteral("Загрузка, %"),
        emptyChartReason());
}

// Reads the table back as it stands on screen, for both the clipboard and the CSV file: columns by
// visual position, hence the moved verdict third, and rows in the present sort order. It relies on
// showStudy having set an item in every cell.
results::TextTable StudyWindow::shownTable() const {
    results::TextTable shown;
    const QHeaderView* header = table_->horizontalHeader();
    std::vector<int> columns;
    for (int visual = 0; visual < table_->columnCount(); ++visual) {
        columns.push_back(header->logicalIndex(visual));
    }
    for (int c : columns) {
        // Captions were broken onto two lines for the header; a line break left in would split the
        // header row of the copied text.
        shown.header.push_back(table_->horizontalHeaderItem(c)
                                   ->text()
                                   .replace(QLatin1Char('\n'), QLatin1Char(' '))
                                   .toStdString());
    }
    for (int r = 0; r < table_->rowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c : columns) {
            cells.push_back(table_->item(r, c)->text().toStdString());
        }
        shown.rows.push_back(cells);
    }
    return shown;
}

QString StudyWindow::tableText() const {
    const results::TextTable shown = shownTable();
    QStringList lines;
    const auto line = [](const std::vector<std::string>& cells) {
        QStringList texts;
        for (const std::string& cell : cells) {
            texts << qs(cell);
        }
        return texts.join(QLatin1Char('\t'));
    };
    lines << line(shown.header);
    for (const std::vector<std::string>& row : shown.rows) {
        lines << line(row);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QByteArray StudyWindow::tableCsv() const {
    return QByteArray::fromStdString(results::tableCsv(shownTable(), decimalSeparator_));
}

// The file is written as the chart window writes its own: the old one
// stays until the new content is complete.
void StudyWindow::saveTable() {
    if (dialogs_ == nullptr || !study_) {
        return;
    }
    const QString chosen =
        dialogs_->saveFileName(this, QStringLiteral("Таблица CSV (*.csv)"), nullptr,
                               filedialogs::proposedName(filedialogs::kChartDialog, "csv"));
    if (chosen.isEmpty()) {
        return;
    }
    filedialogs::rememberFolderOf(chosen, filedialogs::kChartDialog);
    const QString path = chosen.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive)
                             ? chosen
                             : chosen + QStringLiteral(".csv");
    // Asked about the final path: typing "table" gives "table.csv", a name the save dialog itself
    // may not have checked. "T.CSV" stays as it is, since case is ignored.
    if (!filedialogs::mayWrite(this, *dialogs_, path)) {
        return;
    }
    const QByteArray bytes = tableCsv();
    try {
        project::writeFileAtomically(QFile::encodeName(path).toStdString(),
                                     std::string_view(bytes.constData(), bytes.size()));
    } catch (const project::SaveError& error) {
        dialogs_->error(this, QStringLiteral("Не удалось сохранить в файл \"%1\": %2")
                                  .arg(QDir::toNativeSeparators(path), qs(error.what())));
    }
}

// The candidate's name says which apparatus it was and which project it
// came from.
void StudyWindow::openSelected() {
    if (!study_) {
        return;
    }
    // The recommended candidate is the fallback when no row is current; with neither, nothing is
    // opened. A current row is translated through kCandidate because sorting may have moved it.
    const results::Candidate* chosen = study_->recommended();
    const int row = table_->currentRow();
    if (row >= 0 && row < table_->rowCount()) {
        chosen = &study_->candidates[table_->item(row, 0)->data(kCandidate).toUInt()];
    }
    if (chosen == nullptr) {
        return;
    }
    // With column 3, V = 2.5 and a comma as separator the name reads "вариант №3 (V = 2,5 м^3)
    // из", followed by the project's name.
    QString name = QStringLiteral("вариант №%1").arg(chosen->column);
    if (chosen->apparatus) {
        name += QStringLiteral(" (V = %1 м^3)")
                    .arg(qs(numbers::numberToText(chosen->apparatus->V, decimalSeparator_)));
    }
    emit openAsProject(chosen->project, name + QStringLiteral(" из ") + name_);
}

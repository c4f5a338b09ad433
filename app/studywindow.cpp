#include "app/studywindow.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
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

#include "app/plantab.h"
#include "app/studychart.h"
#include "numbers/numbers.h"
#include "results/studyoutput.h"
#include "results/studyrange.h"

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

}  // namespace

StudyWindow::StudyWindow(char decimalSeparator, QWidget* parent)
    : QWidget(parent), decimalSeparator_(decimalSeparator), project_(decimalSeparator) {
    setObjectName(QStringLiteral("studyWindow"));
    setWindowTitle(QStringLiteral("Подбор аппарата"));
    buildControls();
    resize(1100, 640);
}

StudyWindow::~StudyWindow() {
    if (worker_ != nullptr) {
        worker_->wait();
    }
}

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
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open_);
    buttons->addWidget(copy);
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
            connect(qobject_cast<QLineEdit*>(controlOf(setting)), &QLineEdit::editingFinished, this,
                    [this, edited] { settingEdited(*edited); });
        }
    }
    connect(open_, &QPushButton::clicked, this, &StudyWindow::openSelected);
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(tableText()); });
    auto* copyKey = new QShortcut(QKeySequence::Copy, table_);
    copyKey->setContext(Qt::WidgetShortcut);
    connect(copyKey, &QShortcut::activated, this,
            [this] { QApplication::clipboard()->setText(tableText()); });
}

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

void StudyWindow::setProject(const form::Form& project) {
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
        again_ = true;
        return;
    }
    if (showFaults()) {
        return;
    }
    state_->setText(QStringLiteral("Расчет вариантов…"));
    const form::Form project = project_;
    const results::StudySettings settings = this->settings();
    const char separator = decimalSeparator_;
    worker_ = QThread::create([this, project, settings, separator] {
        results::DesignStudy study = results::designStudy(project, settings, separator);
        QMetaObject::invokeMethod(
            this, [this, study = std::move(study)] { finished(study); }, Qt::QueuedConnection);
    });
    connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
    worker_->start();
}

void StudyWindow::finished(const results::DesignStudy& study) {
    worker_->wait();
    worker_ = nullptr;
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

void StudyWindow::showStudy() {
    const results::TextTable text = results::studyTable(*study_, decimalSeparator_);
    table_->clear();
    table_->setColumnCount(static_cast<int>(text.header.size()));
    table_->setRowCount(static_cast<int>(text.rows.size()));
    fillTextTable(table_, text);
    for (int r = 0; r < table_->rowCount(); ++r) {
        const results::Candidate& c = study_->candidates[static_cast<std::size_t>(r)];
        table_->item(r, 2)->setToolTip(qs(c.run.text));
        if (c.recommended) {
            for (int col = 0; col < table_->columnCount(); ++col) {
                QFont bold = table_->item(r, col)->font();
                bold.setBold(true);
                table_->item(r, col)->setFont(bold);
                table_->item(r, col)->setBackground(QColor(0x2e, 0x7d, 0x32));
                table_->item(r, col)->setForeground(Qt::white);
            }
            table_->selectRow(r);
        }
    }
    state_->setText(qs(results::studyHeading(*study_, decimalSeparator_)));
    verdict_->setText(qs(results::studyVerdict(*study_, decimalSeparator_)));
    fillChart();
}

void StudyWindow::fillChart() {
    std::vector<StudyChart::Point> points;
    const bool cost = study_->settings.cost.has_value();
    for (const results::Candidate& c : study_->candidates) {
        if (c.run.computedPlan() != nullptr && c.apparatus) {
            const long double value = cost && c.cost ? *c.cost : c.run.computedPlan()->load * 100;
            points.push_back(
                {static_cast<double>(c.apparatus->V), static_cast<double>(value), c.recommended});
        }
    }
    chart_->setPoints(std::move(points), cost ? QStringLiteral("Стоимость N · a · V^b")
                                              : QStringLiteral("Загрузка, %"));
}

QString StudyWindow::tableText() const {
    QStringList lines;
    QStringList header;
    for (int c = 0; c < table_->columnCount(); ++c) {
        header << table_->horizontalHeaderItem(c)->text();
    }
    lines << header.join(QLatin1Char('\t'));
    for (int r = 0; r < table_->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table_->columnCount(); ++c) {
            cells << table_->item(r, c)->text();
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void StudyWindow::openSelected() {
    if (!study_) {
        return;
    }
    const int row = table_->currentRow();
    if (row >= 0 && row < static_cast<int>(study_->candidates.size())) {
        emit openAsProject(study_->candidates[static_cast<std::size_t>(row)].project);
    } else if (const results::Candidate* best = study_->recommended()) {
        emit openAsProject(best->project);
    }
}

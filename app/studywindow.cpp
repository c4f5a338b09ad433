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
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QThread>
#include <QVBoxLayout>
#include <exception>

#include "app/plantab.h"
#include "app/studychart.h"
#include "numbers/numbers.h"
#include "results/studyoutput.h"

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The rule's items in the order of the combo box.
constexpr results::BatchRule kRules[] = {results::BatchRule::Largest, results::BatchRule::Entered};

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
    rule_->setObjectName(QStringLiteral("studyRule"));
    rule_->addItems({QStringLiteral("наибольшие для аппарата"), QStringLiteral("как введены")});
    rule_->setToolTip(QStringLiteral(
        "Размеры партий каждого варианта: наибольшие, которые аппарат вмещает при коэффициенте "
        "заполнения ниже верхнего предела, или введенные в проекте"));
    costA_ = new QLineEdit(this);
    costA_->setObjectName(QStringLiteral("studyCostA"));
    costA_->setToolTip(QStringLiteral(
        "a — цена аппарата объемом 1 м^3 в любых денежных единицах; стоимость аппарата "
        "C(V) = a · V^b. Пусто — без стоимости: выбирается наименьшее число аппаратов"));
    costB_ = new QLineEdit(this);
    costB_->setObjectName(QStringLiteral("studyCostB"));
    costB_->setToolTip(QStringLiteral("b — показатель степени закона стоимости (обычно 0,6)"));
    maxParallel_ = new QSpinBox(this);
    maxParallel_->setObjectName(QStringLiteral("studyMaxParallel"));
    maxParallel_->setRange(1, 1000);
    maxParallel_->setToolTip(QStringLiteral(
        "Не более стольких аппаратов, работающих параллельно: вариант, которому нужно "
        "больше, план не выполняет"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Размеры партий:"), rule_);
    form->addRow(QStringLiteral("Стоимость, a:"), costA_);
    form->addRow(QStringLiteral("Показатель, b:"), costB_);
    form->addRow(QStringLiteral("Не более аппаратов параллельно:"), maxParallel_);

    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("studyState"));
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
    layout->addLayout(form);
    layout->addWidget(state_);
    layout->addWidget(table_, 2);
    layout->addWidget(verdict_);
    layout->addLayout(buttons);
    layout->addWidget(chart_, 1);

    showSettings({});
    connect(rule_, &QComboBox::currentIndexChanged, this, &StudyWindow::settingsEdited);
    connect(costA_, &QLineEdit::editingFinished, this, &StudyWindow::settingsEdited);
    connect(costB_, &QLineEdit::editingFinished, this, &StudyWindow::settingsEdited);
    connect(maxParallel_, &QSpinBox::valueChanged, this, &StudyWindow::settingsEdited);
    connect(open_, &QPushButton::clicked, this, &StudyWindow::openSelected);
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(tableText()); });
    auto* copyKey = new QShortcut(QKeySequence::Copy, table_);
    copyKey->setContext(Qt::WidgetShortcut);
    connect(copyKey, &QShortcut::activated, this,
            [this] { QApplication::clipboard()->setText(tableText()); });
}

void StudyWindow::showSettings(const results::StudySettings& settings) {
    showingSettings_ = true;
    rule_->setCurrentIndex(settings.rule == results::BatchRule::Largest ? 0 : 1);
    const results::CostLaw law = settings.cost.value_or(results::CostLaw{});
    costA_->setText(settings.cost ? qs(numbers::numberToText(law.a, decimalSeparator_))
                                  : QString());
    costB_->setText(qs(numbers::numberToText(law.b, decimalSeparator_)));
    maxParallel_->setValue(settings.maxParallel);
    showingSettings_ = false;
}

results::StudySettings StudyWindow::settings() const {
    results::StudySettings settings;
    settings.rule = kRules[rule_->currentIndex() == 1 ? 1 : 0];
    settings.maxParallel = maxParallel_->value();
    const auto number = [this](const QLineEdit* edit) -> std::optional<long double> {
        try {
            return numbers::textToNumber(edit->text().trimmed().toStdString(), decimalSeparator_);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    if (const auto a = number(costA_)) {
        settings.cost = results::CostLaw{*a, number(costB_).value_or(results::CostLaw{}.b)};
    }
    return settings;
}

void StudyWindow::setProject(const form::Form& project) {
    project_ = project;
    if (!(results::studySettingsOf(project.study, decimalSeparator_) == settings())) {
        showSettings(results::studySettingsOf(project.study, decimalSeparator_));
    }
    start();
}

void StudyWindow::settingsEdited() {
    if (showingSettings_) {
        return;
    }
    const results::StudySettings now = settings();
    if (now == results::studySettingsOf(project_.study, decimalSeparator_)) {
        return;
    }
    project_.study = results::studyInputsOf(now, decimalSeparator_);
    emit settingsChanged(now);
    start();
}

// One study at a time; inputs that change meanwhile start the next one when
// it ends.
void StudyWindow::start() {
    if (worker_ != nullptr) {
        again_ = true;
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

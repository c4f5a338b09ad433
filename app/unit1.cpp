#include "app/unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <exception>
#include <new>

#include "app/appicon.h"
#include "app/cyclechartwindow.h"
#include "app/dialogs.h"
#include "app/dropopen.h"
#include "app/filedialogs.h"
#include "app/focustabs.h"
#include "app/fonts.h"
#include "app/gridfocus.h"
#include "app/gridmodel.h"
#include "app/helpaction.h"
#include "app/inputhelp.h"
#include "app/inputhistory.h"
#include "app/pagescroll.h"
#include "app/plandialog.h"
#include "app/recentmenu.h"
#include "app/reportfind.h"
#include "app/richedit.h"
#include "app/russianerrors.h"
#include "app/scrollbox.h"
#include "app/stringgrid.h"
#include "app/studywindow.h"
#include "app/tableediting.h"
#include "app/undokeys.h"
#include "calc/calculate.h"
#include "form/faultycell.h"
#include "form/pagechecks.h"
#include "numbers/errors.h"
#include "numbers/separatorhint.h"
#include "project/projectfile.h"
#include "results/summarytext.h"
#include "userlocale/decimalseparator.h"

namespace {

constexpr int kClientWidth = 713;
constexpr int kClientHeight = 660;
constexpr int kMinClientWidth = 430;
constexpr int kMinClientHeight = 420;
// The top of the first heating or cooling row.
constexpr int kFirstRowTop = 40;

// The ratio a new project starts with, in the separator's writing.
std::string defaultRatio(char decimalSeparator) {
    return std::string("0") + decimalSeparator + "5";
}

settings::SeparatorChoice choiceFor(char decimalSeparator) {
    if (decimalSeparator == userlocale::userDecimalSeparator()) {
        return settings::SeparatorChoice::System;
    }
    return decimalSeparator == ',' ? settings::SeparatorChoice::Comma
                                   : settings::SeparatorChoice::Point;
}

const char* separatorName(char decimalSeparator) {
    return decimalSeparator == ',' ? "запятая" : "точка";
}

// "Отменить: вставка 3×2", greyed while there is nothing to undo.
void nameHistoryItem(QAction* item, const QString& verb, QUndoStack* stack, bool redo) {
    const auto update = [item, verb, stack, redo] {
        const QString step = redo ? stack->redoText() : stack->undoText();
        item->setText(step.isEmpty() ? verb : verb + QStringLiteral(": ") + step);
        item->setEnabled(redo ? stack->canRedo() : stack->canUndo());
    };
    QObject::connect(stack, &QUndoStack::indexChanged, item, update);
    QObject::connect(stack, &QUndoStack::cleanChanged, item, update);
    update();
}

// Count changes typed digit by digit merge into one step per count.
enum CountStep { kApparatusCountStep = 1, kTankCountStep, kProductCountStep };

template <typename W>
W* named(W* widget, const char* name, const QString& accessibleName = {}) {
    widget->setObjectName(QString::fromUtf8(name));
    if (!accessibleName.isEmpty()) {
        widget->setAccessibleName(accessibleName);
    }
    return widget;
}

QGroupBox* groupBox(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* box = named(new QGroupBox(caption, parent), name);
    box->setGeometry(geometry);
    return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QPoint position) {
    auto* caption = named(new QLabel(text, parent), name);
    caption->move(position);
    caption->adjustSize();
    return caption;
}

QSpinBox* spinEdit(QWidget* parent, const char* name, QRect geometry, int minimum, int maximum,
                   QLabel* caption) {
    auto* spin = named(new QSpinBox(parent), name, caption->text());
    spin->setRange(minimum, maximum);
    // The wheel over an unfocused count scrolls past it instead of changing
    // it (see TForm1::eventFilter).
    spin->setFocusPolicy(Qt::StrongFocus);
    spin->setGeometry(geometry);
    caption->setBuddy(spin);
    return spin;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* push = named(new QPushButton(caption, parent), name);
    push->setGeometry(geometry);
    push->setAutoDefault(false);
    return push;
}

QWidget* page(QTabWidget* pages, const char* name, const QString& caption) {
    auto* sheet = named(new QWidget, name);
    pages->addTab(sheet, caption);
    return sheet;
}

// The title above edit `number` (1..4) of a heating or cooling row.
QString rowColumnTitle(int number, bool heating) {
    switch (number) {
        case 1:
            return QStringLiteral("t нач (С)");
        case 2:
            return QStringLiteral("t кон (С)");
        case 3:
            return QStringLiteral("Темп. Агента (С)");
        default:
            return heating ? QStringLiteral("Самонагревание (ч)")
                           : QStringLiteral("Самоохлаждение (ч)");
    }
}

std::string localPath(const QString& fileName) {
    return QFile::encodeName(fileName).toStdString();
}

// The error's own text, and below it what to do when the project was
// written with the other decimal separator.
QString withSeparatorHint(const std::exception& error, char decimalSeparator) {
    QString text = russianerrors::messageOf(error);
    if (const auto hint = numbers::separatorHint(error.what(), decimalSeparator)) {
        text += QLatin1Char('\n') + QString::fromStdString(*hint);
    }
    return text;
}

}  // namespace

int getCheckBoxNumber(const QCheckBox* sender, const std::vector<HeatRowWidgets>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].check == sender) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

char TForm1::systemDecimalSeparator() {
    return userlocale::userDecimalSeparator();
}

TForm1::TForm1(Dialogs* dialogs, char decimalSeparator, QWidget* parent)
    : QMainWindow(parent),
      ownDialogs_(dialogs ? nullptr : std::make_unique<QtDialogs>()),
      dialogs_(dialogs ? dialogs : ownDialogs_.get()),
      decimalSeparator_(decimalSeparator),
      separatorChoice_(choiceFor(decimalSeparator)),
      model_(decimalSeparator) {
    FormCreate();
}

// An open cell editor commits into the model when it loses focus, so the
// widgets go while the model is still there (QWidget's own destructor runs
// after the members are gone).
TForm1::~TForm1() {
    disconnect(qApp, nullptr, this, nullptr);
    delete takeCentralWidget();
}

// The model ran its own creation steps (counts, headers, the first rows);
// here the widgets are laid out and filled from it.
void TForm1::FormCreate() {
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(appIcon());
    setFont(windowFont());
    history_ = new InputHistory(
        model_, [this] { refreshAll(); }, this);
    tableEditing_ = new TableEditing(
        model_, *history_, *dialogs_, [this] { refreshAll(); }, this);
    connect(history_, &InputHistory::unsavedChangesChanged, this, &TForm1::updateTitle);
    // A new window holds a new project, whatever an earlier window had open.
    filedialogs::setCurrentProject(QString());
    updateTitle();
    buildMenu();
    separatorStatus_ = named(new QLabel(this), "separatorStatus");
    statusBar()->addPermanentWidget(separatorStatus_);
    updateSeparatorStatus();
    PageControl1 = named(new FocusMarkTabWidget(this), "PageControl1");
    PageControl1->setUsesScrollButtons(true);
    PageControl1->setElideMode(Qt::ElideNone);
    PageControl1->setMinimumSize(kMinClientWidth, kMinClientHeight);
    setCentralWidget(PageControl1);
    buildPage1();
    buildPage2();
    buildPage3();
    buildPage4();
    scrollSmallPages();
    connectCounts();
    installInputHelp(this);
    new GridFocus(grids_, this);
    new UndoKeys(this);
    // A dropped project file opens as "Открыть" opens it after its dialog.
    new DropOpen(this, [this](const QString& file) { openProject(file); });
    refreshAll();
    PageControl1->setCurrentWidget(TabSheet1);
    PageControl1->installEventFilter(this);
    TabSheet3->installEventFilter(this);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TForm1::escapePressed);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { keepFocusVisible(now); });
    resize(kClientWidth,
           kClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    // The page control gets its size only when the window is shown; until
    // then the buttons stand where the design size puts them.
    placeForClientSize(kClientWidth, kClientHeight);
}

// The letters after "&" are the menus' keyboard accelerators; the texts
// shown stay as they are.
void TForm1::buildMenu() {
    MainMenu1 = named(menuBar(), "MainMenu1");
    N1 = named(MainMenu1->addMenu(QStringLiteral("&Меню")), "N1");
    buildFileItems();
    planAction_ =
        N1->addAction(QStringLiteral("&План производства…"), this, [this] { editPlan(); });
    planAction_->setObjectName(QStringLiteral("planAction"));
    N1->addAction(QStringLiteral("Подбор &аппарата…"), this, &TForm1::openDesignStudy)
        ->setObjectName(QStringLiteral("studyAction"));
    N5 = N1->addSeparator();
    buildDesktopItems();
    N6 = N1->addAction(QStringLiteral("В&ыйти"), this, &TForm1::N6Click);
    N6->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    buildEditMenu();
    N2 = MainMenu1->addAction(QStringLiteral("&О приложении"), this, &TForm1::N2Click);
    N2->setObjectName(QStringLiteral("N2"));
    N3->setObjectName(QStringLiteral("N3"));
    N4->setObjectName(QStringLiteral("N4"));
    N5->setObjectName(QStringLiteral("N5"));
    N6->setObjectName(QStringLiteral("N6"));
}

void TForm1::buildFileItems() {
    newItem_ = N1->addAction(QStringLiteral("Со&здать"), this, &TForm1::newProject);
    newItem_->setObjectName(QStringLiteral("newItem"));
    newItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    N4 = N1->addAction(QStringLiteral("&Открыть"), this, &TForm1::N4Click);
    N4->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QMenu* recent = N1->addMenu(QStringLiteral("&Недавние проекты"));
    recent->setObjectName(QStringLiteral("recentMenu"));
    new RecentMenu(recent, this, *dialogs_, [this](const QString& file) { openProject(file); });
    N3 = N1->addAction(QStringLiteral("&Сохранить"), this, &TForm1::N3Click);
    N3->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    saveAsItem_ = N1->addAction(QStringLiteral("Сохранить &как…"), this, &TForm1::saveAs);
    saveAsItem_->setObjectName(QStringLiteral("saveAsItem"));
    saveAsItem_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
}

void TForm1::buildEditMenu() {
    editMenu_ = named(MainMenu1->addMenu(QStringLiteral("&Правка")), "EditMenu");
    undoAction_ = editMenu_->addAction(QStringLiteral("&Отменить"), this, [this] {
        finishEditing();
        history_->undo();
    });
    undoAction_->setObjectName(QStringLiteral("UndoAction"));
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    nameHistoryItem(undoAction_, QStringLiteral("&Отменить"), history_->stack(), false);
    redoAction_ = editMenu_->addAction(QStringLiteral("&Повторить"), this, [this] {
        finishEditing();
        history_->redo();
    });
    redoAction_->setObjectName(QStringLiteral("RedoAction"));
    redoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    nameHistoryItem(redoAction_, QStringLiteral("&Повторить"), history_->stack(), true);
    editMenu_->addSeparator();
    buildSeparatorMenu();
}

void TForm1::buildSeparatorMenu() {
    QMenu* menu = editMenu_->addMenu(QStringLiteral("&Десятичный разделитель"));
    menu->setObjectName(QStringLiteral("separatorMenu"));
    auto* group = new QActionGroup(menu);
    const QString texts[] = {QStringLiteral("&Как в системе"), QStringLiteral("&Запятая"),
                             QStringLiteral("&Точка")};
    for (int i = 0; i < 3; ++i) {
        const auto choice = static_cast<settings::SeparatorChoice>(i);
        separatorItems_[i] = menu->addAction(
            texts[i], this, [this, choice] { chooseDecimalSeparator(choice, true); });
        separatorItems_[i]->setCheckable(true);
        group->addAction(separatorItems_[i]);
    }
    separatorItems_[static_cast<int>(separatorChoice_)]->setChecked(true);
}

void TForm1::chooseDecimalSeparator(settings::SeparatorChoice choice, bool keep) {
    finishEditing();
    const char before = decimalSeparator_;
    separatorChoice_ = choice;
    decimalSeparator_ = settings::separatorOf(choice, systemDecimalSeparator());
    separatorItems_[static_cast<int>(choice)]->setChecked(true);
    if (keep) {
        settings::setSeparatorChoice(choice);
    }
    // The ratio is no project input: the start value follows the separator.
    if (model_.EditRatioV_H == defaultRatio(before)) {
        model_.EditRatioV_H = defaultRatio(decimalSeparator_);
        refreshAll();
    }
    // The chart window writes its numbers with the separator it was made with.
    if (chartWindow_ != nullptr && before != decimalSeparator_) {
        const bool shown = chartWindow_->isVisible();
        delete chartWindow_;
        chartWindow_ = nullptr;
        if (shown) {
            openCycleChart();
        }
    }
    updateSeparatorStatus();
}

void TForm1::updateSeparatorStatus() {
    QString text = QStringLiteral("Десятичный разделитель: %1")
                       .arg(QString::fromUtf8(separatorName(decimalSeparator_)));
    if (separatorChoice_ == settings::SeparatorChoice::System) {
        text += QStringLiteral(" (как в системе)");
    }
    separatorStatus_->setText(text);
}

// "Диаграмма цикла…" and "Руководство" (F1) before "Выйти"; F10 opens the
// menu.
void TForm1::buildDesktopItems() {
    cycleChartItem_ =
        N1->addAction(QStringLiteral("&Диаграмма цикла…"), this, &TForm1::openCycleChart);
    cycleChartItem_->setObjectName(QStringLiteral("cycleChartItem"));
    N1->setToolTipsVisible(true);
    connect(N1, &QMenu::aboutToShow, this, [this] {
        const QString why = cycleChartUnavailable();
        cycleChartItem_->setEnabled(why.isEmpty());
        cycleChartItem_->setToolTip(why);
    });
    guideItem_ = N1->addAction(QStringLiteral("&Руководство"), this,
                               [this] { helpaction::openGuide(this, *dialogs_); });
    guideItem_->setObjectName(QStringLiteral("guideItem"));
    guideItem_->setShortcut(QKeySequence(Qt::Key_F1));
    N1->addSeparator();
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { MainMenu1->setActiveAction(N1->menuAction()); });
}

StringGrid* TForm1::addGrid(form::Grid& grid, QWidget* parent, const char* name, QRect geometry,
                            int colWidth, const QString& accessibleName) {
    auto* view = named(new StringGrid(grid, parent), name, accessibleName);
    view->setGeometry(geometry);
    view->setDefaultColWidth(colWidth);
    grids_.push_back(view);
    tableEditing_->attach(view);
    return view;
}

void TForm1::buildPage1() {
    TabSheet1 = page(PageControl1, "TabSheet1", QStringLiteral("Исходные данные"));
    auto* box1 = groupBox(TabSheet1, "GroupBox1",
                          QStringLiteral("Размеры партий продуктов [кг] [?]"), {0, 3, 217, 222});
    auto* count = label(box1, "Label1", QStringLiteral("Количество продуктов"), {10, 26});
    SpinEdit3 = spinEdit(box1, "SpinEdit3", {134, 23, 72, 22}, form::kMinProducts,
                         form::kMaxProducts, count);
    auto* batch =
        addGrid(model_.StringGrid1, box1, "StringGrid1", {4, 51, 202, 118}, 90, box1->title());
    batch->setLightFixedCells(true);
    batch->setFaceColoredBackground(true);
    batch->setRowMoving(true);
    connect(batch, &StringGrid::rowMoved, this, [this, batch](int from, int to) {
        model_.StringGrid1.moveRow(from, to);
        batch->reload();
        history_->record(QStringLiteral("перенос строки"));
    });
    RadioGroup1 =
        groupBox(box1, "RadioGroup1", QStringLiteral("Вариант расчета"), {3, 175, 203, 44});
    radioItems_ = new QButtonGroup(RadioGroup1);
    const QString items[] = {QStringLiteral("Минимальный размер"),
                             QStringLiteral("Максимальный размер")};
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(items[i], RadioGroup1);
        item->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        item->setGeometry(8, 14 + 14 * i, 190, 15);
        radioItems_->addButton(item, i);
    }
    connect(radioItems_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            RadioGroup1Click(id);
        }
    });
    auto* box2 = groupBox(TabSheet1, "GroupBox2",
                          QStringLiteral("Плотности входных потоков [кг/м^3]"), {223, 3, 225, 222});
    addGrid(model_.StringGrid2, box2, "StringGrid2", {7, 23, 215, 186}, 95, box2->title());
    auto* box3 =
        groupBox(TabSheet1, "GroupBox3", QStringLiteral("Плотности добавочных потоков [кг/м^3]"),
                 {462, 3, 225, 222});
    addGrid(model_.StringGrid3, box3, "StringGrid3", {3, 23, 218, 186}, 95, box3->title());
    auto* box4 = groupBox(TabSheet1, "GroupBox4", QStringLiteral("Коэффицинеты расхода"),
                          {0, 231, 361, 200});
    addGrid(model_.StringGrid4, box4, "StringGrid4", {4, 16, 349, 169}, 80, box4->title());
    auto* box5 = groupBox(TabSheet1, "GroupBox5", QStringLiteral("Расходные коэффициенты"),
                          {367, 231, 266, 200});
    addGrid(model_.StringGrid5, box5, "StringGrid5", {3, 16, 254, 169}, 80, box5->title());
    auto* box6 = groupBox(TabSheet1, "GroupBox6", QStringLiteral("Диаметры штуцеров [м]"),
                          {0, 437, 521, 172});
    addGrid(model_.StringGrid6, box6, "StringGrid6", {3, 24, 510, 137}, 120, box6->title());
    Button2 = button(TabSheet1, "Button2", QStringLiteral("&Далее"), {626, 604, 75, 25});
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
}

ScrollBox* TForm1::buildHeatBox(QGroupBox* group, bool heating) {
    auto* box = named(new ScrollBox(group), heating ? "ScrollBox1" : "ScrollBox2", group->title());
    box->setGeometry(2, 15, group->width() - 4, group->height() - 17);
    const char* names[] = {heating ? "Label2" : "Label5", heating ? "Label3" : "Label6",
                           heating ? "Label4" : "Label7", heating ? "Label8" : "Label9"};
    const int lefts[] = {106, 206, 294, 406};
    // The titles stand above the first row and stay in view while rows scroll.
    QWidget* titles = box->header(kFirstRowTop);
    for (int i = 0; i < 4; ++i) {
        label(titles, names[i], rowColumnTitle(i + 1, heating), {lefts[i], 24});
    }
    return box;
}

void TForm1::buildPage2() {
    TabSheet2 = page(PageControl1, "TabSheet2", QStringLiteral("Теплообменные операции"));
    auto* heat = groupBox(TabSheet2, "GroupBox18", QStringLiteral("Операция нагревания [?]"),
                          {3, 3, 693, 191});
    ScrollBox1 = buildHeatBox(heat, true);
    auto* cool = groupBox(TabSheet2, "GroupBox11", QStringLiteral("Операция охлаждения [?]"),
                          {3, 200, 693, 189});
    ScrollBox2 = buildHeatBox(cool, false);
    auto* box15 =
        groupBox(TabSheet2, "GroupBox15",
                 QStringLiteral("Коэффициенты тепелопередачи [Вт/(К*м^2)]"), {3, 395, 249, 198});
    StringGrid11 =
        addGrid(model_.StringGrid11, box15, "StringGrid11", {13, 18, 228, 167}, 95, box15->title());
    auto* box17 =
        groupBox(TabSheet2, "GroupBox17", QStringLiteral("Длительность химической реакции [ч]"),
                 {258, 395, 210, 198});
    StringGrid12 =
        addGrid(model_.StringGrid12, box17, "StringGrid12", {3, 16, 198, 169}, 75, box17->title());
    auto* box14 = groupBox(TabSheet2, "GroupBox14", QStringLiteral("Теплоемкость [Дж/(кг*К)] [?]"),
                           {474, 395, 222, 198});
    StringGrid13 =
        addGrid(model_.StringGrid13, box14, "StringGrid13", {3, 16, 216, 169}, 65, box14->title());
    Button6 = button(TabSheet2, "Button6", QStringLiteral("&Далее"), {625, 606, 75, 24});
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    // Below the page at the design size and without a command: hidden, so
    // that a maximised window shows no button that does nothing.
    Button4 = button(TabSheet2, "Button4", QStringLiteral("&Назад"), {3, 802, 75, 25});
    Button5 = button(TabSheet2, "Button5", QStringLiteral("&Далее"), {753, 802, 75, 25});
    Button4->hide();
    Button5->hide();
}

void TForm1::buildPage3() {
    TabSheet4 = page(PageControl1, "TabSheet4", QStringLiteral("Аппараты и мерники"));
    auto* tanks = groupBox(TabSheet4, "GroupBox9", QStringLiteral("Стадартный ряд мерников"),
                           {0, 3, 700, 174});
    auto* tankCount = label(tanks, "Label18", QStringLiteral("Количество мерников"), {21, 29});
    SpinEdit2 = spinEdit(tanks, "SpinEdit2", {150, 28, 121, 22}, form::kMinSeries, form::kMaxSeries,
                         tankCount);
    auto* capacity =
        addGrid(model_.Capacity, tanks, "Capacity", {3, 56, 685, 97}, 64, tanks->title());
    capacity->setFaceColoredBackground(true);
    auto* machines =
        groupBox(TabSheet4, "GroupBox8", QStringLiteral("Стандартный ряд емкостных аппаратов"),
                 {0, 183, 700, 178});
    auto* machineCount =
        label(machines, "Label17", QStringLiteral("Количество аппаратов"), {15, 24});
    SpinEdit1 = spinEdit(machines, "SpinEdit1", {138, 21, 121, 22}, form::kMinSeries,
                         form::kMaxSeries, machineCount);
    auto* apparatus =
        addGrid(model_.Apparatus, machines, "Apparatus", {11, 49, 677, 89}, 60, machines->title());
    apparatus->setDefaultRowHeight(30);
    auto* ratio = label(machines, "Label67", QStringLiteral("Отношение диаметра аппарата к высоте"),
                        {9, 147});
    EditRatioV_H = named(new QLineEdit(machines), "EditRatioV_H", ratio->text());
    EditRatioV_H->setGeometry(225, 144, 48, 21);
    ratio->setBuddy(EditRatioV_H);
    connect(EditRatioV_H, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_.EditRatioV_H = text.toStdString(); });
    auto* fill =
        groupBox(TabSheet4, "GroupBox7",
                 QStringLiteral("Коэффициент заполнения мерников и аппаратов"), {0, 367, 700, 170});
    addGrid(model_.StringGrid14, fill, "StringGrid14", {20, 30, 677, 137}, 145, fill->title());
    Button7 = button(TabSheet4, "Button7", QStringLiteral("&Далее"), {626, 604, 75, 25});
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
}

// In a window smaller than the design the input pages scroll; their buttons
// stay at the bottom right, where the window puts them.
void TForm1::scrollSmallPages() {
    new PageScroll(TabSheet1, {Button2});
    new PageScroll(TabSheet2, {Button6, Button4, Button5});
    new PageScroll(TabSheet4, {Button7});
}

void TForm1::buildPage4() {
    TabSheet3 = page(PageControl1, "TabSheet3", QStringLiteral("Расчеты"));
    RichEdit1 = named(new RichEdit(TabSheet3), "RichEdit1", QStringLiteral("Отчет"));
    RichEdit1->setGeometry(0, 0, 705, 600);
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setDialogs(dialogs_);
    RichEdit1->setChartCommand([this] { openCycleChart(); },
                               [this] { return cycleChartUnavailable(); });
    // The report is written in black and red, so it keeps a light paper
    // whatever the window's colours are.
    QPalette paper = RichEdit1->palette();
    paper.setColor(QPalette::Base, Qt::white);
    paper.setColor(QPalette::Text, Qt::black);
    RichEdit1->setPalette(paper);
    Расчитать = button(TabSheet3, "Расчитать", QStringLiteral("Расчитать"), {530, 605, 75, 25});
    connect(Расчитать, &QPushButton::clicked, this, &TForm1::РасчитатьClick);
    Button1 = button(TabSheet3, "Button1", QStringLiteral("Очистить поле"), {611, 605, 89, 25});
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    reportFind_ = new ReportFind(RichEdit1, TabSheet3, this,
                                 [this] { PageControl1->setCurrentWidget(TabSheet3); });
}

void TForm1::connectCounts() {
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm1::SpinEdit1Change);
    connect(SpinEdit2, &QSpinBox::valueChanged, this, &TForm1::SpinEdit2Change);
    connect(SpinEdit3, &QSpinBox::valueChanged, this, &TForm1::SpinEdit3Change);
    for (QSpinBox* spin : {SpinEdit1, SpinEdit2, SpinEdit3}) {
        spin->installEventFilter(this);
    }
}

// ---- Bringing the widgets in line with the model ----

void TForm1::refreshAll() {
    const std::pair<QSpinBox*, int> counts[] = {{SpinEdit1, model_.SpinEdit1()},
                                                {SpinEdit2, model_.SpinEdit2()},
                                                {SpinEdit3, model_.SpinEdit3()}};
    for (const auto& [spin, value] : counts) {
        if (spin->value() != value) {
            const QSignalBlocker blocker(spin);
            spin->setValue(value);
        }
    }
    refreshGrids();
    refreshRows();
    const QString ratio = QString::fromStdString(model_.EditRatioV_H);
    if (EditRatioV_H->text() != ratio) {
        EditRatioV_H->setText(ratio);
    }
    if (QAbstractButton* item = radioItems_->button(model_.RadioGroup1)) {
        const QSignalBlocker blocker(radioItems_);
        item->setChecked(true);
    }
}

void TForm1::refreshGrids() {
    for (StringGrid* grid : grids_) {
        grid->reload();
    }
}

void TForm1::refreshRows() {
    syncRows(rowListHeat_, model_.rowListHeat, ScrollBox1, true);
    syncRows(rowListCool_, model_.rowListCool, ScrollBox2, false);
    fixPage2TabOrder();
}

// Destroys surplus row widgets from the end, creates missing ones, then
// shows the model's ticks and texts.
void TForm1::syncRows(std::vector<HeatRowWidgets>& widgets, std::vector<form::HeatRow>& rows,
                      ScrollBox* box, bool heating) {
    while (widgets.size() > rows.size()) {
        widgets.back().destroy();
        widgets.pop_back();
    }
    while (widgets.size() < rows.size()) {
        const int index = static_cast<int>(widgets.size());
        widgets.push_back(createHeatRow(index, box->content()));
        connectRow(widgets.back(), rows, index, heating);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        HeatRowWidgets& row = widgets[i];
        const form::HeatRow& values = rows[i];
        {
            const QSignalBlocker blocker(row.check);
            row.check->setChecked(values.check);
        }
        row.applyCheck(values.check);
        const std::string* texts[] = {&values.startTemp, &values.endTemp, &values.agentTemp,
                                      &values.selfHeat};
        for (int n = 1; n <= 4; ++n) {
            const QString text = QString::fromStdString(*texts[n - 1]);
            if (row.edit(n)->text() != text) {
                row.edit(n)->setText(text);
            }
        }
    }
    box->fitContent();
}

void TForm1::connectRow(const HeatRowWidgets& widgets, std::vector<form::HeatRow>& rows, int index,
                        bool heating) {
    QCheckBox* check = widgets.check;
    connect(check, &QCheckBox::toggled, this, [this, check, heating] {
        heating ? CheckBoxClickHeat(check) : CheckBoxClickCool(check);
        history_->record(heating ? QStringLiteral("отметка нагревания")
                                 : QStringLiteral("отметка охлаждения"));
    });
    const auto at = static_cast<std::size_t>(index);
    std::string form::HeatRow::*fields[] = {&form::HeatRow::startTemp, &form::HeatRow::endTemp,
                                            &form::HeatRow::agentTemp, &form::HeatRow::selfHeat};
    const QString operation = heating ? QStringLiteral("Нагревание") : QStringLiteral("Охлаждение");
    for (int n = 1; n <= 4; ++n) {
        widgets.edit(n)->setAccessibleName(
            QStringLiteral("%1, продукт %2: %3")
                .arg(operation, QString::number(index + 1), rowColumnTitle(n, heating)));
        auto field = fields[n - 1];
        // Also the field's own undo while it is edited changes the model.
        connect(widgets.edit(n), &QLineEdit::textChanged, this,
                [&rows, at, field](const QString& text) { rows[at].*field = text.toStdString(); });
        connect(widgets.edit(n), &QLineEdit::editingFinished, this, [this, operation, n, heating] {
            history_->record(operation.toLower() + QStringLiteral(": ") +
                             rowColumnTitle(n, heating));
        });
    }
    for (QWidget* widget :
         {static_cast<QWidget*>(check), static_cast<QWidget*>(widgets.startTemp),
          static_cast<QWidget*>(widgets.endTemp), static_cast<QWidget*>(widgets.agentTemp),
          static_cast<QWidget*>(widgets.selfHeat)}) {
        widget->show();
    }
}

// Rows made later would otherwise come last in the focus chain.
void TForm1::fixPage2TabOrder() {
    std::vector<QWidget*> order;
    for (const auto* rows : {&rowListHeat_, &rowListCool_}) {
        for (const HeatRowWidgets& row : *rows) {
            order.insert(order.end(),
                         {row.check, row.startTemp, row.endTemp, row.agentTemp, row.selfHeat});
        }
    }
    order.insert(order.end(),
                 {StringGrid11, StringGrid12, StringGrid13, Button6, Button4, Button5});
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void TForm1::keepFocusVisible(QWidget* focused) {
    for (ScrollBox* box : {ScrollBox1, ScrollBox2}) {
        if (focused && box->content()->isAncestorOf(focused)) {
            box->ensureWidgetVisible(focused);
        }
    }
}

// ---- Window events ----

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // A count changes by the wheel only when it has the focus; otherwise the
    // wheel goes on to the widgets under it.
    if (event->type() == QEvent::Wheel) {
        auto* spin = qobject_cast<QSpinBox*>(watched);
        if (spin && !spin->hasFocus()) {
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::Resize) {
        if (watched == PageControl1) {
            FormResize();
        } else if (watched == TabSheet3) {
            // The report pane spans the page's width.
            RichEdit1->resize(TabSheet3->width(), RichEdit1->height());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The status bar keeps saying what just happened: a menu item passed over
// with the pointer has no tip to put in its place.
bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        return true;
    }
    return QMainWindow::event(event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
}

// The page control is the client area: the buttons keep their distance from
// its bottom and right edge. The page control never gets smaller than
// 430 x 420, but the window can where no window manager holds it to its
// minimum; then the window is brought back to a client of that size.
void TForm1::FormResize() {
    placeForClientSize(PageControl1->width(), PageControl1->height());
    const int statusHeight = statusBar()->isVisible() ? statusBar()->height() : 0;
    const QSize client(width(), height() - PageControl1->y() - statusHeight);
    if (client.width() >= kMinClientWidth && client.height() >= kMinClientHeight) {
        refusedClient_ = QSize();
        return;
    }
    if (client == refusedClient_ ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        return;
    }
    refusedClient_ = client;
    resize(std::max(width(), kMinClientWidth),
           PageControl1->y() + std::max(client.height(), kMinClientHeight) + statusHeight);
}

void TForm1::placeForClientSize(int width, int height) {
    for (QPushButton* push : {Button1, Button2, Button6, Button7, Расчитать}) {
        push->move(push->x(), height - 55);
    }
    RichEdit1->resize(RichEdit1->width(), height - 60);
    if (width > 300) {
        for (QPushButton* push : {Расчитать, Button2, Button6, Button7}) {
            push->move(width - 90, push->y());
        }
        Button1->move(width - 190, Button1->y());
    }
    reportFind_->setGeometry(4, height - 55, std::max(0, Button1->x() - 12), 25);
}

// Esc presses "&Далее" while the first page is shown, as its cancel button.
void TForm1::escapePressed() {
    if (PageControl1->currentWidget() == TabSheet1) {
        Button2->click();
    }
}

// ---- Commands ----

bool TForm1::runCommand(const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const form::PlanRejected& rejected) {
        dialogs_->message(this, QString::fromStdString(rejected.what()));
        editPlan(rejected.product(), rejected.field());
    } catch (const numbers::InputRejected& rejected) {
        dialogs_->message(this, QString::fromStdString(rejected.what()));
        showFaultyCell(form::FaultyCell::find(model_, rejected.what()), false);
    } catch (const numbers::UnreadableInput& unreadable) {
        showFaultyCell(form::FaultyCell::holding(model_, unreadable.text()), false);
        reportUnreadable(unreadable.what());
    } catch (const std::bad_alloc&) {
        dialogs_->error(this, QString::fromUtf8(results::kOutOfMemory));
    } catch (const std::exception& failure) {
        dialogs_->error(this, withSeparatorHint(failure, decimalSeparator_));
    }
    return false;
}

void TForm1::nextPageIfValid(const std::optional<std::string>& fault, QWidget* sheet) {
    if (fault) {
        dialogs_->message(this, QString::fromStdString(*fault));
        showFaultyCell(form::FaultyCell::find(model_, *fault), true);
        return;
    }
    PageControl1->setCurrentIndex(PageControl1->indexOf(sheet) + 1);
}

void TForm1::showFaultyCell(const std::optional<form::FaultyCell>& fault, bool focus) {
    if (!fault) {
        return;
    }
    if (fault->grid) {
        for (StringGrid* view : grids_) {
            if (&view->gridModel()->grid() == fault->grid) {
                view->showCell(fault->col, fault->row);
                if (focus) {
                    view->setFocus();
                }
            }
        }
        return;
    }
    const auto& rows = fault->cooling ? rowListCool_ : rowListHeat_;
    QLineEdit* edit = rows.at(static_cast<std::size_t>(fault->product)).edit(fault->field);
    (fault->cooling ? ScrollBox2 : ScrollBox1)->ensureWidgetVisible(edit);
    if (focus) {
        edit->setFocus();
    }
}

void TForm1::Button2Click() {
    nextPageIfValid(form::Button2Click(model_), TabSheet1);
}
void TForm1::Button6Click() {
    nextPageIfValid(form::Button6Click(model_), TabSheet2);
}
void TForm1::Button7Click() {
    nextPageIfValid(form::Button7Click(model_), TabSheet4);
}

void TForm1::SpinEdit1Change() {
    model_.setSpinEdit1(SpinEdit1->value());
    refreshAll();
    history_->record(QStringLiteral("количество аппаратов"), kApparatusCountStep);
}

void TForm1::SpinEdit2Change() {
    model_.setSpinEdit2(SpinEdit2->value());
    refreshAll();
    history_->record(QStringLiteral("количество мерников"), kTankCountStep);
}

void TForm1::SpinEdit3Change() {
    model_.setSpinEdit3(SpinEdit3->value());
    refreshAll();
    history_->record(QStringLiteral("количество продуктов"), kProductCountStep);
}

void TForm1::CheckBoxClickHeat(QCheckBox* sender) {
    const int n = getCheckBoxNumber(sender, rowListHeat_);
    model_.rowListHeat.at(static_cast<std::size_t>(n)).check = sender->isChecked();
    rowListHeat_[static_cast<std::size_t>(n)].applyCheck(sender->isChecked());
}

void TForm1::CheckBoxClickCool(QCheckBox* sender) {
    const int n = getCheckBoxNumber(sender, rowListCool_);
    model_.rowListCool.at(static_cast<std::size_t>(n)).check = sender->isChecked();
    rowListCool_[static_cast<std::size_t>(n)].applyCheck(sender->isChecked());
}

void TForm1::RadioGroup1Click(int index) {
    model_.RadioGroup1 = index;
}

void TForm1::Button1Click() {
    RichEdit1->clear();
}

// Calculate: lines written before an error stay; the report is never
// cleared here.
void TForm1::РасчитатьClick() {
    QElapsedTimer timer;
    timer.start();
    calculatedForm_.reset();
    const results::Calculation done =
        results::calculateCommand(model_, state_, *RichEdit1, decimalSeparator_);
    lastRun_ = done.run;
    if (!done.endedEarly()) {
        calculatedForm_ = model_;
    }
    showEnding(done);
    RichEdit1->showLatestReport();
    keepChartCurrent();
    showCalculationStatus(timer.elapsed());
}

void TForm1::showCalculationStatus(qint64 milliseconds) {
    const QString took = QStringLiteral(" (%1 мс)").arg(milliseconds);
    if (!lastRun_) {
        statusBar()->showMessage(QStringLiteral("Расчет остановлен сообщением или ошибкой") + took);
        return;
    }
    statusBar()->showMessage(QStringLiteral("Расчет: решение ") +
                             QString::fromStdString(results::endingText(*lastRun_)) + took);
}

void TForm1::reportUnreadable(const char* error) {
    const char other = decimalSeparator_ == ',' ? '.' : ',';
    if (!numbers::separatorHint(error, decimalSeparator_)) {
        dialogs_->error(this, QString::fromUtf8(error));
        return;
    }
    const QString text =
        QString::fromUtf8(error) + QLatin1Char('\n') +
        QStringLiteral("Число записано с разделителем «%1», а выбран разделитель «%2».")
            .arg(QString(QLatin1Char(other)), QString(QLatin1Char(decimalSeparator_)));
    if (!dialogs_->offer(this, text,
                         QStringLiteral("Выбрать «%1» и рассчитать").arg(QLatin1Char(other)))) {
        return;
    }
    const auto choice = other == systemDecimalSeparator() ? settings::SeparatorChoice::System
                        : other == ','                    ? settings::SeparatorChoice::Comma
                                                          : settings::SeparatorChoice::Point;
    // After the command that failed has ended.
    QTimer::singleShot(0, this, [this, choice] {
        chooseDecimalSeparator(choice, true);
        РасчитатьClick();
    });
}

// The box of a message or an error that ended Calculate, and the input it
// refused.
void TForm1::showEnding(const results::Calculation& done) {
    if (done.run.ending == results::VariantRun::Ending::Message) {
        dialogs_->message(this, QString::fromStdString(done.run.text));
    } else if (done.run.ending == results::VariantRun::Ending::Error) {
        reportUnreadable(done.run.text.c_str());
    }
    if (const auto planInput = done.faultyPlanInput()) {
        editPlan(planInput->product, planInput->field);
    }
    showFaultyCell(done.faultyCell, false);
}

QString TForm1::cycleChartUnavailable() const {
    if (!lastRun_) {
        return QStringLiteral("Диаграмма появится после расчета, нашедшего решение");
    }
    return QString::fromStdString(results::noResultsReason(*lastRun_));
}

void TForm1::openCycleChart() {
    if (chartWindow_ == nullptr) {
        chartWindow_ = new CycleChartWindow(dialogs_, decimalSeparator_, this);
        chartWindow_->setWindowFlag(Qt::Window);
    }
    keepChartCurrent();
    chartWindow_->show();
    chartWindow_->raise();
    chartWindow_->activateWindow();
}

void TForm1::keepChartCurrent() {
    if (chartWindow_ == nullptr) {
        return;
    }
    if (lastRun_ && !lastRun_->endedEarly() && calculatedForm_) {
        chartWindow_->showCalculation(*calculatedForm_, *lastRun_);
    } else {
        chartWindow_->showNoResults(cycleChartUnavailable());
    }
}

// The dialog's edits go into the model as they are made, each a step of
// the history that Ctrl+Z in the dialog takes back; Cancel restores the
// plan as it was when the dialog opened.
void TForm1::editPlan(int current, form::PlanField field) {
    delete planDialog_;
    planDialog_ = new PlanDialog(model_.plan, model_.SpinEdit3(), this);
    PlanDialog* dialog = planDialog_;
    const auto toModel = [this, dialog] { model_.plan = dialog->plan(); };
    tableEditing_->attach(dialog->outputTable(), toModel);
    connect(dialog, &PlanDialog::edited, this, [this, toModel] {
        toModel();
        planEdited();
    });
    connect(dialog, &QDialog::accepted, this, [this, toModel] {
        toModel();
        planEdited();
    });
    connect(dialog, &QDialog::rejected, this, [this, before = model_.plan] {
        model_.plan = before;
        planEdited();
    });
    addHistoryAction(dialog, "planUndoAction", QKeySequence::Undo, true);
    addHistoryAction(dialog, "planRedoAction", QKeySequence::Redo, false);
    dialog->open();
    dialog->makeCurrent(current, field);
}

// Undo and redo of the one history from within the plan dialog, which
// shows the plan they bring back.
void TForm1::addHistoryAction(PlanDialog* dialog, const char* name, QKeySequence::StandardKey keys,
                              bool back) {
    auto* action = new QAction(dialog);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    connect(action, &QAction::triggered, this, [this, dialog, back] {
        dialog->outputTable()->finishEditing();
        back ? history_->undo() : history_->redo();
        dialog->showPlan(model_.plan);
    });
    dialog->addAction(action);
}

// The plan is saved with the project: its edits are steps of the history.
void TForm1::planEdited() {
    history_->record(QStringLiteral("план производства"));
}

void TForm1::openDesignStudy() {
    finishEditing();
    if (studyWindow_ == nullptr) {
        studyWindow_ = new StudyWindow(decimalSeparator_, this);
        studyWindow_->setWindowFlag(Qt::Window);
        connect(studyWindow_, &StudyWindow::settingsChanged, this,
                [this](const results::StudySettings& settings) {
                    model_.study = results::studyInputsOf(settings, decimalSeparator_);
                    history_->record(QStringLiteral("Подбор аппарата"));
                });
        connect(studyWindow_, &StudyWindow::openAsProject, this, &TForm1::openCandidate);
    }
    studyWindow_->setProject(model_);
    studyWindow_->show();
    studyWindow_->raise();
    studyWindow_->activateWindow();
}

void TForm1::openCandidate(const form::Form& candidate) {
    if (!mayDiscardEdits()) {
        return;
    }
    history_->restart();
    model_ = candidate;
    projectFile_.clear();
    refreshAll();
    // Recorded as a step, so the new project counts as not saved.
    history_->record(QStringLiteral("Открыть как проект"));
    updateTitle();
    statusBar()->showMessage(QStringLiteral("Вариант подбора аппарата открыт как новый проект"));
    activateWindow();
}

void TForm1::N2Click() {
    dialogs_->about(
        this, QStringLiteral("О приложении"),
        QStringLiteral("Kalmeno %1\n\nПредварительный расчет многоассортиментного периодического "
                       "химического производства: подбор стандартных аппаратов и мерников, "
                       "размеры партий и длительности циклов.")
            .arg(QStringLiteral(KALMENO_VERSION)));
}

void TForm1::N3Click() {
    saveProject();
}

void TForm1::saveAs() {
    saveWithDialog();
}

bool TForm1::saveProject() {
    return projectFile_.isEmpty() ? saveWithDialog() : saveTo(projectFile_);
}

bool TForm1::saveWithDialog() {
    finishEditing();
    const QString name = dialogs_->saveFileName(this, QStringLiteral(".ini (*.ini)"), nullptr,
                                                filedialogs::saveStart(projectFile_));
    if (name.isEmpty()) {
        return false;
    }
    filedialogs::rememberFolderOf(name);
    const std::string path = project::withIniSuffix(localPath(name));
    const QString file = QFile::decodeName(path.c_str());
    return filedialogs::mayWrite(this, *dialogs_, file) && saveTo(file);
}

bool TForm1::saveTo(const QString& file) {
    finishEditing();
    const std::string path = localPath(file);
    if (!runCommand([this, &path] { project::saveProject(model_, path); })) {
        return false;
    }
    setProjectFile(file);
    history_->markSaved();
    updateTitle();
    statusBar()->showMessage(QStringLiteral("Проект сохранен: ") + QDir::toNativeSeparators(file));
    return true;
}

void TForm1::setProjectFile(const QString& file) {
    projectFile_ = file;
    filedialogs::setCurrentProject(file);
    if (!file.isEmpty()) {
        RecentMenu::add(file);
    }
}

void TForm1::newProject() {
    if (!mayDiscardEdits()) {
        return;
    }
    model_ = form::Form(decimalSeparator_);
    refreshAll();
    setProjectFile(QString());
    history_->restart();
    updateTitle();
    PageControl1->setCurrentWidget(TabSheet1);
    statusBar()->showMessage(QStringLiteral("Новый проект"));
}

void TForm1::N4Click() {
    if (!mayDiscardEdits()) {
        return;
    }
    const QString name =
        dialogs_->openFileName(this, filedialogs::projectFilter(), filedialogs::lastFolder());
    if (!name.isEmpty()) {
        filedialogs::rememberFolderOf(name);
        loadProjectFile(name);
    }
}

void TForm1::openProject(const QString& fileName) {
    if (mayDiscardEdits()) {
        loadProjectFile(fileName);
    }
}

// A file that cannot be read leaves the project, its name and its history
// as they were.
void TForm1::loadProjectFile(const QString& fileName) {
    finishEditing();
    const bool opened =
        runCommand([this, &fileName] { project::loadProject(model_, localPath(fileName)); });
    refreshAll();
    if (opened) {
        setProjectFile(fileName);
        history_->restart();
        updateTitle();
        statusBar()->showMessage(QStringLiteral("Проект открыт: ") +
                                 QDir::toNativeSeparators(fileName));
    }
}

void TForm1::N6Click() {
    close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (mayDiscardEdits()) {
        keepWindowPlace();
        QMainWindow::closeEvent(event);
    } else {
        event->ignore();
    }
}

void TForm1::finishEditing() {
    for (StringGrid* grid : grids_) {
        grid->finishEditing();
    }
}

bool TForm1::mayDiscardEdits() {
    finishEditing();
    if (!history_->hasUnsavedChanges()) {
        return true;
    }
    switch (dialogs_->askSaveChanges(this)) {
        case UnsavedChoice::Save:
            return saveProject();
        case UnsavedChoice::Discard:
            return true;
        default:
            return false;
    }
}

// "Kalmeno — plant.ini", with a star while there are edits not saved.
void TForm1::updateTitle() {
    QString title = QStringLiteral("Kalmeno");
    if (!projectFile_.isEmpty()) {
        title += QStringLiteral(" — ") + QFileInfo(projectFile_).fileName();
    }
    const bool unsaved = history_ != nullptr && !history_->stack()->isClean();
    setWindowTitle(unsaved ? title + QLatin1Char('*') : title);
}

void TForm1::keepWindowPlace() {
    if (isVisible()) {
        settings::setWindowPlace({normalGeometry(), isMaximized()});
    }
}

// Without a remembered place the design size, cut to the screen: a large
// scale factor must not push the window past it.
void TForm1::restoreWindowPlace() {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens << screen->availableGeometry();
    }
    const settings::WindowPlace place = settings::windowPlace();
    if (place.geometry.isValid()) {
        setGeometry(settings::onScreen(place.geometry, screens));
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // Room for the frame the window manager adds.
        const QSize frame(16, 40);
        resize(size().boundedTo(available.size() - frame));
    }
    if (place.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

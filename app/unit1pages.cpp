// The main window's four pages: the widgets laid out as designed, and the
// heating and cooling rows kept in line with the model.
#include "app/unit1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

#include "app/inputhistory.h"
#include "app/pagescroll.h"
#include "app/reportactions.h"
#include "app/reportfind.h"
#include "app/richedit.h"
#include "app/scrollbox.h"
#include "app/stringgrid.h"
#include "app/tableediting.h"
#include "app/windowparts.h"

using windowparts::named;

namespace {

// The top of the first heating or cooling row.
constexpr int kFirstRowTop = 40;

// The geometry is in the parent's coordinates, and no layout manages it. Callers that place
// children inside the box, such as buildHeatBox, read its size back, so the geometry has to be set
// before the box is returned.
QGroupBox* groupBox(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* box = named(new QGroupBox(caption, parent), name);
    box->setGeometry(geometry);
    return box;
}

// Only the position is given. No layout sizes the label, so adjustSize fits it to its text;
// otherwise it would keep a default size that need not match the caption.
QLabel* label(QWidget* parent, const char* name, const QString& text, QPoint position) {
    auto* caption = named(new QLabel(text, parent), name);
    caption->move(position);
    caption->adjustSize();
    return caption;
}

// The caption must already exist: its text becomes the accessible name, and the spin box becomes
// its buddy. setRange also clamps the value, so a new box, which starts at 0, moves up to
// `minimum` when that is greater.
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
    // In a dialog, Enter would press an auto-default button while the user is still typing in a
    // field.
    push->setAutoDefault(false);
    return push;
}

// The sheet is created without a parent; addTab hands it to the tab widget, which owns it from
// then on. Tabs appear in the order of these calls.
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
        // Number 4 lands here, as would a number outside 1..4. It is the one title that depends on
        // the operation.
        default:
            return heating ? QStringLiteral("Самонагревание (ч)")
                           : QStringLiteral("Самоохлаждение (ч)");
    }
}

}  // namespace

// Every grid of the pages comes through here, so that it is both listed in grids_ and attached to
// the table editing. tableEditing_ must therefore exist before the pages are built. Callers that
// need no further access to a grid ignore the returned view.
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
    // No change handler is attached yet; connectCounts does that for the three counts together.
    SpinEdit3 = spinEdit(box1, "SpinEdit3", {134, 23, 72, 22}, form::kMinProducts,
                         form::kMaxProducts, count);
    auto* batch =
        addGrid(model_.StringGrid1, box1, "StringGrid1", {4, 51, 202, 118}, 90, box1->title());
    batch->setLightFixedCells(true);
    batch->setFaceColoredBackground(true);
    batch->setRowMoving(true);
    // The model's row moves first, then the view is reloaded, and the step is recorded last, when
    // both have the new order.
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
    // The index serves as position and as id: item 0 sits at y = 14, item 1 at y = 28. The id is
    // passed explicitly because QButtonGroup would otherwise assign negative ids, and
    // RadioGroup1Click receives this number.
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(items[i], RadioGroup1);
        item->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(i));
        item->setGeometry(8, 14 + 14 * i, 190, 15);
        radioItems_->addButton(item, i);
    }
    // Switching the choice emits idToggled twice, once for the item that goes off and once for the
    // one that goes on. The test lets the second through, so RadioGroup1Click runs once per
    // change, also when code rather than a click checks an item.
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

// Fills the group box except for its border and caption, so the group must already have its final
// geometry. The heating group, 693 by 191, gives a scroll box of 689 by 174. Rows are not created
// here; syncRows adds them to the box's content.
ScrollBox* TForm1::buildHeatBox(QGroupBox* group, bool heating) {
    auto* box = named(new ScrollBox(group), heating ? "ScrollBox1" : "ScrollBox2", group->title());
    box->setGeometry(2, 15, group->width() - 4, group->height() - 17);
    // The label names do not run in sequence: heating has Label2, Label3, Label4 and Label8,
    // cooling has Label5, Label6, Label7 and Label9. Each is paired by index with its left edge
    // and with column title i + 1.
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
    // The three grids of this page are kept in members, unlike those of the first page, because
    // fixPage2TabOrder has to name them when it rebuilds the focus chain after the rows.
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
    // textChanged follows each keystroke and also setText, so the model holds the text even before
    // the edit ends. keepStudyCurrent waits for editingFinished, that is for Enter or the loss of
    // focus, and so does not run on half-typed numbers.
    connect(EditRatioV_H, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_.EditRatioV_H = text.toStdString(); });
    connect(EditRatioV_H, &QLineEdit::editingFinished, this, &TForm1::keepStudyCurrent);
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
    // The sheets and their buttons must exist by now, so this comes after buildPage1, buildPage2
    // and buildPage3. The report page is left out.
    new PageScroll(TabSheet1, {Button2});
    new PageScroll(TabSheet2, {Button6, Button4, Button5});
    new PageScroll(TabSheet4, {Button7});
}

void TForm1::buildPage4() {
    TabSheet3 = page(PageControl1, "TabSheet3", QStringLiteral("Расчеты"));
    RichEdit1 = named(new RichEdit(TabSheet3), "RichEdit1", QStringLiteral("Отчет"));
    RichEdit1->setGeometry(0, 0, 705, 600);
    RichEdit1->setTabChangesFocus(true);
    new ReportActions(*RichEdit1, *dialogs_);
    // Both lambdas look at the window when they are called, not now, so the chart may become
    // available or unavailable after the page is built.
    RichEdit1->setChartCommand([this] { openCycleChart(); },
                               [this] { return cycleChartUnavailable(); });
    Расчитать = button(TabSheet3, "Расчитать", QStringLiteral("Расчитать"), {530, 605, 75, 25});
    connect(Расчитать, &QPushButton::clicked, this, &TForm1::РасчитатьClick);
    Button1 = button(TabSheet3, "Button1", QStringLiteral("Очистить поле"), {611, 605, 89, 25});
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    // The callback brings the report's tab to the front, so that the search can be started while
    // another page is showing.
    reportFind_ = new ReportFind(RichEdit1, TabSheet3, this,
                                 [this] { PageControl1->setCurrentWidget(TabSheet3); });
}

// Needs the spin boxes of pages 1 and 3. Connecting them after they are built also means that a
// value clamped by setRange in spinEdit reaches no handler.
void TForm1::connectCounts() {
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TForm1::SpinEdit1Change);
    connect(SpinEdit2, &QSpinBox::valueChanged, this, &TForm1::SpinEdit2Change);
    connect(SpinEdit3, &QSpinBox::valueChanged, this, &TForm1::SpinEdit3Change);
    for (QSpinBox* spin : {SpinEdit1, SpinEdit2, SpinEdit3}) {
        // The filter is the other half of the StrongFocus policy set in spinEdit: the policy keeps
        // the wheel from giving focus, and the window's eventFilter deals with the wheel event
        // itself.
        spin->installEventFilter(this);
    }
}

// Call this after the model's heating or cooling rows change in number or content. The tab order
// comes last, because it links the widgets that exist once both lists have been synchronised.
void TForm1::refreshRows() {
    syncRows(rowListHeat_, model_.rowListHeat, ScrollBox1, true);
    syncRows(rowListCool_, model_.rowListCool, ScrollBox2, false);
    fixPage2TabOrder();
}

// Destroys surplus row widgets from the end, creates missing ones, then
// shows the model's ticks and texts.
void TForm1::syncRows(std::vector<HeatRowWidgets>& widgets, std::vector<form::HeatRow>& rows,
                      ScrollBox* box, bool heating) {
    // Removing from the end keeps the index of the remaining rows, which connectRow has built into
    // their handlers and accessible names. With 5 widget rows and 3 model rows, rows 5 and 4 go
    // and rows 1 to 3 stay connected as they were. destroy() must run before pop_back drops the
    // pointers.
    while (widgets.size() > rows.size()) {
        widgets.back().destroy();
        widgets.pop_back();
    }
    while (widgets.size() < rows.size()) {
        // Taken before push_back, the size is the zero-based index of the new row, and so the
        // index of its model row too.
        const int index = static_cast<int>(widgets.size());
        widgets.push_back(createHeatRow(index, box->content()));
        connectRow(widgets.back(), rows, index, heating);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        HeatRowWidgets& row = widgets[i];
        const form::HeatRow& values = rows[i];
        {
            // Without the blocker, setChecked would emit toggled, and the handler from connectRow
            // would treat a refresh as a user's click and record it in the history.
            const QSignalBlocker blocker(row.check);
            row.check->setChecked(values.check);
        }
        // As the signal is blocked, the row has to be told of the tick directly. This runs even
        // when the tick is unchanged, so that a newly made row gets its state as well.
        row.applyCheck(values.check);
        const std::string* texts[] = {&values.startTemp, &values.endTemp, &values.agentTemp,
                                      &values.selfHeat};
        for (int n = 1; n <= 4; ++n) {
            const QString text = QString::fromStdString(*texts[n - 1]);
            // setText clears the field's undo history and moves the cursor, so a field that
            // already shows the model's text is left alone. Signals are not blocked here:
            // textChanged writes the same text back to the model, which changes nothing.
            if (row.edit(n)->text() != text) {
                row.edit(n)->setText(text);
            }
        }
    }
    box->fitContent();
}

// The text handlers capture the model's vector and an index instead of a pointer to the row, so
// they still find the row after the vector has reallocated. The index is not checked: when the
// model loses rows, syncRows must remove the surplus widgets before their text can change.
void TForm1::connectRow(const HeatRowWidgets& widgets, std::vector<form::HeatRow>& rows, int index,
                        bool heating) {
    QCheckBox* check = widgets.check;
    // The click handler runs before the step is recorded, so the history entry comes after the
    // tick has taken effect. The check box pointer is captured by value, since `widgets` refers to
    // a vector element that may move.
    connect(check, &QCheckBox::toggled, this, [this, check, heating] {
        heating ? CheckBoxClickHeat(check) : CheckBoxClickCool(check);
        history_->record(heating ? QStringLiteral("отметка нагревания")
                                 : QStringLiteral("отметка охлаждения"));
    });
    const auto at = static_cast<std::size_t>(index);
    // The order must match edit(1) to edit(4), the titles of rowColumnTitle and the texts array in
    // syncRows. For n = 3, fields[2] is agentTemp, under the agent temperature title.
    std::string form::HeatRow::*fields[] = {&form::HeatRow::startTemp, &form::HeatRow::endTemp,
                                            &form::HeatRow::agentTemp, &form::HeatRow::selfHeat};
    const QString operation = heating ? QStringLiteral("Нагревание") : QStringLiteral("Охлаждение");
    for (int n = 1; n <= 4; ++n) {
        // The product number is one-based: index 0 with n = 1 reads "Нагревание, продукт 1: t нач
        // (С)". It is fixed here, which holds because rows are added and removed at the end.
        widgets.edit(n)->setAccessibleName(
            QStringLiteral("%1, продукт %2: %3")
                .arg(operation, QString::number(index + 1), rowColumnTitle(n, heating)));
        auto field = fields[n - 1];
        // Also the field's own undo while it is edited changes the model.
        connect(widgets.edit(n), &QLineEdit::textChanged, this,
                [&rows, at, field](const QString& text) { rows[at].*field = text.toStdString(); });
        // The model already has the text through textChanged; the end of the edit merely adds one
        // history step instead of one per keystroke.
        connect(widgets.edit(n), &QLineEdit::editingFinished, this, [this, operation, n, heating] {
            history_->record(operation.toLower() + QStringLiteral(": ") +
                             rowColumnTitle(n, heating));
        });
    }
    // A child widget created after its parent has become visible stays hidden until it is shown
    // explicitly, as happens when the product count is raised.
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
    // setTabOrder puts its second widget right after its first, so the pairs are linked from front
    // to back. One heating and one cooling row give 5 + 5 + 6 = 16 widgets and 15 links. The list
    // holds at least the six fixed widgets, so it is never empty.
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

#include "app/unit1.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QUndoStack>
#include <algorithm>

#include "app/appicon.h"
#include "app/cyclechartwindow.h"
#include "app/dialogs.h"
#include "app/dropopen.h"
#include "app/filedialogs.h"
#include "app/focustabs.h"
#include "app/fonts.h"
#include "app/gridfocus.h"
#include "app/gridmodel.h"
#include "app/inputhelp.h"
#include "app/inputhistory.h"
#include "app/reportfind.h"
#include "app/richedit.h"
#include "app/scrollbox.h"
#include "app/stringgrid.h"
#include "app/studywindow.h"
#include "app/tableediting.h"
#include "app/undokeys.h"
#include "app/windowfit.h"
#include "app/windowparts.h"
#include "form/faultycell.h"
#include "form/pagechecks.h"
#include "userlocale/decimalseparator.h"

namespace {

constexpr int kClientWidth = 713;
constexpr int kClientHeight = 660;
constexpr int kMinClientWidth = 430;
constexpr int kMinClientHeight = 420;
// How long the status bar says which files a drop opens.
constexpr int kDropNoteMs = 8000;

// Count changes typed digit by digit merge into one step per count.
enum CountStep { kApparatusCountStep = 1, kTankCountStep, kProductCountStep };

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
      separatorChoice_(windowparts::choiceFor(decimalSeparator)),
      document_(decimalSeparator) {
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
        document_, [this] { refreshAll(); }, this);
    tableEditing_ = new TableEditing(
        model_, *history_, *dialogs_, [this] { refreshAll(); }, this);
    connect(history_, &InputHistory::unsavedChangesChanged, this, &TForm1::updateTitle);
    // Queued: the model holds the whole change when the study reads it.
    connect(history_->stack(), &QUndoStack::indexChanged, this, &TForm1::keepStudyCurrent,
            Qt::QueuedConnection);
    connect(history_, &InputHistory::unsavedChangesChanged, this, &TForm1::keepStudyCurrent,
            Qt::QueuedConnection);
    // A new window holds a new project, whatever an earlier window had open.
    filedialogs::setCurrentProject(QString());
    updateTitle();
    buildMenu();
    separatorStatus_ = windowparts::named(new QLabel(this), "separatorStatus");
    statusBar()->addPermanentWidget(separatorStatus_);
    updateSeparatorStatus();
    PageControl1 = windowparts::named(new FocusMarkTabWidget(this), "PageControl1");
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
    new DropOpen(
        this, [this](const QString& file) { openDroppedProject(file); },
        [this] {
            statusBar()->showMessage(
                QStringLiteral("Открыть можно только файл проекта (*.ini), перетащив его в окно"),
                kDropNoteMs);
        });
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
    keepStudyCurrent();
}

void TForm1::Button1Click() {
    RichEdit1->clear();
}

void TForm1::N2Click() {
    dialogs_->about(
        this, QStringLiteral("О приложении"),
        QStringLiteral("Kalmeno %1\n\nПредварительный расчет многоассортиментного периодического "
                       "химического производства: подбор стандартных аппаратов и мерников, "
                       "размеры партий и длительности циклов.")
            .arg(QStringLiteral(KALMENO_VERSION)));
}

void TForm1::N6Click() {
    close();
}

void TForm1::finishEditing() {
    for (StringGrid* grid : grids_) {
        grid->finishEditing();
    }
}

void TForm1::keepWindowPlace() {
    if (isVisible()) {
        const QRect place = normalGeometry();
        settings::setWindowPlace(
            {windowfit::fitted(place, windowfit::availableFor(place), windowfit::frameOf(this)),
             isMaximized()});
    }
    if (chartWindow_ != nullptr && chartWindow_->isVisible()) {
        windowfit::savePlace(chartWindow_, QString::fromLatin1(kChartPlaceKey));
    }
    if (studyWindow_ != nullptr && studyWindow_->isVisible()) {
        windowfit::savePlace(studyWindow_, QString::fromLatin1(kStudyPlaceKey));
    }
}

// Without a remembered place the design size; either cut to the screen, so
// that a large scale factor, another screen or a damaged settings file never
// opens the window past it.
void TForm1::restoreWindowPlace() {
    const settings::WindowPlace place = settings::windowPlace();
    if (place.geometry.isValid()) {
        setGeometry(windowfit::fitted(place.geometry, windowfit::availableFor(place.geometry)));
    } else {
        windowfit::fitSize(this);
    }
    if (place.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

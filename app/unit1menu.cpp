// The main window's menus: the project's items, the edit menu with undo and
// redo, and the desktop's own items.
#include "app/unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QUndoStack>
#include <utility>

#include "app/dialogs.h"
#include "app/helpaction.h"
#include "app/inputhistory.h"
#include "app/look.h"
#include "app/recentmenu.h"
#include "app/windowparts.h"

using windowparts::named;

namespace {

// "Отменить: вставка 3×2", greyed while there is nothing to undo.
void nameHistoryItem(QAction* item, const QString& verb, QUndoStack* stack, bool redo) {
    // The lambda copies its captures because it runs again long after this function has returned,
    // each time the stack signals a change.
    const auto update = [item, verb, stack, redo] {
        const QString step = redo ? stack->redoText() : stack->undoText();
        // A step without a text leaves the bare verb. Whether the item is enabled is asked of the
        // stack separately, so such a step can still be undone or redone.
        item->setText(step.isEmpty() ? verb : verb + QStringLiteral(": ") + step);
        item->setEnabled(redo ? stack->canRedo() : stack->canUndo());
    };
    // With the item as context object, the connection ends when the item is destroyed, so the
    // update can't touch a dead action.
    QObject::connect(stack, &QUndoStack::indexChanged, item, update);
    QObject::connect(stack, &QUndoStack::cleanChanged, item, update);
    // The signals report changes only. Without this first run the items would stay enabled on an
    // empty history until the first edit.
    update();
}

}  // namespace

// The letters after "&" are the menus' keyboard accelerators; the texts
// shown stay as they are.
void TForm1::buildMenu() {
    MainMenu1 = named(menuBar(), "MainMenu1");
    N1 = named(MainMenu1->addMenu(QStringLiteral("&Меню")), "N1");
    // Creates N3 and N4, so it has to run before they get their object names below. The order of
    // these calls is also the order of the items in the menu.
    buildFileItems();
    // The lambda lets editPlan() use its default arguments, so the dialog opens with the fund (-1)
    // current.
    planAction_ =
        N1->addAction(QStringLiteral("&План производства…"), this, [this] { editPlan(); });
    planAction_->setObjectName(QStringLiteral("planAction"));
    N1->addAction(QStringLiteral("Подбор &аппарата…"), this, &TForm1::openDesignStudy)
        ->setObjectName(QStringLiteral("studyAction"));
    N5 = N1->addSeparator();
    buildDesktopItems();
    N6 = N1->addAction(QStringLiteral("В&ыйти"), this, &TForm1::N6Click);
    N6->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // Reads history_->stack(), so the history must exist before the menus are built.
    buildEditMenu();
    buildViewMenu();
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
    // Goes through openProject(), which asks about unsaved edits first; loadProjectFile() alone
    // would replace the project without asking.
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
        // Text still in an open cell editor becomes a step of its own first, so undo takes back
        // that text and not the step before it.
        finishEditing();
        history_->undo();
    });
    undoAction_->setObjectName(QStringLiteral("UndoAction"));
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The verb is passed with its "&" again because each update rewrites the whole text; without
    // it the accelerator would be lost.
    nameHistoryItem(undoAction_, QStringLiteral("&Отменить"), history_->stack(), false);
    redoAction_ = editMenu_->addAction(QStringLiteral("&Повторить"), this, [this] {
        // If this commit pushes a new step, QUndoStack drops the undone ones, and the redo() that
        // follows has nothing to do.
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

// "Вид → Оформление": light, dark or as the desktop is, kept for later
// sessions. A style named at start wins; the items then say so.
void TForm1::buildViewMenu() {
    QMenu* view = named(MainMenu1->addMenu(QStringLiteral("&Вид")), "viewMenu");
    QMenu* looks = view->addMenu(QStringLiteral("&Оформление"));
    looks->setObjectName(QStringLiteral("lookMenu"));
    // QMenu hides the tool tips of its actions by default, and the reason for greyed items is told
    // in one.
    looks->setToolTipsVisible(true);
    // An action group is exclusive by default: choosing one look unchecks the other.
    auto* group = new QActionGroup(looks);
    const std::pair<look::Choice, QString> items[] = {
        {look::Choice::Light, QStringLiteral("&Светлое")},
        {look::Choice::Dark, QStringLiteral("&Темное")},
        {look::Choice::System, QStringLiteral("&Как в системе")}};
    const look::Choice kept = look::keptChoice();
    for (const auto& [choice, text] : items) {
        QAction* item = looks->addAction(text, this, [choice] {
            look::keepChoice(choice);
            look::apply(choice);
        });
        // The name carries the enum's number, so a Choice of value 2 gives "look2"; reordering the
        // enum renames the items.
        item->setObjectName(QStringLiteral("look%1").arg(static_cast<int>(choice)));
        item->setCheckable(true);
        // The mark shows the kept choice even when a style named at start overrides it and the
        // items are greyed.
        item->setChecked(choice == kept);
        item->setEnabled(!look::styleNamedByUser());
        if (look::styleNamedByUser()) {
            item->setToolTip(
                QStringLiteral("Оформление задано при запуске (-style или QT_STYLE_OVERRIDE)"));
        }
        group->addAction(item);
    }
}

// "Диаграмма цикла…" and "Руководство" (F1) before "Выйти"; F10 opens the
// menu.
void TForm1::buildDesktopItems() {
    cycleChartItem_ =
        N1->addAction(QStringLiteral("&Диаграмма цикла…"), this, &TForm1::openCycleChart);
    cycleChartItem_->setObjectName(QStringLiteral("cycleChartItem"));
    N1->setToolTipsVisible(true);
    // Availability is worked out at each opening of the menu, so Calculate and forgetResults()
    // need not update the item. Before the first calculation lastRun_ is empty, so the reason is
    // not: the item is greyed and shows it as its tool tip. After a run with a solution the reason
    // is empty and the item is enabled.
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
    // The menu bar activates actions, not menus, so N1 is passed as its menuAction().
    connect(menuKey, &QShortcut::activated, this,
            [this] { MainMenu1->setActiveAction(N1->menuAction()); });
}

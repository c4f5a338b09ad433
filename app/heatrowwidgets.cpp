/*
 * Creates, places and deletes the widgets of the heat rows, and switches which of them take input.
 * createHeatRow() makes five children of the given parent, with the self time edit enabled to
 * match a box that starts unticked; applyCheck() swaps the two groups once the tick changes.
 * destroy() leaves the row's pointers null, so calling it again does nothing.
 */
#include "app/heatrowwidgets.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

int rowTop(int i) {
    return (i + 1) * 40;
}

// The reference is cleared before its widget goes.
template <typename W>
void destroyWidget(W*& widget) {
    W* doomed = widget;
    widget = nullptr;
    delete doomed;
}

}  // namespace

QLineEdit* HeatRowWidgets::edit(int number) const {
    switch (number) {
        case 1:
            return startTemp;
        case 2:
            return endTemp;
        case 3:
            return agentTemp;
        // Takes 4 and any other number outside 1..3.
        default:
            return selfHeat;
    }
}

void HeatRowWidgets::applyCheck(bool checked) {
    startTemp->setEnabled(checked);
    endTemp->setEnabled(checked);
    agentTemp->setEnabled(checked);
    selfHeat->setEnabled(!checked);
}

void HeatRowWidgets::destroy() {
    destroyWidget(check);
    destroyWidget(startTemp);
    destroyWidget(endTemp);
    destroyWidget(agentTemp);
    destroyWidget(selfHeat);
}

QCheckBox* createCheckBox(int i, QWidget* parent) {
    auto* box = new QCheckBox(QStringLiteral("  %1 Прод.").arg(i + 1), parent);
    box->setGeometry(20, rowTop(i), 70, 25);
    return box;
}

QLineEdit* setEditOfHeatRow(int i, int number, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // Edit 1 starts where the check box ends, 20 + 70 = 90; the formula would give 80, over the
    // caption. Edits 2 to 4 land at 190, 300 and 410.
    const int left = number == 1 ? 90 : 110 * number - 30;
    edit->setGeometry(left, rowTop(i), 80, 20);
    edit->setEnabled(number == 4);
    return edit;
}

HeatRowWidgets createHeatRow(int i, QWidget* parent) {
    HeatRowWidgets row;
    row.check = createCheckBox(i, parent);
    row.startTemp = setEditOfHeatRow(i, 1, parent);
    row.endTemp = setEditOfHeatRow(i, 2, parent);
    row.agentTemp = setEditOfHeatRow(i, 3, parent);
    row.selfHeat = setEditOfHeatRow(i, 4, parent);
    return row;
}

#pragma once

#include <QString>

class QCheckBox;
class QLineEdit;
class QWidget;

// The widgets of one heating or cooling row on its scroll box. The row's
// values live in form::HeatRow; these only show and edit them.
struct HeatRowWidgets {
    QCheckBox* check = nullptr;
    QLineEdit* startTemp = nullptr;
    QLineEdit* endTemp = nullptr;
    QLineEdit* agentTemp = nullptr;
    QLineEdit* selfHeat = nullptr;

    // Edit 1..4 in the order startTemp, endTemp, agentTemp, selfHeat.
    QLineEdit* edit(int number) const;
    // Temperatures for a ticked box, the self time otherwise; texts stay.
    void applyCheck(bool checked);
    // Deletes the five widgets, check box first.
    void destroy();
};

// The check box of row i (from 0): caption two spaces, i + 1, " Прод.".
QCheckBox* createCheckBox(int i, QWidget* parent);
// Edit `number` (1..4) of row i; only the self time (4) starts enabled.
QLineEdit* setEditOfHeatRow(int i, int number, QWidget* parent);
// Builds all five widgets of row i.
HeatRowWidgets createHeatRow(int i, QWidget* parent);

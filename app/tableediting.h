#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "form/blockedit.h"
#include "form/form.h"

class Dialogs;
class InputHistory;
class QWidget;
class StringGrid;

// Clears and pastes of cell blocks in the window's grids: the grids ask,
// the input model does the work, the history records it, and the window
// says what a paste had to leave out.
class TableEditing : public QObject {
    Q_OBJECT
public:
    TableEditing(form::Form& model, InputHistory& history, Dialogs& dialogs,
                 std::function<void()> refreshAll, QWidget* window);

    // `toModel`, where given, brings a grid that is not the model's own
    // into the model before the history records an edit of it.
    void attach(StringGrid* grid, std::function<void()> toModel = {});

    // What a paste that had to leave values out says; empty when all fit.
    static QString leftOutMessage(const form::PasteOutcome& outcome);

private:
    void clear(StringGrid* grid, const form::CellRange& range,
               const std::function<void()>& toModel);
    void cut(StringGrid* grid, const form::CellRange& range, const std::function<void()>& toModel);
    void paste(StringGrid* grid, int col, int row, const QString& text,
               const std::function<void()>& toModel);

    form::Form& model_;
    InputHistory& history_;
    Dialogs& dialogs_;
    std::function<void()> refreshAll_;
    QWidget* window_;
};

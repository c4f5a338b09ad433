/*
 * Turns a grid's edit, clear, cut and paste signals into changes of its cells and steps of the
 * history. Clear, cut and paste share one order: change the cells, reload the view, run `toModel`,
 * then record. A cell edit arrives already made, so it needs only the last two.
 */
#include "app/tableediting.h"

#include <algorithm>
#include <utility>

#include "app/dialogs.h"
#include "app/gridmodel.h"
#include "app/inputhistory.h"
#include "app/stringgrid.h"

// `window` is the parent as well as the owner of messages, so this object goes with it; the
// referenced model, history and dialogs must outlive its use.
TableEditing::TableEditing(form::Form& model, InputHistory& history, Dialogs& dialogs,
                           std::function<void()> refreshAll, QWidget* window)
    : QObject(window),
      model_(model),
      history_(history),
      dialogs_(dialogs),
      refreshAll_(std::move(refreshAll)),
      window_(window) {}

// Each handler keeps its own copy of `toModel`, since the parameter is gone once this returns.
void TableEditing::attach(StringGrid* grid, std::function<void()> toModel) {
    connect(grid, &StringGrid::cellEdited, this, [this, toModel] {
        if (toModel) {
            toModel();
        }
        history_.record(QStringLiteral("правка ячейки"));
    });
    connect(grid, &StringGrid::clearRequested, this,
            [this, grid, toModel](const form::CellRange& range) { clear(grid, range, toModel); });
    connect(grid, &StringGrid::cutRequested, this,
            [this, grid, toModel](const form::CellRange& range) { cut(grid, range, toModel); });
    connect(grid, &StringGrid::pasteRequested, this,
            [this, grid, toModel](int col, int row, const QString& text) {
                paste(grid, col, row, text, toModel);
            });
}

void TableEditing::clear(StringGrid* grid, const form::CellRange& range,
                         const std::function<void()>& toModel) {
    form::clearBlock(grid->gridModel()->grid(), range);
    grid->reload();
    if (toModel) {
        toModel();
    }
    history_.record(QStringLiteral("очистка ячеек"));
}

// The cells go to the clipboard, then are emptied in one step.
void TableEditing::cut(StringGrid* grid, const form::CellRange& range,
                       const std::function<void()>& toModel) {
    // The steps of clear() are repeated here because calling it would record a clearing, not a
    // cut.
    grid->copySelection();
    form::clearBlock(grid->gridModel()->grid(), range);
    grid->reload();
    if (toModel) {
        toModel();
    }
    history_.record(QStringLiteral("вырезание ячеек"));
}

void TableEditing::paste(StringGrid* grid, int col, int row, const QString& text,
                         const std::function<void()>& toModel) {
    const form::PasteOutcome outcome =
        form::pasteBlock(model_, grid->gridModel()->grid(), col, row, text.toStdString());
    // With nothing pasted and nothing left out no step is recorded. A paste that was left out
    // whole goes on, so that its message still appears.
    if (outcome.pastedCells == 0 && outcome.leftOutCells == 0) {
        return;
    }
    // A grid that is not the model's own (the plan's) is not among those
    // the window refreshes.
    grid->reload();
    if (toModel) {
        toModel();
    }
    refreshAll_();
    grid->setCurrentIndex(grid->model()->index(row, col));
    const auto block = form::parseBlock(text.toStdString());
    // The widest line gives the columns: lines of 3, 1 and 2 cells are recorded as 3×3, even when
    // part of the block did not fit.
    std::size_t columns = 0;
    for (const auto& line : block) {
        columns = std::max(columns, line.size());
    }
    history_.record(QStringLiteral("вставка %1×%2").arg(block.size()).arg(columns));
    const QString leftOut = leftOutMessage(outcome);
    if (!leftOut.isEmpty()) {
        dialogs_.message(window_, leftOut);
    }
}

QString TableEditing::leftOutMessage(const form::PasteOutcome& outcome) {
    if (outcome.leftOutCells == 0) {
        return {};
    }
    QString where;
    if (outcome.leftOutRows > 0) {
        where += QStringLiteral(", строк за концом таблицы: %1").arg(outcome.leftOutRows);
    }
    if (outcome.leftOutColumns > 0) {
        where += QStringLiteral(", столбцов за краем таблицы: %1").arg(outcome.leftOutColumns);
    }
    // With 6 values pasted and 4 left out in 2 rows past the end, the numbers read 6, 4, then the
    // rows' clause with 2.
    return QStringLiteral("Блок не поместился в таблицу: вставлено значений %1, не вставлено %2%3.")
        .arg(outcome.pastedCells)
        .arg(outcome.leftOutCells)
        .arg(where);
}

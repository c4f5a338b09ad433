#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "form/edithistory.h"
#include "form/form.h"

class QUndoStack;

// The one edit history of a project's inputs, as the window's undo and redo
// items show it. Widgets write into the model as the user types; a step is
// recorded at the natural end of an edit (a cell editor closing, an edit
// losing the focus, a tick, a count, a paste). form::EditHistory keeps the
// rules and the steps; the stack holds one command per step, so that the
// items name it.
class InputHistory : public QObject {
    Q_OBJECT
public:
    // `refresh` brings the widgets in line after undo or redo changed the
    // model behind them.
    InputHistory(form::Form& model, std::function<void()> refresh, QObject* parent);

    QUndoStack* stack() const { return stack_; }

    // Records what changed since the last step, if anything. Steps with the
    // same merge key that follow each other become one (a count typed digit
    // by digit is one change).
    void record(const QString& text, int mergeKey = -1);
    // What is in the model now is the project as opened or new: no history.
    void restart();
    // What is in the model now is what the project file holds.
    void markSaved();
    // Edits since the last open or save, recorded first.
    bool hasUnsavedChanges();

    void undo();
    void redo();

    // Puts `state` into the model, keeping the ratio and the variant, which
    // no project file holds and no step records; `state` gets what was shown.
    // The next record makes it a step.
    void exchange(form::Form& state);

    // Brings a step back or forth, as the stack's commands do.
    void applyStep(bool back);

signals:
    void unsavedChangesChanged(bool unsaved);

private:
    form::Form& model_;
    form::EditHistory history_;
    std::function<void()> refresh_;
    QUndoStack* stack_;
};

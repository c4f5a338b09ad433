#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>

#include "app/projectdocument.h"

class QUndoStack;

// The one edit history of a project's inputs, as the window's undo and redo
// items show it. Widgets write into the model as the user types; a step is
// recorded at the natural end of an edit (a cell editor closing, an edit
// losing the focus, a tick, a count, a paste). The document's
// form::EditHistory keeps the rules and the steps; the stack follows it with
// one command per step, so that the items name it. Whether the project is
// unsaved is the document's to say.
class InputHistory : public QObject, private ProjectDocument::Listener {
    Q_OBJECT
public:
    // `refresh` brings the widgets in line after undo or redo changed the
    // model behind them.
    InputHistory(ProjectDocument& document, std::function<void()> refresh, QObject* parent);

    QUndoStack* stack() const { return stack_; }

    // Records what changed since the last step, if anything. Steps with the
    // same merge key that follow each other become one (a count typed digit
    // by digit is one change).
    void record(const QString& text, int mergeKey = -1);
    // Edits since the last open or save, recorded first.
    bool hasUnsavedChanges();

    void undo();
    void redo();

    // Brings a step back or forth, as the stack's commands do.
    void applyStep(bool back);

signals:
    void unsavedChangesChanged(bool unsaved);

private:
    void recorded(const QString& text, int mergeKey, ProjectDocument::Recorded how) override;
    void restarted() override;
    void saved() override;
    // The history dropped its oldest steps to stay within its limit: the
    // stack holds one command per step kept, and is clean where the history
    // is saved.
    void followDroppedSteps();

    ProjectDocument& document_;
    std::function<void()> refresh_;
    QUndoStack* stack_;
    std::size_t droppedSeen_ = 0;
};

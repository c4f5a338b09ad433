/*
 * Mirrors the document's edit history in a QUndoStack. record() goes to the document, which calls
 * back recorded() with its verdict, and only then is a command pushed. Undo runs the other way:
 * the stack calls the command, the command calls applyStep(), and that moves the document's
 * history and refreshes the widgets. Both sides must stay at the same position, so undo goes
 * through the stack and not straight to applyStep().
 */
#include "app/inputhistory.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <utility>

namespace {

// One step of the history, named for the undo and redo items.
class ProjectStep : public QUndoCommand {
public:
    ProjectStep(InputHistory& history, const QString& text, int mergeKey)
        : QUndoCommand(text), history_(history), mergeKey_(mergeKey) {}

    void undo() override { history_.applyStep(true); }
    // The model already holds the step when it is pushed.
    void redo() override {
        // QUndoStack::push() calls redo() at once. That first call only sets the flag; later ones,
        // after an undo, really move the history forward.
        if (pushed_) {
            history_.applyStep(false);
        }
        pushed_ = true;
    }
    int id() const override { return mergeKey_; }
    bool mergeWith(const QUndoCommand* later) override;

private:
    InputHistory& history_;
    int mergeKey_;
    bool pushed_ = false;
};

// Tells the last command that the history merged a step into its own, and
// whether that left nothing of it. It is never a step itself.
class MergedStep : public QUndoCommand {
public:
    MergedStep(int mergeKey, bool dropped) : mergeKey_(mergeKey), dropped_(dropped) {
        // An obsolete command is deleted by push() if no command merges it, so this one never
        // stays on the stack.
        setObsolete(true);
    }
    int id() const override { return mergeKey_; }
    bool dropped() const { return dropped_; }

private:
    int mergeKey_;
    bool dropped_;
};

// The stack asks this when both ids are equal and not -1. A second ProjectStep with the same key
// is refused, because the document has already decided to keep it apart. Marking this command
// obsolete makes the stack remove it after the merge.
bool ProjectStep::mergeWith(const QUndoCommand* later) {
    const auto* merged = dynamic_cast<const MergedStep*>(later);
    if (merged == nullptr) {
        return false;
    }
    setObsolete(merged->dropped());
    return true;
}

}  // namespace

InputHistory::InputHistory(ProjectDocument& document, std::function<void()> refresh,
                           QObject* parent)
    : QObject(parent),
      document_(document),
      refresh_(std::move(refresh)),
      stack_(new QUndoStack(this)) {
    document_.setListener(this);
    connect(stack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit unsavedChangesChanged(!clean); });
}

void InputHistory::record(const QString& text, int mergeKey) {
    document_.record(text, mergeKey);
}

void InputHistory::recorded(const QString& text, int mergeKey, ProjectDocument::Recorded how) {
    if (how == ProjectDocument::Recorded::Added) {
        stack_->push(new ProjectStep(*this, text, mergeKey));
    } else {
        stack_->push(new MergedStep(mergeKey, how == ProjectDocument::Recorded::Dropped));
    }
    if (document_.history().droppedSteps() != droppedSeen_) {
        followDroppedSteps();
    }
}

// Steps are dropped only as one is recorded, so every step kept is done.
void InputHistory::followDroppedSteps() {
    // clear() leaves the stack clean, hence resetClean() before the rebuild. setClean() marks the
    // current position, so it must come before the push of step i: with savedIndex() 1 of 3 steps
    // it runs after one push. If no position matches, the stack stays unclean.
    const form::EditHistory& history = document_.history();
    droppedSeen_ = history.droppedSteps();
    stack_->clear();
    stack_->resetClean();
    for (std::size_t i = 0; i < history.count(); ++i) {
        if (history.savedIndex() == i) {
            stack_->setClean();
        }
        const form::EditHistory::Step& step = history.step(i);
        stack_->push(new ProjectStep(*this, QString::fromStdString(step.text), step.mergeKey));
    }
    if (history.savedIndex() == history.count()) {
        stack_->setClean();
    }
}

void InputHistory::restarted() {
    droppedSeen_ = 0;
    stack_->clear();
    stack_->setClean();
    // Sent outright, since cleanChanged is silent when the stack was clean already.
    emit unsavedChangesChanged(false);
}

void InputHistory::saved() {
    stack_->setClean();
}

bool InputHistory::hasUnsavedChanges() {
    record(QString());
    return document_.hasUnsavedChanges();
}

void InputHistory::undo() {
    record(QString());
    stack_->undo();
}

void InputHistory::redo() {
    // If this records a pending edit, the push deletes the undone commands and the redo below
    // finds nothing to do.
    record(QString());
    stack_->redo();
}

void InputHistory::applyStep(bool back) {
    back ? document_.history().undo() : document_.history().redo();
    refresh_();
}

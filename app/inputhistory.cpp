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
        setObsolete(true);
    }
    int id() const override { return mergeKey_; }
    bool dropped() const { return dropped_; }

private:
    int mergeKey_;
    bool dropped_;
};

bool ProjectStep::mergeWith(const QUndoCommand* later) {
    const auto* merged = dynamic_cast<const MergedStep*>(later);
    if (merged == nullptr) {
        return false;
    }
    setObsolete(merged->dropped());
    return true;
}

}  // namespace

InputHistory::InputHistory(form::Form& model, std::function<void()> refresh, QObject* parent)
    : QObject(parent),
      model_(model),
      history_(model),
      refresh_(std::move(refresh)),
      stack_(new QUndoStack(this)) {
    connect(stack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit unsavedChangesChanged(!clean); });
}

void InputHistory::record(const QString& text, int mergeKey) {
    using Recorded = form::EditHistory::Recorded;
    const Recorded recorded = history_.record(text.toStdString(), mergeKey);
    if (recorded == Recorded::Added) {
        stack_->push(new ProjectStep(*this, text, mergeKey));
    } else if (recorded != Recorded::Nothing) {
        stack_->push(new MergedStep(mergeKey, recorded == Recorded::Dropped));
    }
}

void InputHistory::restart() {
    history_.restart();
    stack_->clear();
    stack_->setClean();
    emit unsavedChangesChanged(false);
}

void InputHistory::markSaved() {
    record(QString());
    history_.markSaved();
    stack_->setClean();
}

bool InputHistory::hasUnsavedChanges() {
    record(QString());
    return !stack_->isClean();
}

void InputHistory::undo() {
    record(QString());
    stack_->undo();
}

void InputHistory::redo() {
    record(QString());
    stack_->redo();
}

void InputHistory::applyStep(bool back) {
    back ? history_.undo() : history_.redo();
    refresh_();
}

void InputHistory::exchange(form::Form& state) {
    form::Form shown = model_;
    model_ = state;
    model_.EditRatioV_H = shown.EditRatioV_H;
    model_.RadioGroup1 = shown.RadioGroup1;
    state = std::move(shown);
    refresh_();
}

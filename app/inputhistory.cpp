#include "app/inputhistory.h"

#include <QUndoCommand>
#include <QUndoStack>
#include <utility>

namespace {

// One step: it holds the state that its next undo or redo brings back.
class ProjectStep : public QUndoCommand {
public:
    ProjectStep(InputHistory& history, form::Form before, const QString& text, int mergeKey)
        : QUndoCommand(text), history_(history), other_(std::move(before)), mergeKey_(mergeKey) {}

    void undo() override { history_.exchange(other_); }
    // The model already holds the step when it is pushed.
    void redo() override {
        if (pushed_) {
            history_.exchange(other_);
        }
        pushed_ = true;
    }
    int id() const override { return mergeKey_; }
    // The earlier state stays; a step that ends where it began is dropped.
    bool mergeWith(const QUndoCommand* later) override {
        if (later->id() != id()) {
            return false;
        }
        const auto* step = static_cast<const ProjectStep*>(later);
        setObsolete(step->after_ && other_.sameProject(*step->after_));
        return true;
    }
    void setAfter(const form::Form* after) { after_ = after; }

private:
    InputHistory& history_;
    form::Form other_;
    int mergeKey_;
    bool pushed_ = false;
    const form::Form* after_ = nullptr;  // the model, while the step is pushed
};

}  // namespace

InputHistory::InputHistory(form::Form& model, std::function<void()> refresh, QObject* parent)
    : QObject(parent),
      model_(model),
      recorded_(model),
      refresh_(std::move(refresh)),
      stack_(new QUndoStack(this)) {
    connect(stack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { emit unsavedChangesChanged(!clean); });
}

void InputHistory::record(const QString& text, int mergeKey) {
    if (model_.sameProject(recorded_)) {
        return;
    }
    auto* step = new ProjectStep(*this, recorded_, text, mergeKey);
    step->setAfter(&model_);
    recorded_ = model_;
    stack_->push(step);
}

void InputHistory::restart() {
    recorded_ = model_;
    stack_->clear();
    stack_->setClean();
    emit unsavedChangesChanged(false);
}

void InputHistory::markSaved() {
    record(QString());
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

void InputHistory::exchange(form::Form& state) {
    form::Form shown = model_;
    model_ = state;
    model_.EditRatioV_H = shown.EditRatioV_H;
    model_.RadioGroup1 = shown.RadioGroup1;
    state = std::move(shown);
    recorded_ = model_;
    refresh_();
}

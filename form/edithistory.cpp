#include "form/edithistory.h"

#include <utility>

namespace form {

EditHistory::EditHistory(Form& model) : model_(model), recorded_(model) {}

EditHistory::Recorded EditHistory::record(std::string text, int mergeKey) {
    FormDelta delta = FormDelta::between(recorded_, model_);
    if (delta.empty()) {
        return Recorded::Nothing;
    }
    delta.applyForwards(recorded_);
    dropRedoSteps();
    if (!mayMergeWith(mergeKey)) {
        steps_.push_back({std::move(text), mergeKey, std::move(delta)});
        ++index_;
        return Recorded::Added;
    }
    FormDelta& last = steps_.back().delta;
    last.followBy(std::move(delta));
    if (!last.empty()) {
        return Recorded::Merged;
    }
    steps_.pop_back();
    --index_;
    return Recorded::Dropped;
}

void EditHistory::dropRedoSteps() {
    steps_.resize(index_);
    if (saved_ && *saved_ > index_) {
        saved_.reset();
    }
}

// The saved step stays as it was saved.
bool EditHistory::mayMergeWith(int mergeKey) const {
    return mergeKey != kNoMerge && index_ > 0 && steps_[index_ - 1].mergeKey == mergeKey &&
           saved_ != index_;
}

void EditHistory::undo() {
    if (!canUndo()) {
        return;
    }
    --index_;
    steps_[index_].delta.applyBackwards(model_);
    steps_[index_].delta.applyBackwards(recorded_);
}

void EditHistory::redo() {
    if (!canRedo()) {
        return;
    }
    steps_[index_].delta.applyForwards(model_);
    steps_[index_].delta.applyForwards(recorded_);
    ++index_;
}

void EditHistory::restart() {
    recorded_ = model_;
    steps_.clear();
    index_ = 0;
    saved_ = 0;
}

void EditHistory::markSaved() {
    saved_ = index_;
}

bool EditHistory::hasUnsavedChanges() const {
    return saved_ != index_ || !model_.sameProject(recorded_);
}

std::size_t EditHistory::stepBytes() const {
    std::size_t bytes = steps_.capacity() * sizeof(Step);
    for (const Step& step : steps_) {
        bytes += step.text.capacity() + step.delta.bytes() - sizeof(FormDelta);
    }
    return bytes;
}

}  // namespace form

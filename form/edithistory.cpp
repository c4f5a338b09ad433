/*
 * Keeps undo and redo as a list of differences between two forms: the live model and recorded_,
 * the state after the last step. record() compares the two and brings recorded_ up to date, while
 * undo() and redo() apply one step to both, so the two agree between edits. Steps before index_
 * are done and the rest can be redone. saved_ is a position in the same list, so code that cuts or
 * shifts the list has to adjust both.
 */
#include "form/edithistory.h"

#include <utility>

namespace form {

EditHistory::EditHistory(Form& model, std::size_t stepLimit)
    : model_(model), recorded_(model), stepLimit_(stepLimit) {}

std::size_t EditHistory::bytesOf(const Step& step) {
    return sizeof(Step) + step.text.capacity() + step.delta.bytes() - sizeof(FormDelta);
}

EditHistory::Recorded EditHistory::record(std::string text, int mergeKey) {
    FormDelta delta = FormDelta::between(recorded_, model_);
    if (delta.empty()) {
        return Recorded::Nothing;
    }
    delta.applyForwards(recorded_);
    // Runs after the empty check, so a call without changes keeps the redo steps, and before the
    // merge, so steps_.back() is the last done step.
    dropRedoSteps();
    if (!mayMergeWith(mergeKey)) {
        steps_.push_back({std::move(text), mergeKey, std::move(delta)});
        heldBytes_ += bytesOf(steps_.back());
        ++index_;
        keepWithinLimit();
        return Recorded::Added;
    }
    heldBytes_ -= bytesOf(steps_.back());
    FormDelta& last = steps_.back().delta;
    last.followBy(std::move(delta));
    if (!last.empty()) {
        heldBytes_ += bytesOf(steps_.back());
        keepWithinLimit();
        return Recorded::Merged;
    }
    steps_.pop_back();
    --index_;
    return Recorded::Dropped;
}

void EditHistory::keepWithinLimit() {
    std::size_t drop = 0;
    std::size_t bytes = heldBytes_;
    while (bytes > stepLimit_ && drop + 1 < steps_.size()) {
        bytes -= bytesOf(steps_[drop]);
        ++drop;
    }
    if (drop == 0) {
        return;
    }
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(drop));
    heldBytes_ = bytes;
    // Positions shift with the list. With steps of 40, 30 and 50 bytes and a limit of 100, one
    // step goes, index_ 3 becomes 2 and saved_ 1 becomes 0, the new start.
    index_ -= drop;
    dropped_ += drop;
    // A saved state among the dropped ones can no longer be come back to.
    if (saved_ && *saved_ < drop) {
        saved_.reset();
    } else if (saved_) {
        *saved_ -= drop;
    }
}

void EditHistory::dropRedoSteps() {
    for (std::size_t i = index_; i < steps_.size(); ++i) {
        heldBytes_ -= bytesOf(steps_[i]);
    }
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
    heldBytes_ = 0;
    dropped_ = 0;
}

void EditHistory::markSaved() {
    saved_ = index_;
}

bool EditHistory::hasUnsavedChanges() const {
    // The second test catches edits not yet recorded; an empty saved_ differs from every index_.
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

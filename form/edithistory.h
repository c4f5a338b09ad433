#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "form/form.h"
#include "form/formdelta.h"

namespace form {

// The edit history of a project's inputs: cells, counts, heating and
// cooling rows, plan and study. The model is edited in place; a step is
// recorded at the natural end of an edit by comparing the model with its
// state after the last step, and holds only what changed. Undo and redo
// give back exactly the texts and counts before; the ratio and the
// variant, which no project holds, are never part of a step.
class EditHistory {
public:
    static constexpr int kNoMerge = -1;

    enum class Recorded {
        Nothing,  // the model is the project it was
        Added,    // a new step
        Merged,   // the last step grew
        Dropped,  // the last step grew back to where it began and is gone
    };

    struct Step {
        std::string text;
        int mergeKey = kNoMerge;
        FormDelta delta;
    };

    // The most memory the steps hold: past it the oldest steps are dropped,
    // and undo stops at the oldest kept.
    static constexpr std::size_t kStepLimit = std::size_t{64} * 1024 * 1024;

    // The model as it is now is the start: no steps, saved.
    explicit EditHistory(Form& model, std::size_t stepLimit = kStepLimit);

    // Records what changed since the last step. A step with the same merge
    // key (other than kNoMerge) as the one before it joins it, unless that
    // one is the saved state: a count typed digit by digit is one change.
    Recorded record(std::string text, int mergeKey = kNoMerge);

    // Undo and redo expect every edit of the model recorded. They change
    // only what the step changed.
    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < steps_.size(); }
    void undo();
    void redo();

    // The project as opened or new: no history.
    void restart();
    // The state now (every edit recorded) is what the project file holds.
    void markSaved();
    // The step count at which the project was saved; none when that state
    // was overwritten or dropped.
    std::optional<std::size_t> savedIndex() const { return saved_; }
    // Recorded or not, whether the model is no longer the saved project.
    bool hasUnsavedChanges() const;

    // Steps done and undone; the first `index()` of them are done.
    std::size_t count() const { return steps_.size(); }
    std::size_t index() const { return index_; }
    const Step& step(std::size_t i) const { return steps_.at(i); }
    // The memory the steps hold (the state after the last step aside).
    std::size_t stepBytes() const;
    // Steps dropped from the start since the last restart to keep within
    // the limit.
    std::size_t droppedSteps() const { return dropped_; }

private:
    static std::size_t bytesOf(const Step& step);
    void dropRedoSteps();
    bool mayMergeWith(int mergeKey) const;
    // Drops the oldest steps while the steps hold more than the limit; the
    // newest step stays, however large.
    void keepWithinLimit();

    Form& model_;
    Form recorded_;  // the state after the last step, to compare with
    std::vector<Step> steps_;
    std::size_t index_ = 0;
    std::optional<std::size_t> saved_ = 0;  // none once the saved state was undone and overwritten
    std::size_t stepLimit_;
    std::size_t heldBytes_ = 0;  // bytesOf every step
    std::size_t dropped_ = 0;
};

}  // namespace form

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

    // The model as it is now is the start: no steps, saved.
    explicit EditHistory(Form& model);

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
    // Recorded or not, whether the model is no longer the saved project.
    bool hasUnsavedChanges() const;

    // Steps done and undone; the first `index()` of them are done.
    std::size_t count() const { return steps_.size(); }
    std::size_t index() const { return index_; }
    const Step& step(std::size_t i) const { return steps_.at(i); }
    // The memory the steps hold (the state after the last step aside).
    std::size_t stepBytes() const;

private:
    void dropRedoSteps();
    bool mayMergeWith(int mergeKey) const;

    Form& model_;
    Form recorded_;  // the state after the last step, to compare with
    std::vector<Step> steps_;
    std::size_t index_ = 0;
    std::optional<std::size_t> saved_ = 0;  // none once the saved state was undone and overwritten
};

}  // namespace form

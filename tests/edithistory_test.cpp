/*
 * Edits a form, records each edit as a step and compares whole forms after undo and redo. The
 * history is bound to the model it is built on: the tests change that object directly, record
 * turns the difference since the last known state into a step, and undo and redo write back into
 * the same object. Each edit therefore has to be recorded before the next undo. Expected states
 * are copies taken on the way or fresh results of startForm, compared with sameProject. The later
 * tests cover merging by key, the saved position, the size of steps and the dropping of old steps
 * at a byte limit.
 */
#include "form/edithistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "form/blockedit.h"
#include "form/form.h"
#include "project/projectfile.h"

namespace {

using form::EditHistory;
using form::Form;
using Recorded = EditHistory::Recorded;

// Records that pass the same key may merge into one step. The tests use this value plus one where
// they need a key that differs.
constexpr int kCountKey = 3;

// Three products, some cells and rows filled, one hidden row with a value.
Form startForm() {
    // The count goes to 4 first so that row 3 can be filled, then back to 3, which hides that row
    // but keeps its text. Tests that raise the count again rely on the "7" still being there.
    Form form;
    form.setSpinEdit3(4);
    form.rowListHeat[3].selfHeat = "7";
    form.setSpinEdit3(3);
    form.StringGrid1.setCell(1, 1, "1500");
    form.StringGrid4.setCell(2, 2, "0,4");
    form.rowListHeat[0].check = true;
    form.rowListHeat[0].startTemp = "20";
    form.rowListCool[1].selfHeat = "3";
    form.plan.fund = "7000";
    form.EditRatioV_H = "0,7";
    form.RadioGroup1 = 1;
    return form;
}

// Reads the example through the source directory macro, so the result does not depend on the
// directory the test is started from. The macro has to be a string that std::string accepts.
Form largestForm() {
    Form form(',');
    project::loadProject(form, std::string(KALMENO_SOURCE_DIR) + "/examples/largest.ini");
    return form;
}

// ---------------------------------------------------------------- one step each

struct EditCase {
    // Becomes the last part of the test name, so it has to be unique in the list and made of
    // letters and digits.
    const char* name;
    // Has to change something that sameProject compares, or the test stops at its first assertion.
    std::function<void(Form&)> edit;
};

// GoogleTest finds this by argument lookup and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class OneEditTest : public ::testing::TestWithParam<EditCase> {};

// Undo gives back the state before, redo the state after, and neither
// touches the ratio or the variant, which no step holds.
TEST_P(OneEditTest, UndoAndRedoGiveBackExactlyTheStates) {
    Form model = startForm();
    const Form before = model;
    EditHistory history(model);
    GetParam().edit(model);
    const Form after = model;
    // Without a real change there would be no step to undo, and the later checks would fail for a
    // misleading reason.
    ASSERT_FALSE(after.sameProject(before)) << "the edit changes nothing";

    EXPECT_EQ(history.record("step"), Recorded::Added);
    EXPECT_EQ(history.count(), 1u);
    // Both are changed after the step was recorded. Undo and redo must leave the new values alone,
    // and sameProject still has to report equal forms, so it does not compare these two.
    model.EditRatioV_H = "0,9";
    model.RadioGroup1 = 0;
    history.undo();
    EXPECT_TRUE(model.sameProject(before));
    // Compared in both directions, so that a difference seen from one side only would also fail
    // the test.
    EXPECT_TRUE(before.sameProject(model));
    EXPECT_EQ(model.rowListHeat.size(), before.rowListHeat.size());
    history.redo();
    EXPECT_TRUE(model.sameProject(after));
    EXPECT_TRUE(after.sameProject(model));
    EXPECT_EQ(model.EditRatioV_H, "0,9");
    EXPECT_EQ(model.RadioGroup1, 0);
    // The model now equals the state after the step in everything a step holds. The ratio and the
    // variant still differ from what they were when it was recorded, and that alone must not make
    // a new step.
    EXPECT_EQ(history.record("nothing new"), Recorded::Nothing);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Edits, OneEditTest, ::testing::Values(
    EditCase{"Cell",          [](Form& f) { f.StringGrid1.setCell(1, 2, "1800"); }},
    EditCase{"ClearedCell",   [](Form& f) { f.StringGrid1.setCell(1, 1, ""); }},
    EditCase{"HiddenCell",    [](Form& f) { f.StringGrid2.setCell(1, 9, "5"); }},
    EditCase{"SeriesCell",    [](Form& f) { f.Apparatus.setCell(1, 1, "0,63"); }},
    EditCase{"SeriesFirstRow",[](Form& f) { f.Capacity.setCell(2, 0, "0,5"); }},
    EditCase{"ProductsUp",    [](Form& f) { f.setSpinEdit3(5); }},
    EditCase{"ProductsDown",  [](Form& f) { f.setSpinEdit3(1); }},
    EditCase{"ProductsBack",  [](Form& f) { f.setSpinEdit3(4); f.rowListHeat[3].selfHeat = "8"; }},
    EditCase{"Apparatus",     [](Form& f) { f.setSpinEdit1(12); }},
    EditCase{"Tanks",         [](Form& f) { f.setSpinEdit2(3); }},
    EditCase{"HeatTick",      [](Form& f) { f.rowListHeat[1].check = true; }},
    EditCase{"HeatText",      [](Form& f) { f.rowListHeat[0].agentTemp = "120"; }},
    EditCase{"CoolText",      [](Form& f) { f.rowListCool[2].endTemp = "15"; }},
    EditCase{"PlanFund",      [](Form& f) { f.plan.fund = ""; }},
    EditCase{"PlanOutput",    [](Form& f) { f.plan.outputs[2] = "40"; }},
    EditCase{"PlanCampaigns", [](Form& f) { f.plan.campaigns[0] = "4"; f.plan.waterRise = "8"; }},
    EditCase{"LastProductPlan",[](Form& f) { f.plan.campaigns[48] = "3"; f.plan.auxiliary[49] = "0,5"; }},
    EditCase{"Study",         [](Form& f) { f.study.rule = "entered"; f.study.costB = "0,6"; }},
    EditCase{"RowMoved",      [](Form& f) { f.StringGrid4.moveRow(2, 1); }},
    EditCase{"PasteBlock",    [](Form& f) { form::pasteBlock(f, f.StringGrid5, 1, 2, "1\t2\n3\t4\n5\t6\n"); }},
    EditCase{"ProjectCleared",[](Form& f) { f.setSpinEdit3(1); f.clearProductsBeyondCount(); }}
), [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------- a run of steps

TEST(EditHistoryTest, UndoingEveryStepGivesBackEachStateInTurn) {
    Form model = startForm();
    EditHistory history(model);
    // states[i] is the form after i steps, with the start at index 0. Five edits give six states.
    std::vector<Form> states{model};
    // The paste begins at the cell the first edit filled, (1, 3), so two steps change the same
    // place and undo has to restore "900" before it restores the older text.
    const std::function<void(Form&)> edits[] = {
        [](Form& f) { f.StringGrid1.setCell(1, 3, "900"); },
        [](Form& f) { form::pasteBlock(f, f.StringGrid1, 1, 3, "1\n2\n3\n"); },
        [](Form& f) { f.rowListCool[4].check = true; },
        [](Form& f) { f.setSpinEdit3(2); },
        [](Form& f) { f.plan.outputs[0] = "12"; },
    };
    for (const auto& edit : edits) {
        edit(model);
        history.record("step");
        states.push_back(model);
    }
    // Each edit must have made a step of its own, or the indexes of states and steps would no
    // longer match in the loops below.
    ASSERT_EQ(history.count(), states.size() - 1);
    // Undoing step i leads to the state before it, states[i - 1]. The loop ends at states[0],
    // where nothing is left to undo.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        history.undo();
        EXPECT_TRUE(model.sameProject(states[i - 1])) << "after undoing step " << i;
    }
    EXPECT_FALSE(history.canUndo());
    for (std::size_t i = 1; i < states.size(); ++i) {
        history.redo();
        EXPECT_TRUE(model.sameProject(states[i])) << "after redoing step " << i;
    }
    EXPECT_FALSE(history.canRedo());
}

TEST(EditHistoryTest, AStepAfterUndoDropsTheStepsThatWereUndone) {
    Form model = startForm();
    EditHistory history(model);
    model.StringGrid1.setCell(1, 2, "1");
    history.record("first");
    model.StringGrid1.setCell(1, 3, "2");
    history.record("second");
    history.undo();
    // The model is at the state after "first" here, so the new step follows that one and takes the
    // place of "second".
    model.StringGrid2.setCell(1, 1, "3");
    EXPECT_EQ(history.record("third"), Recorded::Added);
    EXPECT_EQ(history.count(), 2u);
    EXPECT_FALSE(history.canRedo());
    // The steps are now "first" and "third". Index 1 used to be "second".
    EXPECT_EQ(history.step(1).text, "third");
    history.undo();
    history.undo();
    EXPECT_TRUE(model.sameProject(startForm()));
}

// ---------------------------------------------------------------- merging

TEST(EditHistoryTest, ACountTypedDigitByDigitIsOneStep) {
    Form model = startForm();
    EditHistory history(model);
    model.setSpinEdit3(1);
    EXPECT_EQ(history.record("count", kCountKey), Recorded::Added);
    model.setSpinEdit3(12);
    EXPECT_EQ(history.record("count", kCountKey), Recorded::Merged);
    EXPECT_EQ(history.count(), 1u);
    history.undo();
    EXPECT_EQ(model.SpinEdit3(), 3);
    EXPECT_TRUE(model.sameProject(startForm()));
    history.redo();
    EXPECT_EQ(model.SpinEdit3(), 12);
    // The row hidden at the start is shown again with a count of 12, and it has kept its text
    // through undo and redo.
    EXPECT_EQ(model.rowListHeat[3].selfHeat, "7");
}

// Only an equal key merges. The second record has another key, and the two cell records have none,
// so even two changes of the same cell in a row stay apart: four steps for four records.
TEST(EditHistoryTest, StepsWithOtherOrNoMergeKeysStaySeparate) {
    Form model = startForm();
    EditHistory history(model);
    model.setSpinEdit3(4);
    history.record("count", kCountKey);
    model.setSpinEdit1(5);
    EXPECT_EQ(history.record("apparatus", kCountKey + 1), Recorded::Added);
    model.StringGrid1.setCell(1, 1, "1");
    history.record("cell");
    model.StringGrid1.setCell(1, 1, "2");
    EXPECT_EQ(history.record("cell"), Recorded::Added);
    EXPECT_EQ(history.count(), 4u);
}

// A merged step holds whatever either part changed, whichever part touched
// the earlier place of the form.
class MergedPartsTest : public ::testing::TestWithParam<bool> {};

// Runs once for each order of the two edits. A merge that simply appended the later changes, or
// kept just one part, could pass in one order and fail in the other.
TEST_P(MergedPartsTest, UndoAndRedoTakeBothPartsOfAMergedStep) {
    const auto first = [](Form& f) { f.StringGrid1.setCell(1, 2, "1800"); };
    const auto second = [](Form& f) { f.StringGrid4.setCell(3, 1, "0,9"); };
    Form model = startForm();
    EditHistory history(model);
    (GetParam() ? first : second)(model);
    history.record("count", kCountKey);
    (GetParam() ? second : first)(model);
    ASSERT_EQ(history.record("count", kCountKey), Recorded::Merged);
    // The expected form is built from a fresh start instead of copied from the model. The two
    // edits touch different tables, so their order here makes no difference.
    Form both = startForm();
    first(both);
    second(both);
    history.undo();
    EXPECT_TRUE(model.sameProject(startForm()));
    history.redo();
    EXPECT_TRUE(model.sameProject(both));
}

INSTANTIATE_TEST_SUITE_P(Orders, MergedPartsTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "EarlierPlaceFirst" : "LaterPlaceFirst";
});

// A count typed 3 -> 31 -> 3 ends where it began: no step, nothing unsaved.
TEST(EditHistoryTest, ACountTypedUpAndBackLeavesTheProjectUnchanged) {
    Form model = startForm();
    EditHistory history(model);
    model.setSpinEdit3(31);
    history.record("count", kCountKey);
    EXPECT_TRUE(history.hasUnsavedChanges());
    model.setSpinEdit3(3);
    EXPECT_EQ(history.record("count", kCountKey), Recorded::Dropped);
    EXPECT_EQ(history.count(), 0u);
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.hasUnsavedChanges());
    EXPECT_TRUE(model.sameProject(startForm()));
}

// ---------------------------------------------------------------- the saved state

TEST(EditHistoryTest, TheSavedStateIsFoundAgainByUndoAndRedo) {
    // A new history takes the model as saved. The save then moves to the position after one step:
    // two steps are unsaved, one undo reaches the saved state, a second undo passes it and a redo
    // comes back.
    Form model = startForm();
    EditHistory history(model);
    EXPECT_FALSE(history.hasUnsavedChanges());
    model.StringGrid1.setCell(1, 2, "1");
    EXPECT_TRUE(history.hasUnsavedChanges()) << "an edit not yet recorded is unsaved too";
    history.record("cell");
    history.markSaved();
    EXPECT_FALSE(history.hasUnsavedChanges());
    model.StringGrid1.setCell(1, 3, "2");
    history.record("cell");
    EXPECT_TRUE(history.hasUnsavedChanges());
    history.undo();
    EXPECT_FALSE(history.hasUnsavedChanges());
    history.undo();
    EXPECT_TRUE(history.hasUnsavedChanges());
    history.redo();
    EXPECT_FALSE(history.hasUnsavedChanges());
}

// Both records have the same key, yet they must not merge across the save. A merged step from 3 to
// 12 would jump over the saved count of 1, and no undo could reach it.
TEST(EditHistoryTest, ACountTypedAfterASaveIsANewStep) {
    Form model = startForm();
    EditHistory history(model);
    model.setSpinEdit3(1);
    history.record("count", kCountKey);
    history.markSaved();
    model.setSpinEdit3(12);
    EXPECT_EQ(history.record("count", kCountKey), Recorded::Added);
    history.undo();
    EXPECT_FALSE(history.hasUnsavedChanges());
    EXPECT_EQ(model.SpinEdit3(), 1);
}

TEST(EditHistoryTest, TheSavedStateOnceOverwrittenIsNeverFoundAgain) {
    Form model = startForm();
    EditHistory history(model);
    model.StringGrid1.setCell(1, 2, "1");
    history.record("cell");
    history.markSaved();
    // The saved state is now ahead of the model, reachable by redo only. The next record removes
    // it.
    history.undo();
    model.StringGrid1.setCell(1, 3, "2");
    history.record("cell");
    history.undo();
    EXPECT_TRUE(history.hasUnsavedChanges());
    // The model is again one step from the start, the position where the save was made, but with
    // another cell filled. A history that remembered just the position would wrongly report it as
    // saved.
    history.redo();
    EXPECT_TRUE(history.hasUnsavedChanges());
}

TEST(EditHistoryTest, RestartForgetsTheStepsAndTakesTheModelAsSaved) {
    Form model = startForm();
    EditHistory history(model);
    model.StringGrid1.setCell(1, 2, "1");
    history.record("cell");
    // Assigned into the same object, because the history keeps working on the model it was given.
    // Restart comes after this, so that the empty form becomes the state later edits are compared
    // with.
    model = Form();
    history.restart();
    EXPECT_FALSE(history.hasUnsavedChanges());
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.record("nothing"), Recorded::Nothing);
}

// ---------------------------------------------------------------- what a step holds

TEST(EditHistoryTest, AStepOnTheLargestProjectHoldsOnlyWhatChanged) {
    Form model = largestForm();
    ASSERT_EQ(model.SpinEdit3(), form::kMaxProducts);
    EditHistory history(model);
    // Appending to the old text makes sure the cell changes, whatever the example file holds
    // there.
    model.StringGrid1.setCell(1, 25, model.StringGrid1.Cells(1, 25) + "1");
    history.record("cell");
    ASSERT_EQ(history.count(), 1u);
    EXPECT_EQ(history.step(0).delta.cells().size(), 1u);
    EXPECT_EQ(history.step(0).delta.changeCount(), 1u);

    form::pasteBlock(model, model.StringGrid4, 1, 3, "1\t2\t3\n4\t5\t6\n");
    history.record("paste");
    // Two rows of three texts give six changes, provided that each pasted text differs from the
    // one it replaces.
    EXPECT_EQ(history.step(1).delta.changeCount(), 6u);

    // Inverted instead of set, so the tick changes whatever the file holds.
    model.rowListCool[40].check = !model.rowListCool[40].check;
    history.record("tick");
    EXPECT_EQ(history.step(2).delta.changeCount(), 1u);

    // The last plan column's texts, each one change of its own.
    model.plan.campaigns[4] = "2";
    history.record("campaigns");
    EXPECT_EQ(history.step(3).delta.changeCount(), 1u);
    // The four steps hold 1 + 6 + 1 + 1 = 9 changes together. Copies of the whole project in each
    // step would not stay this small.
    EXPECT_LT(history.stepBytes(), 4096u);
}

// The history's limit is kept by these counts: every change counts its
// before and after, a count's change too.
TEST(EditHistoryTest, AStepCountsTheBytesOfEveryChange) {
    Form before;
    before.setSpinEdit3(50);
    // The size of a delta without changes. Subtracting it from the bounds below leaves what the
    // changes themselves add.
    const std::size_t empty = form::FormDelta::between(before, before).bytes();
    Form counted = before;
    counted.setSpinEdit1(3);
    // The count and the apparatus table's extent change.
    EXPECT_GE(form::FormDelta::between(before, counted).bytes(),
              empty + sizeof(form::FormDelta::CountChange) + sizeof(form::FormDelta::ExtentChange));
    Form pasted = before;
    for (int row = 1; row <= 50; ++row) {
        for (int col = 1; col <= 3; ++col) {
            pasted.StringGrid4.setCell(col, row, "1");
        }
    }
    // 50 rows of 3 columns are 150 changed cells, each with a string before and one after. The
    // texts are a single character, so the bound counts the string objects and not their
    // characters.
    const form::FormDelta cells = form::FormDelta::between(before, pasted);
    ASSERT_EQ(cells.changeCount(), 150u);
    EXPECT_GE(cells.bytes(), empty + 150 * 2 * sizeof(std::string));
}

// ---------------------------------------------------------------- the limit

// A cell text of `size` bytes marked by `n`.
std::string bigText(int n, std::size_t size) {
    std::string text = std::to_string(n) + ":";
    text.resize(size, 'x');
    return text;
}

// Steps of 1 MiB texts: each holds the text before and after, 2 MiB, so 64
// MiB keep at most 32 of the 40; undo stops at the oldest kept one.
TEST(EditHistoryLimit, KeepsAtMost64MiBDroppingTheOldestSteps) {
    constexpr std::size_t kMiB = std::size_t{1024} * 1024;
    Form model;
    EditHistory history(model);
    for (int n = 0; n < 40; ++n) {
        model.StringGrid1.setCell(1, 1, bigText(n, kMiB));
        history.record("cell");
    }
    EXPECT_LE(history.stepBytes(), EditHistory::kStepLimit);
    // The bookkeeping of each step also counts against the limit, so slightly fewer than 32 steps
    // may fit.
    EXPECT_GE(history.count(), 30U);
    EXPECT_LE(history.count(), 32U);
    EXPECT_EQ(history.count() + history.droppedSteps(), 40U);
    // Edits are numbered from 0, so with 9 dropped steps the oldest kept one is edit 9. Undoing it
    // gives back the text of edit 8, hence the minus one below.
    const auto oldestKept = static_cast<int>(history.droppedSteps());
    while (history.canUndo()) {
        history.undo();
    }
    EXPECT_EQ(model.StringGrid1.Cells(1, 1), bigText(oldestKept - 1, kMiB));
    // The saved state was the empty form before edit 0. Its steps are gone, so no undo leads
    // there.
    EXPECT_TRUE(history.hasUnsavedChanges()) << "the saved state was dropped";
    while (history.canRedo()) {
        history.redo();
    }
    EXPECT_EQ(model.StringGrid1.Cells(1, 1), bigText(39, kMiB));
}

// One step larger than the limit is kept: the last edit can always be undone.
TEST(EditHistoryLimit, TheNewestStepStaysHoweverLarge) {
    Form model;
    // The small limit is passed by the second step alone. The first is dropped for it, and the
    // second stays although it is still over the limit.
    EditHistory history(model, 1000);
    model.StringGrid1.setCell(1, 1, "a");
    history.record("small");
    model.StringGrid1.setCell(1, 1, std::string(5000, 'b'));
    history.record("large");
    EXPECT_EQ(history.count(), 1U);
    EXPECT_EQ(history.step(0).text, "large");
    history.undo();
    // The large step holds its own text before, so "a" comes back even though the step that wrote
    // it was dropped.
    EXPECT_EQ(model.StringGrid1.Cells(1, 1), "a");
    EXPECT_FALSE(history.canUndo());
}

// The saved state counts from the oldest kept step: it is found again by
// undo while it is kept. Steps of two 4000-byte texts: 28000 bytes hold 3.
TEST(EditHistoryLimit, TheSavedStateMovesWithTheDroppedSteps) {
    Form model;
    EditHistory history(model, 28000);
    for (int n = 0; n < 3; ++n) {
        // The letters a to f tell the six states apart.
        model.StringGrid1.setCell(1, 1, std::string(4000, static_cast<char>('a' + n)));
        history.record("cell");
    }
    history.markSaved();
    // The first step has no long text before it, about 4000 bytes, and the others about 8000. With
    // the fourth, 4000 + 3 * 8000 = 28000 plus bookkeeping passes the limit, so each step from
    // here on drops one.
    for (int n = 3; n < 6; ++n) {
        model.StringGrid1.setCell(1, 1, std::string(4000, static_cast<char>('a' + n)));
        history.record("cell");
    }
    ASSERT_EQ(history.droppedSteps(), 3U);
    // The save was made after three steps, at index 3. Three dropped steps move it to 0, the state
    // before the oldest kept step.
    EXPECT_EQ(history.savedIndex(), std::optional<std::size_t>(0));
    for (int n = 0; n < 3; ++n) {
        history.undo();
    }
    EXPECT_FALSE(history.hasUnsavedChanges());
    // The text of the third edit, the one that was saved.
    EXPECT_EQ(model.StringGrid1.Cells(1, 1), std::string(4000, 'c'));
    EXPECT_FALSE(history.canUndo());
}

}  // namespace

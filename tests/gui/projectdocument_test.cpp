/*
 * Checks how a project document opens, saves, creates and adopts projects, using real files in a
 * test folder and a listener that logs what an undo stack would be told. Tests change one cell of
 * the form directly, so an edit stays outside the history until a record, a save or an undo step
 * takes it in. Two suites run lists of short step strings: one compares the unsaved state with the
 * mark in the title, the other checks the order of the recent projects. That list outlives a
 * document in the settings folder, so the fixture removes the folder before each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <ostream>
#include <string>
#include <vector>

#include "app/projectdocument.h"
#include "app/settings.h"
#include "project/projectfile.h"
#include "project/projectreader.h"
#include "tests/gui/testfolder.h"
#include "tests/rowprint.h"

// The project document without any window: what the window's file commands
// and its title rest on.
namespace {

// Records what the window's undo stack would be told.
class ListenerLog : public ProjectDocument::Listener {
public:
    // The enum value indexes the names, so their order must match the enumerators of Recorded. A
    // step added with an empty text logs "recorded added " with the blank at the end, and
    // expectations have to spell it that way.
    void recorded(const QString& text, int, ProjectDocument::Recorded how) override {
        const char* names[] = {"nothing", "added", "merged", "dropped"};
        calls << QStringLiteral("recorded %1 %2").arg(names[static_cast<int>(how)], text);
    }
    void restarted() override { calls << QStringLiteral("restarted"); }
    void saved() override { calls << QStringLiteral("saved"); }

    // Oldest call first. The log grows over the whole test, so a test interested only in later
    // calls clears it first.
    QStringList calls;
};

class DocumentFileTest : public ::testing::Test, public TestFolder {
protected:
    // A fatal failure here keeps the test body from running, so no test works in a folder that
    // could not be made.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The recent projects start empty in each test.
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/kalmeno")
            .removeRecursively();
        document.setListener(&log);
    }

    // Writes the cell without recording it, which lets a test tell a pending edit from a step in
    // the history. In a saved file this cell is the entry 1_1.
    void edit(const char* text) { document.form().StringGrid1.setCell(1, 1, text); }

    // The comma has to match the forms the tests build for comparison, such as form::Form(',').
    ProjectDocument document{','};
    ListenerLog log;
};

TEST_F(DocumentFileTest, ANewDocumentHasNoFileAndNothingUnsaved) {
    EXPECT_TRUE(document.file().isEmpty());
    EXPECT_FALSE(document.hasUnsavedChanges());
    EXPECT_EQ(document.title(), "Kalmeno");
    EXPECT_TRUE(document.form().sameProject(form::Form(',')));
}

// The recorded edit gives the history a step to lose. The log then has to show a restart, not a
// save, once the file is open.
TEST_F(DocumentFileTest, OpenReadsTheFileWithoutHistory) {
    const QString file = copyOf("demo.ini");
    edit("999");
    document.record("ячейка");
    document.open(file);
    EXPECT_EQ(document.file(), file);
    EXPECT_EQ(document.title(), "Kalmeno — demo.ini");
    EXPECT_FALSE(document.hasUnsavedChanges());
    EXPECT_FALSE(document.history().canUndo());
    // The reference is read by the loader directly, so the comparison does not rest on the
    // document's own open.
    form::Form read(',');
    project::loadProject(read, file.toStdString());
    EXPECT_TRUE(document.form().sameProject(read));
    EXPECT_EQ(log.calls, (QStringList{"recorded added ячейка", "restarted"}));
}

TEST_F(DocumentFileTest, AFileThatCannotBeReadLeavesEverythingAsItWas) {
    const QString file = copyOf("demo.ini");
    document.open(file);
    edit("999");
    document.record("ячейка");
    // Taken after the edit, so the comparison fails if the rejected open changes even that one
    // cell.
    const form::Form before = document.form();
    EXPECT_THROW(document.open(pathIn("none.ini")), project::ReadError);
    EXPECT_EQ(document.file(), file);
    EXPECT_TRUE(document.form().sameProject(before));
    EXPECT_TRUE(document.hasUnsavedChanges());
    EXPECT_TRUE(document.history().canUndo());
    // The missing file must not enter the list, which still holds just the first open.
    EXPECT_EQ(settings::recentProjects(), QStringList{QFileInfo(file).absoluteFilePath()});
}

TEST_F(DocumentFileTest, SaveInPlaceWritesWhatSaveAsWrites) {
    document.open(copyOf("demo.ini"));
    // Left unrecorded on purpose: saveAs alone has to leave nothing unsaved.
    edit("1234");
    document.saveAs(pathIn("other.ini"));
    EXPECT_EQ(document.file(), pathIn("other.ini"));
    EXPECT_EQ(document.title(), "Kalmeno — other.ini");
    EXPECT_FALSE(document.hasUnsavedChanges());
    edit("4321");
    document.record("ячейка");
    EXPECT_EQ(document.title(), "Kalmeno — other.ini*");
    document.save();
    EXPECT_FALSE(document.hasUnsavedChanges());
    EXPECT_TRUE(readAll(pathIn("other.ini")).contains("1_1=4321"));
    // Nothing is edited between the two saves, so both files must be equal byte for byte.
    document.saveAs(pathIn("third.ini"));
    EXPECT_EQ(readAll(pathIn("third.ini")), readAll(pathIn("other.ini")));
}

TEST_F(DocumentFileTest, AnEditNotYetRecordedBecomesTheSavedStep) {
    document.saveAs(pathIn("plant.ini"));
    // Drops the calls of the first save, leaving only those of the second to compare.
    log.calls.clear();
    edit("1500");
    document.saveAs(pathIn("plant.ini"));
    EXPECT_EQ(log.calls, (QStringList{"recorded added ", "saved"}));
    EXPECT_FALSE(document.hasUnsavedChanges());
    // The form is back to what the first save wrote, but the file now holds 1500, so the document
    // counts as unsaved.
    document.history().undo();
    EXPECT_TRUE(document.hasUnsavedChanges()) << "back before the saved state";
}

TEST_F(DocumentFileTest, AFailedSaveKeepsTheFileAndTheUnsavedEdits) {
    document.saveAs(pathIn("plant.ini"));
    edit("1500");
    // The folder "missing" does not exist, so the write fails. The document may take the new name
    // only after a successful write.
    EXPECT_ANY_THROW(document.saveAs(pathIn("missing/plant.ini")));
    EXPECT_EQ(document.file(), pathIn("plant.ini"));
    EXPECT_TRUE(document.hasUnsavedChanges());
}

TEST_F(DocumentFileTest, CreateStartsAFreshProjectWithTheSeparatorsRatio) {
    document.open(copyOf("demo.ini"));
    edit("1500");
    document.record("ячейка");
    // The document was built with a comma, so the ratio "0.5" shows that the separator given here
    // is the one used.
    document.create('.');
    EXPECT_TRUE(document.file().isEmpty());
    EXPECT_FALSE(document.hasUnsavedChanges());
    EXPECT_FALSE(document.history().canUndo());
    EXPECT_TRUE(document.form().sameProject(form::Form('.')));
    EXPECT_EQ(document.form().EditRatioV_H, "0.5");
    EXPECT_EQ(document.title(), "Kalmeno");
}

TEST_F(DocumentFileTest, AnAdoptedProjectIsNewUnsavedAndItsStepLeadsBack) {
    document.open(copyOf("demo.ini"));
    const form::Form opened = document.form();
    // Differs from the opened project in one cell, so undoing the single adopt step must give
    // exactly the opened form.
    form::Form candidate = opened;
    candidate.StringGrid1.setCell(1, 1, "777");
    document.adopt(candidate, "Открыть как проект");
    EXPECT_TRUE(document.file().isEmpty());
    EXPECT_TRUE(document.hasUnsavedChanges());
    EXPECT_EQ(document.title(), "Kalmeno*");
    ASSERT_EQ(document.history().count(), 1u);
    EXPECT_EQ(document.history().step(0).text, "Открыть как проект");
    document.history().undo();
    EXPECT_TRUE(document.form().sameProject(opened));
}

// Whether the project is unsaved after a sequence of edits, records, undos
// and redos, as the title and the question before closing see it.
struct UnsavedCase {
    const char* name;
    std::vector<const char*> steps;  // "edit:TEXT", "record", "undo", "redo", "save"
    // Expected both for hasUnsavedChanges and for the asterisk at the end of the title.
    bool unsaved;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failure would print raw bytes.
void PrintTo(const UnsavedCase& c, std::ostream* os) {
    *os << c.name;
}

class UnsavedStateTest : public DocumentFileTest,
                         public ::testing::WithParamInterface<UnsavedCase> {
protected:
    // Runs one step. A search from position 0 matches only at the start, and "edit:100" puts "100"
    // into the cell.
    void run(const std::string& step) {
        if (step.rfind("edit:", 0) == 0) {
            edit(step.substr(5).c_str());
        } else if (step == "record") {
            document.record("ячейка");
        } else if (step == "undo") {
            // Takes in a pending edit first, so that the undo takes back that edit. When nothing
            // is pending this must add no step: in "edit:5", "record", "undo" the single undo has
            // to reach the saved state.
            document.record(QString());
            document.history().undo();
        } else if (step == "redo") {
            document.history().redo();
        } else if (step == "save") {
            document.save();
        }
    }
};

// In SavedStepOverwritten the save holds 5, then undo and a recorded 7 replace that step. The last
// undo returns to the state before 5, which is not what the file holds, so the project stays
// unsaved.
TEST_P(UnsavedStateTest, TitleMarkFollowsTheHistory) {
    // Gives the document a file and a saved state to start from, which the "save" step needs.
    document.saveAs(pathIn("plant.ini"));
    for (const char* step : GetParam().steps) {
        run(step);
    }
    EXPECT_EQ(document.hasUnsavedChanges(), GetParam().unsaved);
    EXPECT_EQ(document.title().endsWith('*'), GetParam().unsaved);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Steps, UnsavedStateTest, ::testing::Values(
    UnsavedCase{"Nothing",                {},                                              false},
    UnsavedCase{"EditNotRecorded",        {"edit:5"},                                      true},
    UnsavedCase{"EditRecorded",           {"edit:5", "record"},                            true},
    UnsavedCase{"UndoneBackToSaved",      {"edit:5", "record", "undo"},                    false},
    UnsavedCase{"RedoneAfterUndo",        {"edit:5", "record", "undo", "redo"},            true},
    UnsavedCase{"TypedBackToSaved",       {"edit:5", "record", "edit:100", "record",
                                           "undo", "undo"},                                false},
    UnsavedCase{"SavedThenUndone",        {"edit:5", "record", "save", "undo"},            true},
    UnsavedCase{"SavedThenUndoneAndRedone", {"edit:5", "record", "save", "undo", "redo"},  false},
    UnsavedCase{"SavedStepOverwritten",   {"edit:5", "record", "save", "undo", "edit:7",
                                           "record", "undo"},                              true}),
    rowprint::byName);
// clang-format on

// The recent projects after opens and saves: newest first, each once.
struct RecentCase {
    const char* name;
    std::vector<const char*> steps;  // "open:NAME", "saveAs:NAME", "save"
    // File names in the test folder, newest first.
    std::vector<const char*> recent;
};

void PrintTo(const RecentCase& c, std::ostream* os) {
    *os << c.name;
}

class RecentOrderTest : public DocumentFileTest,
                        public ::testing::WithParamInterface<RecentCase> {};

// In EightNewestKept nine files are saved in turn and 1.ini, the oldest, drops out of the list.
TEST_P(RecentOrderTest, NewestFirstAndEachOnce) {
    // Both examples are in place before the steps run. Copying alone must not list them, as the
    // case None shows.
    copyOf("demo.ini");
    copyOf("largest.ini");
    for (const std::string step : GetParam().steps) {
        // For "save" there is no colon: npos + 1 wraps to 0 and the name becomes the whole step,
        // which that branch does not use.
        const QString name = QString::fromStdString(step.substr(step.find(':') + 1));
        if (step.rfind("open:", 0) == 0) {
            document.open(pathIn(name));
        } else if (step.rfind("saveAs:", 0) == 0) {
            document.saveAs(pathIn(name));
        } else {
            document.save();
        }
    }
    QStringList expected;
    for (const char* name : GetParam().recent) {
        // The settings hold absolute paths, so the expected names are made absolute in the same
        // way.
        expected << QFileInfo(pathIn(QString::fromUtf8(name))).absoluteFilePath();
    }
    EXPECT_EQ(settings::recentProjects(), expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Files, RecentOrderTest, ::testing::Values(
    RecentCase{"None",              {},                                     {}},
    RecentCase{"Opened",            {"open:demo.ini"},                      {"demo.ini"}},
    RecentCase{"SavedAs",           {"open:demo.ini", "saveAs:b.ini"},      {"b.ini", "demo.ini"}},
    RecentCase{"ReopenedComesFirst", {"open:demo.ini", "open:largest.ini",
                                      "open:demo.ini"},                     {"demo.ini", "largest.ini"}},
    RecentCase{"SavedInPlaceStaysFirst", {"open:demo.ini", "saveAs:b.ini", "save"},
                                                                            {"b.ini", "demo.ini"}},
    RecentCase{"EightNewestKept",   {"saveAs:1.ini", "saveAs:2.ini", "saveAs:3.ini", "saveAs:4.ini",
                                     "saveAs:5.ini", "saveAs:6.ini", "saveAs:7.ini", "saveAs:8.ini",
                                     "saveAs:9.ini"},
                                    {"9.ini", "8.ini", "7.ini", "6.ini", "5.ini", "4.ini", "3.ini",
                                     "2.ini"}}),
    rowprint::byName);
// clang-format on

struct SuffixCase {
    const char* name;
    const char* typed;
    const char* file;
};

void PrintTo(const SuffixCase& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::quoted(c.typed) << " -> " << rowprint::quoted(c.file);
}

class IniSuffixTest : public ::testing::TestWithParam<SuffixCase> {};

// The suffix is recognised in any case, so PLANT.INI stays as typed, while a different suffix is
// kept and extended: plant.txt becomes plant.txt.ini.
TEST_P(IniSuffixTest, AppendsIniOnce) {
    EXPECT_EQ(ProjectDocument::withIniSuffix(QString::fromUtf8(GetParam().typed)),
              QString::fromUtf8(GetParam().file));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Names, IniSuffixTest, ::testing::Values(
    SuffixCase{"Bare",       "/tmp/plant",     "/tmp/plant.ini"},
    SuffixCase{"HasIni",     "/tmp/plant.ini", "/tmp/plant.ini"},
    SuffixCase{"Capitals",   "/tmp/PLANT.INI", "/tmp/PLANT.INI"},
    SuffixCase{"OtherSuffix", "/tmp/plant.txt", "/tmp/plant.txt.ini"},
    SuffixCase{"Cyrillic",   "/tmp/завод",     "/tmp/завод.ini"}),
    rowprint::byName);
// clang-format on

}  // namespace

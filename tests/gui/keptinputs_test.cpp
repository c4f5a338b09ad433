// What the window is given that it cannot take as it is: a project file cut
// short, study settings that do not read, settings too large, recent
// entries that are no files, an edit history past its limit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableWidget>
#include <QUndoStack>
#include <string>

#include "app/inputhistory.h"
#include "app/recentmenu.h"
#include "app/settings.h"
#include "app/studywindow.h"
#include "tests/gui/windowfixture.h"

namespace {

using ::testing::HasSubstr;

class KeptInputsTest : public WindowFolderTest {
protected:
    // plan-overloaded.ini with its [Study] replaced by `study`.
    QString withStudy(const QByteArray& study) {
        const QString path = pathIn("odd-study.ini");
        QByteArray bytes = readAll(example("plan-overloaded.ini"));
        bytes.truncate(bytes.indexOf("[Study]"));
        writeAll(path, bytes + study);
        return path;
    }
};

// The audit's round trip: settings that do not read are said when the project
// opens and when the study runs, and a change of another setting saves them
// as typed.
TEST_F(KeptInputsTest, StudyTextsThatDoNotReadAreSaidAndKeptThroughAChangeAndASave) {
    const QString path =
        withStudy("[Study]\r\nRule=largest\r\nCostA=1.5\r\nCostB=0,6\r\nMaxParallel=0\r\n");
    window->openProject(path);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_THAT(dialogs.messages[0].toStdString(), HasSubstr("(CostA=\"1.5\")"));
    EXPECT_THAT(dialogs.messages[0].toStdString(), HasSubstr("(MaxParallel=\"0\")"));

    window->openDesignStudy();
    StudyWindow* w = window->studyWindow();
    EXPECT_EQ(w->findChild<QLineEdit*>("studyCostA")->text(), "1.5");
    EXPECT_EQ(w->findChild<QLineEdit*>("studyMaxParallel")->text(), "0");
    EXPECT_FALSE(w->busy()) << "no study runs on settings that do not read";
    EXPECT_THAT(w->findChild<QLabel*>("studyState")->text().toStdString(),
                HasSubstr("(CostA=\"1.5\") заполнено неверно"));
    EXPECT_EQ(w->table()->rowCount(), 0);

    w->findChild<QComboBox*>("studyRule")->setCurrentIndex(1);
    EXPECT_EQ(window->model().study.rule, "entered");
    EXPECT_EQ(window->model().study.costA, "1.5");
    window->N3Click();
    const QByteArray saved = readAll(path);
    EXPECT_TRUE(
        saved.contains("[Study]\r\nRule=entered\r\nCostA=1.5\r\nCostB=0,6\r\n"
                       "MaxParallel=0\r\n"))
        << saved.toStdString();
}

TEST_F(KeptInputsTest, ARuleThatIsNoneShowsNoItemAndStaysUntilOneIsPicked) {
    const QString path =
        withStudy("[Study]\r\nRule=bogus\r\nCostA=1\r\nCostB=0,6\r\nMaxParallel=4\r\n");
    window->openProject(path);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_THAT(dialogs.messages[0].toStdString(), HasSubstr("(Rule=\"bogus\")"));
    window->openDesignStudy();
    StudyWindow* w = window->studyWindow();
    EXPECT_EQ(w->findChild<QComboBox*>("studyRule")->currentIndex(), -1);
    auto* costA = w->findChild<QLineEdit*>("studyCostA");
    costA->setText("2");
    emit costA->editingFinished();
    EXPECT_EQ(window->model().study.rule, "bogus");
    EXPECT_EQ(window->model().study.costA, "2");
}

// A file cut inside [ChemDur], opened over another project: the cells it
// lacks show empty and the box says how many of which tables.
TEST_F(KeptInputsTest, ACutFileOpensWithEmptyCellsAndSaysSo) {
    window->openProject(example("largest.ini"));
    ASSERT_TRUE(dialogs.messages.empty());
    QByteArray bytes = readAll(example("demo.ini"));
    bytes.truncate(bytes.indexOf("[ChemDur]\r\n1_1=2,5\r\n") + 18);
    const QString path = pathIn("cut.ini");
    writeAll(path, bytes);
    window->openProject(path);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_THAT(dialogs.messages[0].toStdString(),
                HasSubstr("нет 59 ячеек таблиц [ChemDur], [heatCapacity], [FillFactor], [Step3], "
                          "[Capacity], [App], [Heat] и [Cool]"));
    EXPECT_EQ(cell(grid("StringGrid12"), 1, 1), "2,5");
    EXPECT_EQ(cell(grid("StringGrid12"), 1, 2), "");
    EXPECT_EQ(cell(grid("StringGrid12"), 1, 3), "");
    EXPECT_EQ(window->projectFile(), path);
}

// ---- settings ----

class SettingsFile : public ::testing::Test {
protected:
    // The folder is the test process's own (see gui_main.cpp): tests that
    // run at once never share it.
    void SetUp() override {
        folder = QFileInfo(settings::storePath()).absolutePath();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    void TearDown() override {
        QDir(folder).removeRecursively();
        settings::setAsideIfTooLarge();
    }
    static void writeOfSize(const QString& path, qint64 size) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes("[General]\ndecimalSeparator=point\n");
        bytes.append(QByteArray(size - bytes.size(), ';'));
        file.write(bytes);
    }
    QString folder;
};

TEST_F(SettingsFile, AtTheLimitIsReadAsItIs) {
    writeOfSize(settings::storePath(), settings::kStoreLimit);
    EXPECT_TRUE(settings::setAsideIfTooLarge().isEmpty());
    EXPECT_EQ(settings::separatorChoice(), settings::SeparatorChoice::Point);
}

TEST_F(SettingsFile, OverTheLimitIsSetAsideWithAMessageAndTheDefaultsRule) {
    const QString path = settings::storePath();
    writeOfSize(path, settings::kStoreLimit + 1);
    const QString note = settings::setAsideIfTooLarge();
    EXPECT_THAT(note.toStdString(), HasSubstr("занимает 1048577 байт, больше 1 МиБ"));
    EXPECT_THAT(note.toStdString(), HasSubstr("kalmeno.conf.too-large\""));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path + ".too-large").size(), settings::kStoreLimit + 1);
    EXPECT_EQ(settings::separatorChoice(), settings::SeparatorChoice::System);

    // A second one never replaces the first set aside.
    writeOfSize(path, 2 * settings::kStoreLimit);
    EXPECT_THAT(settings::setAsideIfTooLarge().toStdString(),
                HasSubstr("kalmeno.conf.too-large-2\""));
    EXPECT_EQ(QFileInfo(path + ".too-large").size(), settings::kStoreLimit + 1);
    EXPECT_EQ(QFileInfo(path + ".too-large-2").size(), 2 * settings::kStoreLimit);
}

// Where the file cannot be renamed, this session neither reads nor writes it.
TEST_F(SettingsFile, OverTheLimitInAFolderThatCannotChangeIsLeftUnreadAndUnwritten) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root renames in a read-only folder";
    }
    const QString path = settings::storePath();
    writeOfSize(path, settings::kStoreLimit + 1);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    const QString note = settings::setAsideIfTooLarge();
    EXPECT_THAT(note.toStdString(), HasSubstr("Отложить его не удалось"));
    settings::setSeparatorChoice(settings::SeparatorChoice::Comma);
    EXPECT_EQ(settings::separatorChoice(), settings::SeparatorChoice::Comma);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    EXPECT_EQ(QFileInfo(path).size(), settings::kStoreLimit + 1);
}

struct RecentCase {
    const char* name;
    const char* path;     // "FILE", "FOLDER", "FIFO", "GONE" or an absolute path
    const char* problem;  // nullptr: opens
};

void PrintTo(const RecentCase& c, std::ostream* os) {
    *os << c.name;
}

class RecentEntry : public ::testing::TestWithParam<RecentCase>, public TestFolder {};

TEST_P(RecentEntry, IsOpenedOnlyWhenARegularFile) {
    const RecentCase& c = GetParam();
    QString path = QString::fromUtf8(c.path);
    if (path == "FILE") {
        path = copyOf("demo.ini");
    } else if (path == "FOLDER") {
        path = pathIn("folder.ini");
        QDir().mkpath(path);
    } else if (path == "FIFO") {
        path = pathIn("pipe.ini");
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (path == "GONE") {
        path = pathIn("gone.ini");
    }
    const QString problem = RecentMenu::problemOf(path);
    if (c.problem == nullptr) {
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    } else {
        EXPECT_THAT(problem.toStdString(), HasSubstr(c.problem));
        EXPECT_THAT(problem.toStdString(), HasSubstr("убран из списка недавних"));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Settings, RecentEntry, ::testing::Values(
    RecentCase{"RegularFile", "FILE",      nullptr},
    RecentCase{"Gone",        "GONE",      "не найден"},
    RecentCase{"Folder",      "FOLDER",    "не обычный файл"},
    RecentCase{"Fifo",        "FIFO",      "не обычный файл"},
    RecentCase{"Device",      "/dev/zero", "не обычный файл"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---- the edit history's limit ----

// Steps of 1 MiB texts hold 2 MiB each: past 64 MiB the oldest go, and the
// undo items follow the history, so undo stops where the history does.
TEST_F(KeptInputsTest, TheUndoStackFollowsTheHistoryPastItsLimit) {
    const std::string big(1024 * 1024, 'x');
    for (int n = 0; n < 40; ++n) {
        window->model().StringGrid1.setCell(1, 1, std::to_string(n) + big);
        window->history().record(QStringLiteral("ячейка"));
    }
    QUndoStack* stack = window->history().stack();
    const form::EditHistory& history = window->document().history();
    EXPECT_GT(history.droppedSteps(), 0u);
    EXPECT_EQ(static_cast<std::size_t>(stack->count()), history.count());
    EXPECT_EQ(static_cast<std::size_t>(stack->index()), history.count());
    while (stack->canUndo()) {
        stack->undo();
    }
    EXPECT_EQ(window->model().StringGrid1.Cells(1, 1),
              std::to_string(history.droppedSteps() - 1) + big);
    EXPECT_TRUE(window->windowTitle().endsWith('*')) << "the state opened was dropped";
}

}  // namespace

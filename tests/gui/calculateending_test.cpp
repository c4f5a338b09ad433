// The window's Calculate and kalmeno-calc run one command: each way a run
// ends shows the same text in the window's box, on the calculator's
// standard error and in its results-json.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStatusBar>
#include <fstream>
#include <sstream>
#include <string>

#include "app/richedit.h"
#include "form/messages.h"
#include "tests/gui/windowfixture.h"
#include "tests/rowprint.h"

namespace {

// Reads the bytes unchanged: binary mode keeps the "\r\n" that some cases of the table search for,
// such as "[BatchSize]\r\n1_1=1500". A file that does not open gives an empty string.
std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// One way a run can end. `ending` also decides what the test looks at: "message" and "error"
// expect a box and standard error, "deadEnd" and "noSolution" expect red lines in the report.
struct EndingCase {
    // Also part of the temporary file's name, so it has to be unique in the table and fit for a
    // path.
    const char* name;
    const char* file;
    const char* line;  // replaced in the file; empty: the example as it is
    const char* replacement;
    const char* ending;  // as results-json names it
    const char* text;    // empty: none
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name << ": " << c.file << " -> " << c.ending << " " << rowprint::quoted(c.text);
}

// Writes the case's project to a temporary file and returns its path. The first match of `line` in
// the example is replaced, so "Fund=7920" becomes "Fund=0" and the rest stays as it is. A line the
// example does not hold fails the test instead of running it on an unchanged project.
std::string projectOf(const EndingCase& c) {
    std::string content = readText(std::string(KALMENO_SOURCE_DIR) + "/examples/" + c.file);
    const std::string line = c.line;
    if (!line.empty()) {
        const std::size_t at = content.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        content.replace(at, line.size(), c.replacement);
    }
    // The process id keeps test programs running at the same time from writing over each other's
    // projects.
    const std::string path =
        ::testing::TempDir() + std::to_string(getpid()) + "_ending_" + c.name + ".ini";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // window or the calculator opens the file.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

struct CalculatorRun {
    QJsonObject variant;
    QString err;
};

// Runs the calculator on the same file the window opened and keeps the first variant of its JSON
// together with its standard error.
CalculatorRun resultsJsonOf(const std::string& path) {
    QProcess process;
    // The examples write decimals with a comma (1_0=0,63), so the separator is given and does not
    // depend on the system's locale.
    process.start(KALMENO_CALC_BINARY, {QString::fromStdString(path), "--decimal-separator", ",",
                                        "--format", "results-json"});
    EXPECT_TRUE(process.waitForFinished(60000));
    const QJsonDocument json = QJsonDocument::fromJson(process.readAllStandardOutput());
    // Output that is not JSON, or has no variants, ends as an empty object here, and the
    // comparison of `ending` then fails in the test.
    return {json.object()["variants"].toArray().at(0).toObject(),
            QString::fromUtf8(process.readAllStandardError())};
}

class CalculateEndingTest : public WindowTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(CalculateEndingTest, SameTextInTheBoxOnStandardErrorAndInResultsJson) {
    const EndingCase& c = GetParam();
    const std::string path = projectOf(c);
    window->openProject(QString::fromStdString(path));
    window->РасчитатьClick();
    const CalculatorRun calculator = resultsJsonOf(path);

    const QString text = QString::fromUtf8(c.text);
    const QString ending = QString::fromUtf8(c.ending);
    EXPECT_EQ(calculator.variant["ending"].toString(), ending);
    if (text.isEmpty()) {
        // The object is const, so a missing key reads as undefined, which is not null: the key has
        // to be there and hold null.
        EXPECT_TRUE(calculator.variant["text"].isNull());
    } else {
        EXPECT_EQ(calculator.variant["text"].toString(), text);
    }

    const std::vector<QString> none;
    const std::vector<QString> box = {text};
    // Both lists are checked for each ending, so a text shown in the wrong kind of box fails, and
    // so does a box for a dead end.
    EXPECT_EQ(dialogs.messages, ending == "message" ? box : none);
    EXPECT_EQ(dialogs.errors, ending == "error" ? box : none);
    if (ending == "message" || ending == "error") {
        EXPECT_EQ(calculator.err, "kalmeno-calc: " + text + "\n");
    } else {
        EXPECT_TRUE(calculator.err.isEmpty()) << calculator.err.toStdString();
    }
    // The status bar names how the run ended, also when a message or an
    // error ended it.
    const QString status = window->statusBar()->currentMessage();
    // For the endings without a box `named` is empty, and the check below covers just the common
    // start of the status text.
    const QString named = ending == "message" ? "нет: " + text
                          : ending == "error" ? "нет: ошибка \"" + text + "\""
                                              : QString();
    EXPECT_TRUE(status.startsWith("Расчет: решение " + named)) << status.toStdString();
    // A dead end's text is its red lines in the report.
    if (ending == "deadEnd" || ending == "noSolution") {
        // The text may be spread over several entries, so the red ones are joined before the
        // search.
        std::string red;
        for (const report::Entry& entry : find<RichEdit>("RichEdit1")->entries()) {
            if (entry.color == report::clRed) {
                red += entry.text;
            }
        }
        // Twenty bytes, not letters: a Cyrillic letter takes two in UTF-8. "Решение было не
        // найдено" is cut inside the "л" of "было" (14 + 1 + 5 bytes), which does no harm in a
        // comparison by bytes.
        EXPECT_THAT(red, ::testing::HasSubstr(std::string(c.text).substr(0, 20)));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Window, CalculateEndingTest, ::testing::Values(
    EndingCase{"solved",            "plan.ini",         "", "", "solved", ""},
    EndingCase{"noSolution",        "no-solution.ini",  "", "", "noSolution", "Решение было не найдено"},
    EndingCase{"noApparatus",       "no-apparatus.ini", "", "", "deadEnd",
        "Для продукта 2 аппарат подходящего размера не найден\nПределы размера аппарата [м^3]: 9,24444 <= V <= 13,86667"},
    EndingCase{"emptyBatchSize",    "demo.ini", "[BatchSize]\r\n1_1=1500", "[BatchSize]\r\n1_1=", "message",
        form::kMsgBatchSizes},
    EndingCase{"fundZero",          "plan.ini", "Fund=7920", "Fund=0", "message",
        "План производства: поле \"Эффективный фонд рабочего времени, ч/год\" заполнено неверно: "
        "нужно число больше нуля"},
    EndingCase{"emptyApparatusVolume", "demo.ini", "[App]\r\n1_0=0,63", "[App]\r\n1_0=", "message",
        form::kMsgApparatusSeries},
    EndingCase{"negativeOutput",    "plan.ini", "1_2=540", "1_2=-540", "message",
        "План производства: поле \"Годовой выпуск, т/год\" продукта №2 заполнено неверно: "
        "нужно число не меньше нуля"},
    EndingCase{"fillFactorOnePart", "demo.ini", "1_1=0,6;0,9", "1_1=0,6", "error",
        "List index out of bounds (1)"}),
    rowprint::byName);
// clang-format on

}  // namespace

// Runs the real kalmeno-calc on the example projects, with a fixed locale.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form/form.h"
#include "project/projectfile.h"
#include "tests/localecases.h"
#include "tests/projectfolder.h"
#include "tests/rowprint.h"

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Starts the built calculator through the shell on example projects, or on edited copies of them,
// and checks its exit status, standard output and standard error. Most cases follow one path: an
// input file and arguments go to runCalc, which returns a CalcRun that the expectations read;
// ExampleFile instead loads and saves projects inside the test process. Across the cases, status 0
// means the command ran to its end, 1 that it ended with a message or could not write, and 2 that
// the file, an option or a setting was refused. Temporary names differ by process but not by call,
// so the runs within one process must follow one another.
const std::string kSource = KALMENO_SOURCE_DIR;

// Returns the bytes unchanged, so the "\r\n" line ends of the projects survive for the searches
// and comparisons that contain them. A file that cannot be opened gives an empty string, the same
// as an empty file; callers for which that matters have to check for it.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Wraps the text in single quotes, inside which a POSIX shell treats every character literally
// except the single quote itself. An empty text becomes '' and so still reaches the program as an
// argument of its own.
std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        // A quote inside the text closes the quoted part, adds an escaped quote and opens a new
        // part: a'b becomes 'a'\''b'. Both branches build a std::string because the two sides of
        // the conditional need a common type.
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// ctest runs the cases in parallel processes: a file name per process.
std::string uniqueTempPath(const std::string& name) {
    // Two calls with the same name in one process give the same path, so a later write replaces
    // the earlier file. Nothing is created or removed here; tests that need the file to be absent
    // remove it themselves.
    return ::testing::TempDir() + std::to_string(getpid()) + "_" + name;
}

// What one run left behind, with the two output streams kept apart so that a case can demand that
// one of them is empty.
struct CalcRun {
    // Stays -1 when the command could not be started or did not exit normally. Exit codes lie
    // between 0 and 255, so -1 cannot match an expected status.
    int status = -1;
    std::string out;
    std::string err;
};

// The locale variables of the test's own environment are removed; `locale`
// holds the assignments the case wants instead (e.g. "LC_ALL=C").
CalcRun runCalc(const std::vector<std::string>& args, const std::string& locale = "LC_ALL=C") {
    // Each run in this process reuses this file: the shell truncates it when the command starts,
    // and it is read before runCalc returns. Two overlapping runs would mix their error texts.
    const std::string errPath = uniqueTempPath("kalmeno_cli_stderr.txt");
    // Appended piece by piece: g++ 12 at -O3 misreads "literal" + string as an
    // overlapping copy (-Werror=restrict), here and below.
    std::string command = "env -u LC_ALL -u LC_NUMERIC -u LANG ";
    // Left unquoted on purpose of the syntax: the shell has to split it into separate NAME=value
    // words for env. An empty string adds no word, and the program then sees none of the three
    // variables.
    command += locale;
    command += " ";
    command += shellQuoted(KALMENO_CALC_BINARY);
    for (const std::string& arg : args) {
        command += " ";
        command += shellQuoted(arg);
    }
    // popen with "r" captures standard output alone, so standard error goes to a file. Without the
    // redirection it would land in the test's own error stream and run.err would be empty.
    command += " 2>";
    command += shellQuoted(errPath);

    CalcRun run;
    FILE* pipe = popen(command.c_str(), "r");
    // ADD_FAILURE records the failure without returning, which a function with a return value
    // needs, since the ASSERT macros can only leave void functions. The caller gets the default
    // CalcRun with status -1.
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return run;
    }
    char buffer[4096];
    std::size_t count = 0;
    // The pipe is drained to its end before pclose waits for the child; in the other order a
    // report larger than the pipe's buffer would leave both sides waiting. Appending by count
    // keeps zero bytes, which a string built from the buffer alone would cut off.
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, count);
    }
    const int waitStatus = pclose(pipe);
    // pclose returns a wait status, not an exit code: the code has to be unpacked, and it has a
    // meaning only after a normal exit.
    run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    // Read after pclose, when the command has ended and its error text is complete.
    run.err = readFile(errPath);
    return run;
}

// Splits at '\n' and drops it; a '\r' before it would stay. A final newline adds no extra element,
// but an empty last line does: "a\n" gives one line and "a\n\n" gives two, the second empty.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        result.push_back(line);
    }
    return result;
}

// Empty both for a text without lines and for one whose last line is empty, so a comparison with
// "" does not tell the two apart.
std::string lastLine(const std::string& text) {
    const auto all = lines(text);
    return all.empty() ? std::string() : all.back();
}

// A copy of an example with one key's value replaced, in the test's temp dir.
std::string editedExample(const std::string& name, const std::string& line,
                          const std::string& replacement) {
    // The first match of the text is the one replaced. Keys such as 1_1 are just a column and a
    // row and can recur in other sections, so a caller passes enough text to hit the right place:
    // the old value, the section header before the key or the key after it.
    std::string content = readFile(example(name));
    const std::size_t at = content.find(line);
    // An expectation rather than an assertion, because the function returns a value. If the text
    // is missing, the case is marked as failed but continues with an unedited copy.
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) {
        content.replace(at, line.size(), replacement);
    }
    // The path depends on the example's name alone: a second edit of the same example in one
    // process overwrites the first, so a run must be finished before the next edit is made.
    const std::string path = uniqueTempPath("kalmeno_edited_" + name);
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before the program is started on the path.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// ---- golden reports ----

class GoldenReport : public ::testing::TestWithParam<const char*> {};

// The parameter is a bare name because it leads to two files: the project name.ini that is run and
// the stored report name.jsonl it has to reproduce.
TEST_P(GoldenReport, JsonlReportMatchesTheGoldenFileLineByLine) {
    const std::string name = GetParam();
    const CalcRun run =
        runCalc({example(name + ".ini"), "--decimal-separator", ",", "--format", "jsonl"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.err, IsEmpty());

    const auto actual = lines(run.out);
    const auto expected = lines(readFile(kSource + "/tests/golden/" + name + ".jsonl"));
    // A golden file that is missing or cannot be read comes back as no lines. Without this check
    // the loop would compare nothing and the failure would speak of sizes alone.
    ASSERT_FALSE(expected.empty());
    // Runs over the shorter of the two reports so that neither index leaves its vector. The
    // assertion inside stops at the first difference instead of reporting each line that shifted
    // after it; the sizes come last and catch a report that is a prefix of the other.
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        ASSERT_EQ(actual[i], expected[i]) << "first difference at line " << i + 1;
    }
    EXPECT_EQ(actual.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Cli, GoldenReport, ::testing::Values("demo", "iterations"));

// ---- what each example shows ----

struct ExampleCase {
    const char* file;
    int iterations;        // number of "Расчет #" headers plus one
    bool solved;           // durations follow
    const char* lastLine;  // of the jsonl report
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the namespace of
// ExampleCase. It makes a failure show the row in words instead of the struct's bytes.
void PrintTo(const ExampleCase& c, std::ostream* os) {
    *os << c.file << ": " << c.iterations << (c.iterations == 1 ? " iteration, " : " iterations, ")
        << (c.solved ? "solved" : "unsolved") << ", last line " << rowprint::quoted(c.lastLine);
}

class ExampleOutcome : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleOutcome, RunsToItsEndWithTheExpectedOutcome) {
    const ExampleCase& c = GetParam();
    const CalcRun run = runCalc({example(c.file), "--decimal-separator", ",", "--format", "jsonl"});
    ASSERT_EQ(run.status, 0) << run.err;

    // A header opens each iteration after the first, hence the added one below: a project solved
    // at once prints none and counts as 1, and iterations.ini with its 3 iterations prints two.
    int headers = 0;
    for (const std::string& line : lines(run.out)) {
        headers += line.find("------------Расчет #") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(headers + 1, c.iterations);
    EXPECT_EQ(run.out.find("Расчет длительностей: ") != std::string::npos, c.solved);
    // The "no solution" line belongs to a run that used up its 9 iterations. no-apparatus.ini is
    // unsolved as well but stops in iteration 1, so the line must be absent there; testing for
    // "unsolved" alone would be wrong.
    EXPECT_EQ(run.out.find("Решение было не найдено") != std::string::npos,
              !c.solved && c.iterations == 9);
    EXPECT_EQ(lastLine(run.out), c.lastLine);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, ExampleOutcome, ::testing::Values(
    ExampleCase{"demo.ini",         1, true,  R"({"line":"","color":0})"},
    ExampleCase{"iterations.ini",   3, true,  R"({"line":"","color":0})"},
    ExampleCase{"no-solution.ini",  9, false, R"({"line":"Конечный размер партии для Продукта №3: 382,62857 кг","color":0})"},
    ExampleCase{"no-apparatus.ini", 1, false, R"({"line":"Пределы размера аппарата [м^3]: 9,24444 <= V <= 13,86667","color":255})"}),
    rowprint::byFile);
// clang-format on

struct ExampleShape {
    const char* file;
    int products;
};

void PrintTo(const ExampleShape& c, std::ostream* os) {
    *os << c.file << ": " << c.products << " products";
}

class ExampleFile : public ::testing::TestWithParam<ExampleShape> {};

// Works on the form directly, without starting the program. Loading and saving again has to
// reproduce the example byte for byte, which ties the key order, line ends and number texts of the
// example files to what the writer produces.
TEST_P(ExampleFile, OpensWithItsCountsAndIsExactlyWhatSavingWrites) {
    const ExampleShape& c = GetParam();
    form::Form form(',');
    project::loadProject(form, example(c.file));

    EXPECT_EQ(form.SpinEdit3(), c.products);
    // SpinEdit1 counts the apparatus and SpinEdit2 the tanks; each example listed below has eight
    // of both, so only the number of products is a parameter.
    EXPECT_EQ(form.SpinEdit1(), 8);
    EXPECT_EQ(form.SpinEdit2(), 8);
    EXPECT_EQ(form.rowListHeat.size(), static_cast<std::size_t>(c.products));
    EXPECT_EQ(form.StringGrid1.Cells(1, 1).empty(), false);

    const std::string saved = uniqueTempPath("kalmeno_resaved_" + std::string(c.file));
    // Starts from no file, so that the comparison covers what this one save wrote and nothing left
    // at the path before.
    std::remove(saved.c_str());
    project::saveProject(form, saved);
    EXPECT_EQ(readFile(saved), readFile(example(c.file)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, ExampleFile, ::testing::Values(
    ExampleShape{"demo.ini",         3},
    ExampleShape{"iterations.ini",   3},
    ExampleShape{"no-solution.ini",  3},
    ExampleShape{"no-apparatus.ini", 2},
    ExampleShape{"plan.ini",         3},
    ExampleShape{"plan-overloaded.ini", 3}),
    rowprint::byFile);
// clang-format on

// ---- commands that end early ----

TEST(CliEnding, RejectedInputWritesNothingButTheMessageAndExitsWithOne) {
    // Keys are column_row: 1_2 is the batch size of product 2. Emptying it makes the table
    // incomplete, and the input is rejected before the first report line.
    const std::string path = editedExample("demo.ini", "1_2=1800", "1_2=");
    const CalcRun run = runCalc({path, "--decimal-separator", ",", "--format", "jsonl"});

    EXPECT_EQ(run.status, 1);
    // Compares the whole output: one JSON object on one line, with no report lines before it. The
    // quotes around the table's name appear escaped, as JSON requires.
    EXPECT_EQ(run.out,
              "{\"message\":\"Таблица \\\"Размеры партиий продуктов\\\" заполнена неверно или "
              "неполностью\"}\n");
}

// The ratio is given with a point while the separator is a comma, so it does not read as a number.
// It is needed first for the durations, which is why the batch sizes are already printed when the
// error appears.
TEST(CliEnding, PlatformErrorComesAfterTheLinesWrittenBeforeIt) {
    const CalcRun run = runCalc(
        {example("demo.ini"), "--decimal-separator", ",", "--ratio", "0.5", "--format", "jsonl"});

    EXPECT_EQ(run.status, 1);
    const auto all = lines(run.out);
    // Stops the test here if there are fewer than two lines, since the index all.size() - 2 below
    // would otherwise wrap around.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.back(), R"({"error":"'0.5' is not a valid floating point value"})");
    EXPECT_THAT(run.out, HasSubstr("Конечный размер партии для Продукта №3: 1650 кг"));
    EXPECT_EQ(all[all.size() - 2], R"({"line":"Расчет длительностей: ","color":0})");
}

// runCalc reads the output through a pipe, not a terminal, so no escape sequence that starts a
// colour may appear even though the format is the readable one.
TEST(CliEnding, TextFormatEndsWithAPlainMessageLineAndNoColourCodesInAPipe) {
    const std::string path = editedExample("demo.ini", "1_2=1800", "1_2=");
    const CalcRun run = runCalc({path, "--decimal-separator", ","});

    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.out, StartsWith("Message: Таблица \"Размеры партиий продуктов\""));
    EXPECT_THAT(run.out, Not(HasSubstr("\x1b[")));
}

// ---- command line ----

namespace {

// A [Study] value of the file that does not read stops the study as the
// same text given on the command line does, naming the key and the text.
struct StudyFileCase {
    // One setting of the [Study] section, the text to put there and the end of the message that
    // has to follow it.
    const char* key;
    const char* value;
    const char* needs;
};

void PrintTo(const StudyFileCase& c, std::ostream* os) {
    *os << c.key << "=" << rowprint::quoted(c.value);
}

class CliStudyFileValue : public ::testing::TestWithParam<StudyFileCase> {};

// Rewrites one key of the example's [Study] section and expects the study to be refused before it
// prints anything.
TEST_P(CliStudyFileValue, IsRefusedWithStatusTwoNamingTheKeyAndTheText) {
    const StudyFileCase& c = GetParam();
    const std::string line = std::string(c.key) + "=";
    // Has to equal the section in the example byte for byte, including the "\r\n" line ends,
    // because editedExample searches for it as one text.
    const std::string own = "[Study]\r\nRule=largest\r\nCostA=1\r\nCostB=0,6\r\nMaxParallel=4";
    std::string study = own;
    const std::size_t at = study.find(line);
    // Replaces from the key up to the next '\r', so the old value goes whatever its length.
    // MaxParallel is the last key and has no '\r' after it: find returns npos, the count becomes
    // huge, and replace limits it to the end of the string.
    study.replace(at, study.find('\r', at) - at, line + c.value);
    const std::string path = editedExample("plan-overloaded.ini", own, study);
    const CalcRun run = runCalc({path, "--decimal-separator", ",", "--design-study"});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err,
                HasSubstr("(" + line + "\"" + c.value + "\") заполнено неверно: " + c.needs));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, CliStudyFileValue, ::testing::Values(
    StudyFileCase{"CostA",       "1.5",     "нужно конечное число больше нуля"},
    StudyFileCase{"CostA",       "NaN",     "нужно конечное число больше нуля"},
    StudyFileCase{"CostA",       "-1",      "нужно конечное число больше нуля"},
    StudyFileCase{"CostA",       "0",       "нужно конечное число больше нуля"},
    StudyFileCase{"CostA",       "1e4932",  "нужно конечное число больше нуля"},
    StudyFileCase{"CostB",       "-0,5",    "нужно конечное число не меньше нуля"},
    StudyFileCase{"MaxParallel", "0",       "нужно целое число от 1 до 1000"},
    StudyFileCase{"MaxParallel", "1000000", "нужно целое число от 1 до 1000"},
    StudyFileCase{"MaxParallel", "2,5",     "нужно целое число от 1 до 1000"},
    StudyFileCase{"Rule",        "bogus",   "нужно largest или entered"}),
    [](const auto& info) {
        // The key alone would repeat, as CostA fills several rows, and test names within a suite
        // must differ; key and value together tell the rows apart.
        return rowprint::testName(std::string(info.param.key) + " " + info.param.value);
    });
// clang-format on

// One limit and one reading for the file and the command line: blanks
// around a value are no fault in either, the upper limit is allowed.
TEST(CliStudySettings, BlanksAndTheLimitsAreTakenAlikeFromTheFileAndTheCommandLine) {
    // Raises the limit from 4 to 1000, the highest value allowed. The neighbouring keys are part
    // of the searched text, so the edit falls in the study's settings.
    const std::string path =
        editedExample("plan-overloaded.ini", "CostA=1\r\nCostB=0,6\r\nMaxParallel=4",
                      "CostA=1\r\nCostB=0,6\r\nMaxParallel=1000");
    const CalcRun file =
        runCalc({path, "--decimal-separator", ",", "--design-study", "--format", "study-json"});
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_THAT(file.out, HasSubstr("\"maxParallel\": 1000"));
    // The blanks in " 1 " and " 4" reach the program because runCalc quotes each argument. The
    // JSON shows plain 1 and 4, and a decimal point in 0.6 even though the run reads its numbers
    // with a comma.
    const CalcRun options =
        runCalc({example("plan.ini"), "--decimal-separator", ",", "--design-study", "--cost-a",
                 " 1 ", "--max-parallel", " 4", "--format", "study-json"});
    EXPECT_EQ(options.status, 0) << options.err;
    EXPECT_THAT(options.out, HasSubstr("\"cost\": {\"a\": 1, \"b\": 0.6}, \"maxParallel\": 4"));
}

// A cost past the range results-json and the chart show is refused with the
// message of the setting it comes from, as an unreadable one is.
TEST(CliStudySettings, ACostBeyondTheRangeIsRefusedAsItsSetting) {
    // 1E308 still fits a double, whose largest value is about 1.8E308, so the text itself reads as
    // a finite number. It is the cost computed with it that leaves the range, and the message
    // names CostA all the same.
    const std::string own = "CostA=1\r\nCostB=0,6";
    const CalcRun a =
        runCalc({editedExample("plan-overloaded.ini", own, "CostA=1E308\r\nCostB=0,6"),
                 "--decimal-separator", ",", "--design-study"});
    EXPECT_EQ(a.status, 2);
    EXPECT_THAT(a.out, IsEmpty());
    EXPECT_THAT(a.err, HasSubstr("(CostA=\"1E308\") заполнено неверно: с этим значением "
                                 "стоимость выходит за пределы"));
    // The same rule reached from the command line through the other setting: the example is not
    // edited, and the message still speaks of CostB with the text that was given.
    const CalcRun b = runCalc({example("plan-overloaded.ini"), "--decimal-separator", ",",
                               "--design-study", "--cost-b", "1000"});
    EXPECT_EQ(b.status, 2);
    EXPECT_THAT(b.err, HasSubstr("(CostB=\"1000\") заполнено неверно"));
}

// The audit's water rise of 0,(4 900 zeros)1 K: the tonnes of water exceed
// a double, so the text would print them while results-json had null; the
// plan is refused as that input instead, in both.
TEST(CliPlanRange, WaterTonnesBeyondTheRangeRefuseThePlanAsTheWaterRise) {
    // 4900 zeros after the comma and then a 1 make 1E-4901. That is far below the smallest double
    // but can be held by an 80-bit long double, so the input is not simply rounded to zero before
    // it is divided by.
    const std::string rise = "WaterRise=0," + std::string(4900, '0') + "1\r\n";
    // Inserted directly after Fund so that the new key belongs to the same section as the fund.
    const std::string path = editedExample("plan.ini", "Fund=7920\r\n", "Fund=7920\r\n" + rise);
    const std::string message =
        "План производства: поле \"Нагрев охлаждающей воды, K\" заполнено неверно: с этим "
        "значением числа плана выходят за пределы, доступные расчету";
    const CalcRun text = runCalc({path, "--decimal-separator", ","});
    EXPECT_THAT(text.out, HasSubstr(message));
    EXPECT_THAT(text.out, Not(HasSubstr("E4905")));
    // The same fault through the other writer: the JSON has to name the field by its key, and the
    // oversized number must not show up here either.
    const CalcRun json = runCalc({path, "--decimal-separator", ",", "--format", "results-json"});
    EXPECT_THAT(json.out, HasSubstr("\"waterRise\""));
    EXPECT_THAT(json.out, Not(HasSubstr("E4905")));
}

// A file cut short is said to be on standard error; a run that would read
// what it lacks does not run.
TEST(CliCutFile, ACutPlanEndsWithStatusOneAndNoReport) {
    std::string bytes = readFile(example("plan.ini"));
    // The searched text is 9 bytes long, seven characters and "\r\n", so the cut falls at the end
    // of a line. Each remaining line is intact, and the loss can be noticed just by the cell that
    // is absent: the output of product 3.
    bytes.resize(bytes.find("1_2=540\r\n") + 9);
    const std::string path = uniqueTempPath("kalmeno_cut_plan.ini");
    std::ofstream(path, std::ios::binary) << bytes;
    // Tried in a readable and in a machine format, since neither may put a partial report on
    // standard output.
    for (const char* format : {"text", "results-json"}) {
        const CalcRun run = runCalc({path, "--decimal-separator", ",", "--format", format});
        EXPECT_EQ(run.status, 1) << format;
        EXPECT_THAT(run.out, IsEmpty()) << format;
        EXPECT_THAT(run.err, HasSubstr("неполон (возможно, обрезан): в нем нет 1 ячейки таблицы "
                                       "[Plan]"))
            << format;
    }
}

// The cut comes right after CostA, so CostB and MaxParallel are gone: the two cells the message
// counts. The plain calculation needs neither and ends with 0 while still warning on standard
// error; the study needs both and ends with 1.
TEST(CliCutFile, ACutStudyLeavesTheCalculationButStopsTheStudy) {
    std::string bytes = readFile(example("plan-overloaded.ini"));
    bytes.resize(bytes.find("CostA=1\r\n") + 9);
    const std::string path = uniqueTempPath("kalmeno_cut_study.ini");
    std::ofstream(path, std::ios::binary) << bytes;
    const CalcRun calculation = runCalc({path, "--decimal-separator", ","});
    EXPECT_EQ(calculation.status, 0);
    EXPECT_THAT(calculation.out, Not(IsEmpty()));
    EXPECT_THAT(calculation.err, HasSubstr("нет 2 ячеек таблицы [Study]"));
    const CalcRun study = runCalc({path, "--decimal-separator", ",", "--design-study"});
    EXPECT_EQ(study.status, 1);
    EXPECT_THAT(study.out, IsEmpty());
    EXPECT_THAT(study.err, HasSubstr("нет 2 ячеек таблицы [Study]"));
}

}  // namespace

// A command line that has to be refused. The name becomes the test's name, and errorMentions is
// the part of the error text that shows the right fault was found.
struct BadCommandLine {
    const char* name;
    std::vector<std::string> args;
    const char* errorMentions;
};

void PrintTo(const BadCommandLine& c, std::ostream* os) {
    *os << c.name << ": " << rowprint::listOf(c.args, rowprint::quoted) << " mentions "
        << rowprint::quoted(c.errorMentions);
}

class CliBadCommandLine : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(CliBadCommandLine, ExitsWithTwoAndSaysWhyOnStandardError) {
    const BadCommandLine& c = GetParam();
    // "DEMO" in a row stands for the path of demo.ini and is replaced here, so that the rows and
    // their printed form do not depend on where the sources lie.
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
        args.push_back(arg == "DEMO" ? example("demo.ini") : arg);
    }
    const CalcRun run = runCalc(args);

    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err, HasSubstr(c.errorMentions));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, CliBadCommandLine, ::testing::Values(
    BadCommandLine{"NoProject",        {},                                          "no project file"},
    BadCommandLine{"MissingFile",      {"/nonexistent/plant.ini"},                  "'/nonexistent/plant.ini': No such file or directory"},
    BadCommandLine{"Directory",        {"/"},                                       "'/': Is a directory"},
    BadCommandLine{"Device",           {"/dev/zero"},                               "'/dev/zero': Not a regular file"},
    BadCommandLine{"UnknownOption",    {"DEMO", "--colour"},                        "--colour"},
    BadCommandLine{"BadVariant",       {"DEMO", "--variant", "medium"},             "medium"},
    BadCommandLine{"BadFormat",        {"DEMO", "--format=xml"},                    "xml"},
    BadCommandLine{"BadSeparator",     {"DEMO", "--decimal-separator", ";"},        "--decimal-separator"},
    BadCommandLine{"MissingValue",     {"DEMO", "--ratio"},                         "--ratio needs a value"},
    BadCommandLine{"TwoProjects",      {"DEMO", "DEMO"},                            "only one project"}),
    rowprint::byName);
// clang-format on

TEST(CliCommandLine, AProjectFileOverTheLimitIsRefusedUnread) {
    const std::string path = uniqueTempPath("kalmeno_terabyte.ini");
    // Begins like a genuine project, so a refusal has to come from the size and not from the
    // content.
    std::ofstream(path, std::ios::binary) << "[Step1]\nNumbOfProd=2\n";
    // Stretches the file to 2^40 bytes, one tebibyte, without writing them: file systems with
    // sparse files store just the first few bytes. The constant is widened to off_t before the
    // shift because a 32-bit int cannot hold the result.
    ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 40), 0);
    const CalcRun run = runCalc({path});
    // Removed right after the run and before the expectations, so that a failing check does not
    // leave the file behind.
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err, HasSubstr("'" + path + "': File too large"));
}

// A file with none of the project's sections is no project: it is refused,
// never calculated as an empty form.
class CliNotAProject : public ::testing::TestWithParam<std::pair<const char*, std::string>> {};

// The parameter's first part names the test and the file, the second is the file's whole content,
// held as std::string so that zero bytes inside it are kept.
TEST_P(CliNotAProject, IsRefusedWithStatusTwo) {
    const std::string path =
        uniqueTempPath(std::string("kalmeno_not_a_project_") + GetParam().first + ".ini");
    std::ofstream(path, std::ios::binary) << GetParam().second;
    const CalcRun run = runCalc({path, "--decimal-separator", ","});
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err, HasSubstr("'" + path + "': Файл не является файлом проекта"));
}

// Computes the bytes from the index instead of drawing them, so each run tests the same file and a
// failure can be repeated. The unsigned product wraps modulo 2^32, and the cast keeps the low
// eight bits after the shift: index 0 gives 0 and index 1 gives 187.
std::string randomBytes() {
    std::string bytes;
    for (unsigned i = 0; i < 4096; ++i) {
        bytes += static_cast<char>((i * 2654435761U) >> 13);
    }
    return bytes;
}

// The last two rows are well-formed INI files. A section called [App] with a foreign key does not
// make a project, and neither does a [Plan] section alone.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliNotAProject,
    ::testing::Values(std::pair<const char*, std::string>{"Empty", ""},
                      std::pair<const char*, std::string>{"Random", randomBytes()},
                      std::pair<const char*, std::string>{"AppWithAForeignKey", "[App]\nName=X\n"},
                      std::pair<const char*, std::string>{"PlanOnly", "[Plan]\nFund=8000\n"}),
    [](const auto& info) { return std::string(info.param.first); });

// Windows Notepad's "Unicode": UTF-16 with a byte order mark, either order.
std::string utf16(const std::string& ascii, bool bigEndian) {
    // Takes ASCII alone: each byte becomes one 16-bit unit by adding a zero byte, so 'A' is 00 41
    // in big-endian and 41 00 in little-endian order. A byte from a multi-byte UTF-8 character
    // would turn into a wrong character.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) {
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

// Compares complete reports rather than the status alone, so a key or number lost in the decoding
// would show up as a difference.
TEST(CliCommandLine, AUtf16ProjectGivesTheReportOfItsUtf8Original) {
    const CalcRun original = runCalc({example("demo.ini"), "--decimal-separator", ","});
    for (const bool bigEndian : {false, true}) {
        const std::string path = uniqueTempPath("kalmeno_utf16.ini");
        std::ofstream(path, std::ios::binary) << utf16(readFile(example("demo.ini")), bigEndian);
        const CalcRun run = runCalc({path, "--decimal-separator", ","});
        std::remove(path.c_str());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, original.out) << (bigEndian ? "big" : "little") << " endian";
    }
}

// A report that cannot be written is a failure, however much went out first.
TEST(CliCommandLine, AFullDiskEndsWithStatusOneNamingTheOutputAndTheReason) {
    const std::string errPath = uniqueTempPath("kalmeno_full_stderr.txt");
    // Built by hand because runCalc connects standard output to a pipe. Here it goes to /dev/full,
    // a Linux device on which each write fails with "no space left", so no disk has to be filled.
    const std::string command = "env -u LC_ALL -u LC_NUMERIC -u LANG LC_ALL=C " +
                                shellQuoted(KALMENO_CALC_BINARY) + " " +
                                shellQuoted(example("demo.ini")) +
                                " --decimal-separator , >/dev/full 2>" + shellQuoted(errPath);
    const int waitStatus = std::system(command.c_str());
    // std::system returns a wait status as pclose does; the exit code may be taken from it only
    // after this check.
    ASSERT_TRUE(WIFEXITED(waitStatus));
    EXPECT_EQ(WEXITSTATUS(waitStatus), 1);
    EXPECT_THAT(readFile(errPath), HasSubstr("/dev/full"));
    EXPECT_THAT(readFile(errPath), HasSubstr("No space left on device"));
}

// With standard output closed, nothing the program opens takes its place:
// the command says so and writes nothing anywhere, the chart included.
class CliClosedOutput : public ::testing::TestWithParam<const char*> {};

// A process that starts without descriptor 1 gives that number to the next file it opens, the
// lowest free one. The chart or another file could then receive the report, which is why the run
// asks for a chart and expects none.
TEST_P(CliClosedOutput, EndsWithStatusOneSayingSoAndWritesNothing) {
    const std::string errPath = uniqueTempPath("kalmeno_closed_stderr.txt");
    const std::string chartPath = uniqueTempPath("kalmeno_closed_chart.svg");
    std::string command = "env -u LC_ALL -u LC_NUMERIC -u LANG LC_ALL=C ";
    command += shellQuoted(KALMENO_CALC_BINARY);
    command += " ";
    command += shellQuoted(example("demo.ini"));
    command += " --decimal-separator , --chart ";
    command += shellQuoted(chartPath);
    command += " --format ";
    command += GetParam();
    // ">&-" closes standard output in the shell before the program starts, which differs from
    // sending it to /dev/null, where writes would succeed.
    command += " >&- 2>";
    command += shellQuoted(errPath);
    const int waitStatus = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(waitStatus));
    EXPECT_EQ(WEXITSTATUS(waitStatus), 1);
    // The whole error text has to match, so a second message after the first would fail the test.
    EXPECT_EQ(readFile(errPath), "kalmeno-calc: standard output is closed; nothing was written\n");
    EXPECT_FALSE(std::ifstream(chartPath).good()) << "a chart was written";
    std::remove(errPath.c_str());
    std::remove(chartPath.c_str());
}

INSTANTIATE_TEST_SUITE_P(Cli, CliClosedOutput,
                         ::testing::Values("text", "jsonl", "rtf", "html", "pdf", "odt", "summary",
                                           "results-json"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may not contain a hyphen, so "results-json" becomes
                             // "resultsjson".
                             std::erase(name, '-');
                             return name;
                         });

TEST(CliCommandLine, HelpPrintsTheUsageAndExitsWithZero) {
    const CalcRun run = runCalc({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, StartsWith("Usage: kalmeno-calc PROJECT.ini"));
    EXPECT_THAT(run.out, HasSubstr("--decimal-separator"));
}

// The second command line holds a variant that is refused elsewhere in these tests; together with
// --version it still prints the version and ends with 0, with nothing on standard error.
TEST(CliCommandLine, VersionComesFromTheProjectAndNeedsNoProjectFile) {
    for (const auto& args : {std::vector<std::string>{"--version"},
                             std::vector<std::string>{"--variant", "medium", "--version"}}) {
        const CalcRun run = runCalc(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, std::string("kalmeno-calc (Kalmeno) ") + KALMENO_VERSION + "\n");
        EXPECT_THAT(run.err, IsEmpty());
    }
}

// One project run twice that differs in the variant alone. Without the option the smallest
// suitable common apparatus is taken, 2,5 m^3 here; with max it is 3,2 m^3, so the option is seen
// to reach the calculation.
TEST(CliCommandLine, VariantMaxChoosesTheLargestCommonApparatus) {
    const std::string arguments[] = {example("iterations.ini"), "--decimal-separator", ","};
    const CalcRun smallest = runCalc({arguments[0], arguments[1], arguments[2]});
    const CalcRun largest = runCalc({arguments[0], arguments[1], arguments[2], "--variant", "max"});

    EXPECT_THAT(smallest.out, HasSubstr("Выбран общий аппарат размером = 2,5 м^3"));
    EXPECT_THAT(largest.out, HasSubstr("Выбран общий аппарат размером = 3,2 м^3"));
}

// The default ratio gives 124 s for one product's unloading. With ratio 1 that text has to
// disappear while the run still succeeds, which shows that the option is used without fixing the
// new value.
TEST(CliCommandLine, RatioChangesTheUnloadingDuration) {
    const CalcRun standard = runCalc({example("demo.ini"), "--decimal-separator", ","});
    const CalcRun squat =
        runCalc({example("demo.ini"), "--decimal-separator", ",", "--ratio", "1"});

    EXPECT_THAT(standard.out, HasSubstr("Длительность выгрузки = 124 с"));
    EXPECT_THAT(squat.out, Not(HasSubstr("Длительность выгрузки = 124 с")));
    EXPECT_EQ(squat.status, 0);
}

struct FormatCase {
    const char* format;
    const char* begins;
    const char* ends;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.format << ": begins " << rowprint::quoted(c.begins) << ", ends "
        << rowprint::quoted(c.ends);
}

class CliFormat : public ::testing::TestWithParam<FormatCase> {};

// Checks the beginning and the end of the output: the start tells the formats apart, and the end
// shows that the document was closed and not cut off.
TEST_P(CliFormat, WritesTheWholeReportInTheChosenFormat) {
    const CalcRun run =
        runCalc({example("demo.ini"), "--decimal-separator", ",", "--format", GetParam().format});
    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, StartsWith(GetParam().begins));
    EXPECT_THAT(run.out, EndsWith(GetParam().ends));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, CliFormat, ::testing::Values(
    FormatCase{"text",  "Исходные данные:\n\nТаблица размеров партий продуктов [кг]:\n+--", "\n\n\n"},
    FormatCase{"rtf",   "{\\rtf1\\ansi",                                               "}\r\n"},
    FormatCase{"html",  "<!DOCTYPE html>",                                             "</html>\n"}),
    [](const auto& info) { return std::string(info.param.format); });
// clang-format on

// ---- decimal separator from the locale ----

class CliLocale : public ::testing::TestWithParam<LocaleCase> {};

// The examples are written with a decimal comma: they calculate to the end
// exactly where the comma is chosen, and stop at the first number otherwise.
TEST_P(CliLocale, TakesTheDecimalSeparatorFromTheLocaleVariables) {
    // Gives no --decimal-separator, so the choice rests on the variables in the case's
    // environment, which runCalc sets after removing the tester's own.
    const CalcRun run = runCalc({example("demo.ini"), "--format", "jsonl"}, GetParam().environment);
    if (GetParam().separator == ',') {
        EXPECT_EQ(run.status, 0) << lastLine(run.out);
    } else {
        EXPECT_EQ(run.status, 1);
        // Whole numbers such as the batch size 1800 read the same under either separator; the
        // first text that needs the comma is '0,62', and that is where the run stops.
        EXPECT_THAT(lastLine(run.out), HasSubstr("'0,62' is not a valid floating point value"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, CliLocale, ::testing::ValuesIn(kLocaleCases),
                         [](const auto& info) { return localeCaseName(info.param); });

TEST(CliLocaleOverride, TheOptionOverridesTheLocale) {
    // The locale is empty here, so the point comes from the option, and the project with its
    // commas fails. The second run is the reverse: an English locale, whose separator is a point,
    // with the comma forced by the option.
    const CalcRun point = runCalc({example("demo.ini"), "--decimal-separator", "."}, "");
    EXPECT_EQ(point.status, 1);
    const CalcRun comma =
        runCalc({example("demo.ini"), "--decimal-separator", ","}, "LANG=en_US.UTF-8");
    EXPECT_EQ(comma.status, 0) << lastLine(comma.out);
}

// ---- results at a glance ----

TEST(CliSummary, PrintsTheEquipmentAndOneRowPerProductWithTheLongestCycle) {
    const CalcRun run =
        runCalc({example("demo.ini"), "--decimal-separator", ",", "--format", "summary"});

    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, StartsWith("Вариант: Минимальный размер, решение найдено в итерации 1\n"
                                    "Общий аппарат: V = 2,5 м^3"));
    // The leading newline ties the match to the start of a table row, and the blanks after 6,89083
    // to the end of that number.
    EXPECT_THAT(run.out, HasSubstr("\n2                     1800                6,89083  "));
    EXPECT_THAT(run.out, HasSubstr("Самый длинный цикл: продукт №2, 6,89083 ч\n"));
}

// The smallest variant is solved in iteration 3 while the largest is stopped in iteration 2. The
// command still ends with 0, since the summary could be given; the second line reports each
// outcome in its own column.
TEST(CliSummary, BothVariantsSideBySideSayHowEachEnded) {
    const CalcRun run = runCalc({example("iterations.ini"), "--decimal-separator", ",", "--variant",
                                 "both", "--format", "summary"});

    EXPECT_EQ(run.status, 0);
    const auto all = lines(run.out);
    ASSERT_GE(all.size(), 2u);
    EXPECT_THAT(all[0], HasSubstr("Минимальный размер"));
    EXPECT_THAT(all[0], HasSubstr("Максимальный размер"));
    EXPECT_THAT(all[1], StartsWith("Решение"));
    EXPECT_THAT(all[1], HasSubstr("найдено в итерации 3"));
    EXPECT_THAT(all[1], HasSubstr("нет: расчет остановлен в итерации 2"));
}

TEST(CliSummary, NoSolutionPrintsNoTableAndWritesNoChart) {
    const std::string chart = uniqueTempPath("kalmeno_nochart.svg");
    // A chart left at this path earlier would make the last check fail although this run wrote
    // nothing.
    std::remove(chart.c_str());
    const CalcRun run = runCalc({example("no-solution.ini"), "--decimal-separator", ",", "--format",
                                 "summary", "--chart", chart});

    // The same project ends with 0 when it is run as a plain jsonl report; with a summary and a
    // chart asked for, the missing solution gives 1.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "Вариант: Минимальный размер\nРешение: не найдено за 9 итераций\n"
              "Сводки нет: расчет не нашел решения.\n");
    EXPECT_THAT(run.err, HasSubstr("no chart written"));
    EXPECT_FALSE(std::ifstream(chart).good());
}

// The report and the chart come from one run: the report goes to standard output as usual, and the
// SVG to the named file, with a group for product 3 and its duration label written with the
// decimal comma.
TEST(CliSummary, ChartBesideTheReportIsTheSvgOfTheSameRun) {
    const std::string chart = uniqueTempPath("kalmeno_chart.svg");
    std::remove(chart.c_str());
    const CalcRun run =
        runCalc({example("iterations.ini"), "--decimal-separator", ",", "--chart", chart});

    EXPECT_EQ(run.status, 0);
    EXPECT_THAT(run.out, HasSubstr("Конечный размер партии для Продукта №3: 1461,6 кг"));
    const std::string svg = readFile(chart);
    EXPECT_THAT(svg, StartsWith("<?xml"));
    EXPECT_THAT(svg, HasSubstr("<g class=\"product\" id=\"product-3\">"));
    EXPECT_THAT(svg, HasSubstr(">3,89444 ч</text>"));
}

// A legal reaction of 1E305 h passes what the chart can draw: no chart with
// coordinates that are no numbers, but a message and status 1.
TEST(CliSummary, ACycleTooLongToDrawWritesNoChartAndSaysSo) {
    const std::string chart = uniqueTempPath("kalmeno_longchart.svg");
    std::remove(chart.c_str());
    // The section header is part of the searched text so that the reaction time of product 1 is
    // changed and not another cell called 1_1. A 1 followed by 305 zeros is 1E305: a double can
    // hold it, but it is beyond the 1E300 h the chart accepts.
    const std::string path = editedExample("demo.ini", "[ChemDur]\r\n1_1=2,5",
                                           "[ChemDur]\r\n1_1=1" + std::string(305, '0'));
    const CalcRun run = runCalc({path, "--decimal-separator", ",", "--chart", chart});

    EXPECT_EQ(run.status, 1);
    // The report is printed in full all the same; it is the chart alone that fails, and that
    // decides the exit status.
    EXPECT_THAT(run.out, HasSubstr("Общая длительность ТС получения 1 партии продукта = "));
    EXPECT_THAT(run.err, HasSubstr("no chart written to '" + chart +
                                   "': Диаграмма цикла не построена: цикл продукта №1 длится "
                                   "1E305 ч, а диаграмма показывает циклы не длиннее 1E300 ч."));
    EXPECT_FALSE(std::ifstream(chart).good());
}

struct UsageCase {
    std::vector<std::string> args;
    const char* error;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << rowprint::listOf(c.args, rowprint::quoted) << " -> " << rowprint::quoted(c.error);
}

// Leaves a blank at the end, which does no harm because the result serves only as raw text for
// test names.
std::string joined(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& arg : args) {
        line += arg + " ";
    }
    return line;
}

class CliResultsUsage : public ::testing::TestWithParam<UsageCase> {};

// The row's arguments are added to a command line that would work without them, so the refusal is
// due to them and not to a missing project or separator.
TEST_P(CliResultsUsage, IsRefusedWithStatusTwo) {
    std::vector<std::string> args = {example("demo.ini"), "--decimal-separator", ","};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const CalcRun run = runCalc(args);

    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err, HasSubstr(GetParam().error));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, CliResultsUsage, ::testing::Values(
    UsageCase{{"--variant", "both"},                                        "--variant both goes with --format summary or results-json only"},
    UsageCase{{"--variant", "both", "--format", "summary", "--chart", "c.svg"}, "--chart needs one variant"},
    UsageCase{{"--variant", "all"},                                         "--variant must be min, max or both"},
    UsageCase{{"--chart"},                                                  "--chart needs a value"}),
    [](const auto& info) { return rowprint::testName(joined(info.param.args)); });
// clang-format on

// ---- the year's plan ----

// The lines Python's own JSON parser prints when `script` reads the
// document `json` from the file named by its first argument.
std::vector<std::string> pythonLines(const std::string& script, const std::string& json,
                                     const std::string& fileName) {
    const std::string path = uniqueTempPath(fileName);
    std::ofstream(path, std::ios::binary) << json;
    const std::string command = "python3 -c " + shellQuoted(script) + " " + shellQuoted(path);
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    std::size_t count = 0;
    // Testing the pipe inside the condition lets a failed popen skip the loop and reach the check
    // below, which then sees -1.
    while (pipe != nullptr && (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, count);
    }
    // Python ends with a non-zero status when the document is not valid JSON or lacks a key the
    // script reads, so this one check covers both. The lines are returned even then, and the
    // callers check their number before indexing.
    EXPECT_EQ(pipe == nullptr ? -1 : pclose(pipe), 0) << json;
    return lines(out);
}

// The fields of a results-json document, read by Python's own JSON parser:
// one line per variant ("variant solved fund hours load fits parallel") and
// per product ("number batchSize cycleHours batches hours"), numbers as
// Python writes them back.
std::vector<std::string> parsedResultsJson(const std::string& json) {
    const std::string script =
        "import json,sys\n"
        "d=json.load(open(sys.argv[1]))\n"
        "for v in d['variants']:\n"
        "  p=v['plan']\n"
        "  print(v['variant'],v['solved'],*([p['fund'],p['hours'],p['load'],p['fits'],"
        "p['parallelApparatus']] if p else ['null']))\n"
        "  for q in v['products']:\n"
        "    r=q['plan']\n"
        "    print(q['number'],q['batchSize'],q['cycleHours'],"
        "*([r['batches'],r['hours']] if r else ['null']))\n";
    return pythonLines(script, json, "kalmeno_results.json");
}

// Splits at runs of blanks, so the fields printed by the Python scripts can be addressed by
// position. A blank line gives no words.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string word; in >> word;) {
        result.push_back(word);
    }
    return result;
}

// A JSON number as the summary writes it: decimal comma, hours to 5 decimals.
std::string asSummary(const std::string& number) {
    long double value = std::stold(number);
    // Shifts five decimals in front of the point, rounds and shifts back: 6.8908333 becomes
    // 689083.33, then 689083, then 6.89083. The format below drops trailing zeros and prints at
    // most 15 digits, so the result is "6,89083", while a batch of 1500 stays "1500".
    value = std::nearbyint(value * 100000.0L) / 100000.0L;
    char text[64];
    std::snprintf(text, sizeof text, "%.15Lg", value);
    std::string result = text;
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

// Hours as the summary shows them: one decimal.
std::string asHours(const std::string& number) {
    char text[64];
    // Keeps the decimal even when it is zero, unlike asSummary: 4012 becomes "4012,0", as the
    // summary prints it.
    std::snprintf(text, sizeof text, "%.1Lf", std::stold(number));
    std::string result = text;
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

struct JsonCase {
    const char* file;
    bool fits;
};

class CliResultsJson : public ::testing::TestWithParam<JsonCase> {};

// Both variants: the JSON's batches and hours are the summary's, its verdict
// the summary's verdict.
TEST_P(CliResultsJson, ParsesAndAgreesWithTheSummaryInBothVariants) {
    const std::string file = example(GetParam().file);
    const CalcRun json =
        runCalc({file, "--decimal-separator", ",", "--variant", "both", "--format", "results-json"},
                "LC_ALL=C");
    ASSERT_EQ(json.status, 0) << json.err;
    const std::vector<std::string> parsed = parsedResultsJson(json.out);
    // Two variants, each with one line of its own and three product lines. The smallest variant
    // therefore starts at index 0 and the largest at index 4.
    ASSERT_EQ(parsed.size(), 8u) << json.out;
    for (const std::string variant : {"min", "max"}) {
        const CalcRun summary = runCalc(
            {file, "--decimal-separator", ",", "--variant", variant, "--format", "summary"});
        const std::size_t first = variant == std::string("min") ? 0 : 4;
        // The positions follow the script's print order: 0 variant, 1 solved, 2 fund, 3 hours, 4
        // load, 5 fits, 6 parallel apparatus.
        const std::vector<std::string> head = words(parsed[first]);
        ASSERT_EQ(head.size(), 7u) << parsed[first];
        EXPECT_EQ(head[0], variant);
        EXPECT_EQ(head[1], "True");
        EXPECT_EQ(head[5], GetParam().fits ? "True" : "False");
        EXPECT_THAT(summary.out, HasSubstr("Итого"));
        EXPECT_THAT(summary.out, HasSubstr(asHours(head[3]) + "  "));
        EXPECT_THAT(summary.out, HasSubstr(GetParam().fits ? "План выполним" : "План не выполним"));
        for (std::size_t p = 1; p <= 3; ++p) {
            const std::vector<std::string> product = words(parsed[first + p]);
            ASSERT_EQ(product.size(), 5u) << parsed[first + p];
            const std::string row = "\n" + product[0] + " ";
            // Other tables of the summary also have rows that begin with a product's number, so
            // the search starts at the heading of the plan's table. If the heading is missing, the
            // start is npos, the search finds nothing, and the assertion reports it.
            const std::size_t at = summary.out.find(row, summary.out.find("Годовой выпуск"));
            ASSERT_NE(at, std::string::npos) << row;
            const std::string line =
                summary.out.substr(at + 1, summary.out.find('\n', at + 1) - at - 1);
            // The blanks on both sides make the match a whole cell; without them 500 would also be
            // found inside 1500.
            EXPECT_THAT(line, HasSubstr(" " + asSummary(product[1]) + " "));
            EXPECT_THAT(line, HasSubstr(" " + asSummary(product[2]) + " "));
            EXPECT_THAT(line, HasSubstr(" " + asSummary(product[3]) + " "));
            EXPECT_THAT(line, HasSubstr(" " + asHours(product[4]) + " "));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, CliResultsJson,
                         ::testing::Values(JsonCase{"plan.ini", true},
                                           JsonCase{"plan-overloaded.ini", false}),
                         rowprint::byFile);

// Two different absences: a solved project without a plan keeps its product lines, each ending in
// null, while a project without a solution yields the variant's line and no products. Both end
// with 0, since the document itself was written.
TEST(CliResultsJsonShape, WithoutAPlanEveryPlanIsNullAndNoSolutionHasNoProducts) {
    const CalcRun demo =
        runCalc({example("demo.ini"), "--decimal-separator", ",", "--format", "results-json"});
    EXPECT_EQ(demo.status, 0);
    const std::vector<std::string> parsed = parsedResultsJson(demo.out);
    ASSERT_EQ(parsed.size(), 4u);
    EXPECT_EQ(parsed[0], "min True null");
    EXPECT_EQ(parsed[1], "1 1500 4.83611 null");

    const CalcRun none = runCalc(
        {example("no-solution.ini"), "--decimal-separator", ",", "--format", "results-json"});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(parsedResultsJson(none.out), std::vector<std::string>{"min False null"});
    EXPECT_THAT(none.out, HasSubstr("\"iteration\": 9"));
}

struct PlanFaultCase {
    const char* name;
    const char* line;
    const char* replacement;
    const char* message;
};

class CliPlanFault : public ::testing::TestWithParam<PlanFaultCase> {};

TEST_P(CliPlanFault, WritesNothingButTheMessageNamingTheInput) {
    const PlanFaultCase& c = GetParam();
    // A row may reach into the next line, as "2_3=0,5\r\n3_2" does, so that the match is tied to
    // the line followed by that key; the replacement then has to repeat the extra text.
    const std::string path = editedExample("plan.ini", c.line, c.replacement);
    const CalcRun run = runCalc({path, "--decimal-separator", ",", "--format", "text"});
    EXPECT_EQ(run.status, 1);
    // Equality with the whole output: the fault in the plan is found before any line of the
    // calculation is written.
    EXPECT_EQ(run.out, std::string("Message: ") + c.message + "\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, CliPlanFault, ::testing::Values(
    PlanFaultCase{"ZeroFund", "Fund=7920", "Fund=0",
        "План производства: поле \"Эффективный фонд рабочего времени, ч/год\" заполнено неверно: "
        "нужно число больше нуля"},
    PlanFaultCase{"NegativeOutput", "1_2=540", "1_2=-540",
        "План производства: поле \"Годовой выпуск, т/год\" продукта №2 заполнено неверно: "
        "нужно число не меньше нуля"},
    PlanFaultCase{"OutputNoNumber", "1_3=500", "1_3=пятьсот",
        "План производства: поле \"Годовой выпуск, т/год\" продукта №3 заполнено неверно: "
        "нужно число не меньше нуля"},
    PlanFaultCase{"CampaignsNotWhole", "4_2=2", "4_2=1,5",
        "План производства: поле \"Кампаний в год\" продукта №2 заполнено неверно: "
        "нужно целое число не меньше 1"},
    PlanFaultCase{"NegativeAuxiliaryTime", "2_3=0,5\r\n3_2", "2_3=-0,5\r\n3_2",
        "План производства: поле \"Вспомогательное время на партию, ч\" продукта №3 заполнено "
        "неверно: нужно число не меньше нуля"}),
    rowprint::byName);
// clang-format on

TEST(CliPlan, TheReportEndsWithThePlanAfterTheDurations) {
    const CalcRun plan =
        runCalc({example("plan.ini"), "--decimal-separator", ",", "--format", "text"});
    const CalcRun demo =
        runCalc({example("demo.ini"), "--decimal-separator", ",", "--format", "text"});
    EXPECT_EQ(plan.status, 0);
    // Holds because plan.ini describes the same plant as demo.ini: the plan may add text after the
    // report but must not change anything in it. Editing one of the two examples alone breaks
    // this.
    EXPECT_THAT(plan.out, StartsWith(demo.out));
    EXPECT_THAT(plan.out.substr(demo.out.size()), HasSubstr("План производства"));
}

}  // namespace

namespace {

// A fund of 0 stops both variants with the same message: each variant says
// so in its "ending" and "text", and standard error names it.
TEST(CliResultsJsonEnding, BothVariantsStoppedByAMessageSayWhy) {
    const std::string path = editedExample("plan.ini", "Fund=7920", "Fund=0");
    const CalcRun run = runCalc(
        {path, "--decimal-separator", ",", "--variant", "both", "--format", "results-json"});
    // The quotes are escaped twice over, once for C++ and once for JSON, because the text is
    // sought in the raw document and not in a parsed one.
    const std::string message =
        "План производства: поле \\\"Эффективный фонд рабочего времени, ч/год\\\" заполнено "
        "неверно: нужно число больше нуля";
    EXPECT_EQ(run.status, 1);
    const std::string variantEnding =
        "\"solved\": false, \"ending\": \"message\", \"text\": \"" + message + "\"";
    const std::size_t first = run.out.find(variantEnding);
    ASSERT_NE(first, std::string::npos) << run.out;
    // Searches again from just behind the first match, so the text has to occur twice: once for
    // each variant.
    EXPECT_NE(run.out.find(variantEnding, first + 1), std::string::npos) << run.out;
    EXPECT_THAT(run.err, HasSubstr("kalmeno-calc: План производства: поле"));
}

// Half of 7920 h is 3960 h; product 1's two changeovers of 2000 h each pass
// it alone, so no count of apparatus makes the plan: the variant says why.
TEST(CliResultsJsonEnding, ChangeoversAlonePastTheLoadLimitLeaveNoApparatusCount) {
    // Two campaigns with 2000 h of changeover each take 4000 h for product 1; the total of 4012,0
    // h expected below leaves 12 h for the other products.
    const std::string path =
        editedExample("plan.ini", "Fund=7920", "Fund=7920\r\nMaxLoad=50\r\n3_1=2000\r\n4_1=2");
    const CalcRun json = runCalc({path, "--decimal-separator", ",", "--format", "results-json"});
    // The batches are solved, so the status is 0 and "solved" is true; that the year's plan cannot
    // be met is told by "fits", the null count and the text.
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_THAT(json.out,
                HasSubstr("\"solved\": true, \"ending\": \"solved\", \"text\": \"Переналадки "
                          "одни превышают предел загрузки аппарата: параллельные аппараты не "
                          "помогают\""));
    EXPECT_THAT(json.out, HasSubstr("\"fits\": false, \"parallelApparatus\": null"));
    const CalcRun text = runCalc({path, "--decimal-separator", ",", "--format", "summary"});
    EXPECT_THAT(text.out, HasSubstr("переналадки одни занимают 4012,0 ч/год, больше предела "
                                    "загрузки аппарата 3960,0 ч/год"));
    const CalcRun study =
        runCalc({path, "--decimal-separator", ",", "--design-study", "--format", "study-json"});
    EXPECT_THAT(study.out, HasSubstr("\"parallelApparatus\": null"));
    // An apparatus that cannot meet the plan with any count must not be recommended, so in this
    // study no candidate is.
    EXPECT_THAT(study.out, Not(HasSubstr("\"recommended\": true")));
}

TEST(CliResultsJsonEnding, ASolvedVariantHasNoText) {
    const CalcRun run =
        runCalc({example("demo.ini"), "--decimal-separator", ",", "--format", "results-json"});
    EXPECT_THAT(run.out, HasSubstr("\"solved\": true, \"ending\": \"solved\", \"text\": null"));
}

}  // namespace

namespace {

// ---- the design study ----

// Per candidate from study-json: column, ending, parallel apparatus (or
// null), load (or null), recommended.
std::vector<std::string> parsedStudyJson(const std::string& json) {
    // The first line holds the study's settings, then comes one line per candidate with 6 words.
    // The load is printed as a percentage with one decimal so that it can be compared with the
    // text table directly.
    const std::string script =
        "import json,sys\n"
        "d=json.load(open(sys.argv[1]))\n"
        "print(d['rule'],d['variant'],d['cost']['a'],d['cost']['b'],d['maxParallel'])\n"
        "for c in d['candidates']:\n"
        "  p=c['plan']\n"
        "  print(c['column'],c['ending'],p['parallelApparatus'] if p else 'null',"
        "'%.1f'%(p['load']*100) if p else 'null',c['recommended'],len(c['enteredBatchSizes']))\n";
    return pythonLines(script, json, "kalmeno_study.json");
}

// Declared here because the next test uses it ahead of its definition.
std::string studyRow(const std::string& out, int column);

TEST(CliDesignStudy, OverloadedPlanRecommendsOneApparatusAndTheJsonAgreesWithTheTable) {
    const std::vector<std::string> args = {example("plan-overloaded.ini"),
                                           "--decimal-separator",
                                           ",",
                                           "--design-study",
                                           "--cost-a",
                                           "1",
                                           "--cost-b",
                                           "0,6"};
    const CalcRun text = runCalc(args);
    // Copies the arguments and adds the format alone, so the table and the JSON describe the same
    // study.
    std::vector<std::string> jsonArgs = args;
    jsonArgs.insert(jsonArgs.end(), {"--format", "study-json"});
    const CalcRun json = runCalc(jsonArgs);
    ASSERT_EQ(text.status, 0) << text.err;
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_THAT(text.out, HasSubstr("Рекомендуется аппарат №5: V = 3,2 м^3, аппаратов, работающих "
                                    "параллельно: 1"));

    const std::vector<std::string> parsed = parsedStudyJson(json.out);
    ASSERT_EQ(parsed.size(), 9u) << json.out;
    EXPECT_EQ(parsed[0], "largest min 1 0.6 4");
    const std::vector<std::string> table = lines(text.out);
    // Index 0 is the line of settings, so from 1 on the index equals the candidate's column
    // number.
    for (std::size_t k = 1; k < parsed.size(); ++k) {
        const std::vector<std::string> c = words(parsed[k]);
        ASSERT_EQ(c.size(), 6u) << parsed[k];
        EXPECT_EQ(c[0], std::to_string(k));
        EXPECT_EQ(c[4], k == 5 ? "True" : "False");
        EXPECT_EQ(c[5], "3");
        // The table row of the same column says the same.
        const auto row = std::find_if(table.begin(), table.end(), [&](const std::string& line) {
            // rfind with position 0 can match at the start of the line alone, which makes it a
            // "begins with" test. The blank after the number keeps column 1 from matching a row
            // that begins with 10.
            return line.rfind(std::to_string(k) + " ", 0) == 0;
        });
        ASSERT_NE(row, table.end()) << k;
        // Columns 1 to 6 are solved and need a load and a verdict in the table; 7 runs out of
        // iterations and 8 stops early, and each of them has to give its own reason instead.
        if (c[1] == "solved") {
            // Load to one decimal of a percent, as everywhere the plan is shown.
            std::string load = c[3];
            std::replace(load.begin(), load.end(), '.', ',');
            EXPECT_THAT(*row, HasSubstr(" " + load + " %")) << k;
            EXPECT_THAT(*row, HasSubstr(k == 5 ? "рекомендуется" : "выполняет план"));
        } else if (k == 7) {
            EXPECT_EQ(c[1], "noSolution");
            EXPECT_THAT(*row, HasSubstr("не найдено за 9 итераций"));
        } else {
            // Batches the input tank holds fill 6,3 m^3 below its lower limit.
            EXPECT_EQ(k, 8u);
            EXPECT_EQ(c[1], "deadEnd");
            EXPECT_THAT(*row, HasSubstr("остановлен: \"Для продукта 1 аппарат подходящего "
                                        "размера не найден\""));
        }
    }
    // The 4 m^3 row is solved with batches the largest input tank holds.
    EXPECT_THAT(studyRow(text.out, 6), HasSubstr("77,2 %"));
    // The vessel is named once per product, so three times here. The JSON calls the same limit
    // inputTank.
    EXPECT_THAT(studyRow(text.out, 6),
                HasSubstr("мерник вх. потока; мерник вх. потока; мерник вх. потока"));
}

// Per solved candidate from study-json: the vessels that set its batches,
// its margin and utilities, and whether it is the runner-up.
std::vector<std::string> studyMarginsJson(const std::string& json) {
    // Candidates that are not solved are skipped, so a row's index is not in general the column
    // number; here the solved ones are columns 1 to 6, and row 3 is column 4. The reserve with one
    // apparatus fewer prints as None when the plan needs just one.
    const std::string script =
        "import json,sys\n"
        "d=json.load(open(sys.argv[1]))\n"
        "for c in d['candidates']:\n"
        "  if c['ending']!='solved': continue\n"
        "  m=c['margin'];u=c['utilities']\n"
        "  print(c['column'],','.join(str(p['limitedBy']) for p in c['products']),"
        "m['withPlan']['apparatus'],'%.1f'%m['withPlan']['hoursPerApparatus'],"
        "'%.1f'%m['withPlan']['reserve'],"
        "'%.1f'%m['oneFewer']['reserve'] if m['oneFewer'] else None,"
        "'%.3f'%m['headroom'],'%.1f'%u['peakHeatingKW'],c['runnerUp'])\n";
    return pythonLines(script, json, "kalmeno_margins.json");
}

TEST(CliDesignStudy, TheJsonNamesTheLimitingVesselsTheMarginAndTheRunnerUp) {
    const CalcRun largest = runCalc({example("plan-overloaded.ini"), "--decimal-separator", ",",
                                     "--design-study", "--format", "study-json"});
    ASSERT_EQ(largest.status, 0) << largest.err;
    const std::vector<std::string> rows = studyMarginsJson(largest.out);
    ASSERT_EQ(rows.size(), 6u) << largest.out;
    // 2,5 m^3: two apparatus, 7990,8 h of batches: 3995,4 h each; one alone
    // lacks 70,8 h. 4 m^3: 6117,9 h alone, 1802,1 h left; outputs may grow
    // 29,5 %; its product 1 heats at a peak of 366,1 kW.
    EXPECT_EQ(rows[3], "4 apparatus,apparatus,apparatus 2 3995.4 3924.6 -70.8 1.983 614.4 False");
    EXPECT_EQ(rows[5], "6 inputTank,inputTank,inputTank 1 6117.9 1802.1 None 1.295 366.1 True");
    const CalcRun entered =
        runCalc({example("plan-overloaded.ini"), "--decimal-separator", ",", "--design-study",
                 "--batches", "entered", "--format", "study-json"});
    ASSERT_EQ(entered.status, 0) << entered.err;
    for (const std::string& row : studyMarginsJson(entered.out)) {
        // With the batches taken as entered no vessel sets their size, so the field is null for
        // each of the three products, which Python prints as None.
        EXPECT_EQ(words(row)[1], "None,None,None") << row;
    }
}

// The row of column `column` in the study's text table.
std::string studyRow(const std::string& out, int column) {
    // Finds the first line that begins with the column number and a blank. When there is none it
    // returns an empty string, in which the callers' searches for a text then fail.
    for (const std::string& line : lines(out)) {
        if (line.rfind(std::to_string(column) + " ", 0) == 0) {
            return line;
        }
    }
    return "";
}

// With the largest apparatus sought, the 3,2 m^3 candidate stops in its
// second iteration; the line of dashes that opens it is no reason.
TEST(CliDesignStudy, AStoppedCandidateGivesTheRedLineThatStoppedIt) {
    // --variant max changes how the common apparatus is chosen, and with it the fate of column 5:
    // it is the recommended one in the study with the smallest variant and a stopped one here.
    const CalcRun run = runCalc({example("plan-overloaded.ini"), "--decimal-separator", ",",
                                 "--variant", "max", "--design-study"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string row = studyRow(run.out, 5);
    EXPECT_THAT(row,
                HasSubstr("остановлен: \"Для продукта 1 аппарат подходящего размера не найден\""))
        << run.out;
    EXPECT_THAT(run.out, Not(HasSubstr("Расчет #")));
}

TEST(CliDesignStudy, WritesEveryCandidateProjectThatWasCalculated) {
    const TempFolder candidates("kalmeno-candidates");
    const std::string& folder = candidates.path();
    const CalcRun run = runCalc({example("plan.ini"), "--decimal-separator", ",", "--design-study",
                                 "--batches", "entered", "--write-candidates", folder});
    ASSERT_EQ(run.status, 0) << run.err;
    // Runs a written candidate as a project of its own, which shows that the file is complete and
    // can be calculated, not merely present.
    const CalcRun again =
        runCalc({folder + "/apparatus-3.ini", "--decimal-separator", ",", "--format", "summary"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_THAT(readFile(folder + "/apparatus-3.ini"), HasSubstr("NumbOfApp=2"));
    // Column 1, row 0 of the apparatus table is the volume of the first apparatus, so the
    // candidate's 1,6 m^3 stands in the first place of its file.
    EXPECT_THAT(readFile(folder + "/apparatus-3.ini"), HasSubstr("1_0=1,6"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/apparatus-8.ini"));
}

// Neither "new" nor "nested" exists beforehand, so the command has to create both levels before it
// writes the first candidate.
TEST(CliDesignStudy, MakesTheCandidatesFolderWithItsMissingParents) {
    const TempFolder candidates("kalmeno-candidates");
    const std::string folder = candidates.path() + "/new/nested";
    const CalcRun run = runCalc({example("plan.ini"), "--decimal-separator", ",", "--design-study",
                                 "--write-candidates", folder});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::exists(folder + "/apparatus-3.ini"));
}

// A file where a parent folder should be: nothing is written, the study is
// not printed, and the folder is named.
TEST(CliDesignStudy, SaysWhenTheCandidatesFolderCannotBeMade) {
    const TempFolder candidates("kalmeno-candidates");
    const std::string file = candidates.path() + "/plain";
    // A plain file cannot contain a folder, so creating "inside" below it fails whatever rights
    // the user running the test has.
    std::ofstream(file) << "x";
    const CalcRun run = runCalc({example("plan.ini"), "--decimal-separator", ",", "--design-study",
                                 "--write-candidates", file + "/inside"});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err, HasSubstr("cannot create the folder '" + file + "/inside'"));
}

struct StudyUsageCase {
    std::vector<std::string> args;
    const char* error;
};

void PrintTo(const StudyUsageCase& c, std::ostream* os) {
    *os << rowprint::listOf(c.args, rowprint::quoted) << " -> " << rowprint::quoted(c.error);
}

class CliDesignStudyUsage : public ::testing::TestWithParam<StudyUsageCase> {};

// The options of a row follow a command line that is valid without them. Rows that lack
// --design-study check that its companion options are refused alone; the others give it a value or
// a combination that it does not accept.
TEST_P(CliDesignStudyUsage, IsRefusedWithStatusTwo) {
    std::vector<std::string> args = {example("plan.ini"), "--decimal-separator", ","};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const CalcRun run = runCalc(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err, HasSubstr(GetParam().error));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cli, CliDesignStudyUsage, ::testing::Values(
    StudyUsageCase{{"--batches", "largest"},                          "go with --design-study only"},
    StudyUsageCase{{"--format", "study-json"},                        "go with --design-study only"},
    StudyUsageCase{{"--design-study", "--batches", "biggest"},        "--batches must be entered or largest"},
    StudyUsageCase{{"--design-study", "--max-parallel", "0"},         "--max-parallel must be a whole number from 1 to 1000, not '0'"},
    StudyUsageCase{{"--design-study", "--max-parallel", "1001"},      "--max-parallel must be a whole number from 1 to 1000, not '1001'"},
    StudyUsageCase{{"--design-study", "--max-parallel", "2147483647"}, "--max-parallel must be a whole number from 1 to 1000, not '2147483647'"},
    StudyUsageCase{{"--design-study", "--max-parallel", "2,5"},       "--max-parallel must be a whole number from 1 to 1000, not '2,5'"},
    StudyUsageCase{{"--design-study", "--cost-a", "1.5"},             "--cost-a must be a finite number above zero, not '1.5'"},
    StudyUsageCase{{"--design-study", "--cost-a", "-1"},              "--cost-a must be a finite number above zero, not '-1'"},
    StudyUsageCase{{"--design-study", "--cost-a", "0"},               "--cost-a must be a finite number above zero, not '0'"},
    StudyUsageCase{{"--design-study", "--cost-a", "1e4932"},          "--cost-a must be a finite number above zero, not '1e4932'"},
    StudyUsageCase{{"--design-study", "--cost-a", "NaN"},             "--cost-a must be a finite number above zero, not 'NaN'"},
    StudyUsageCase{{"--design-study", "--cost-a", "1", "--cost-b", "-1"}, "--cost-b must be a finite number not below zero, not '-1'"},
    StudyUsageCase{{"--design-study", "--cost-b", "0,6"},             "--cost-b needs a cost law"},
    StudyUsageCase{{"--design-study", "--format", "summary"},         "--design-study goes with --format text or study-json only"},
    StudyUsageCase{{"--design-study", "--write-candidates", ""},      "--write-candidates needs a folder"}),
    [](const auto& info) { return rowprint::testName(joined(info.param.args)); });
// clang-format on

}  // namespace

namespace {

// The settings are overridden one at a time: the second run passes a new CostA and MaxParallel,
// and CostB keeps the 0.6 of the file. The first run shows that the file's values, 2 and 1, are
// used when no option is given.
TEST(CliDesignStudy, TheCommandLineOverridesTheProjectsOwnSettings) {
    const std::string path = editedExample(
        "plan-overloaded.ini", "[Study]\r\nRule=largest\r\nCostA=1\r\nCostB=0,6\r\nMaxParallel=4",
        "[Study]\r\nRule=largest\r\nCostA=2\r\nCostB=0,6\r\nMaxParallel=1");
    const CalcRun own =
        runCalc({path, "--decimal-separator", ",", "--design-study", "--format", "study-json"});
    EXPECT_THAT(own.out, HasSubstr("\"cost\": {\"a\": 2, \"b\": 0.6}, \"maxParallel\": 1"));
    const CalcRun overridden =
        runCalc({path, "--decimal-separator", ",", "--design-study", "--cost-a", "1",
                 "--max-parallel", "3", "--format", "study-json"});
    EXPECT_THAT(overridden.out, HasSubstr("\"cost\": {\"a\": 1, \"b\": 0.6}, \"maxParallel\": 3"));
}

}  // namespace

// The results kept after a Calculate: summary, CSV, chart and the variants.

#include <QString>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calc/calculate.h"
#include "calc/durations.h"
#include "form/form.h"
#include "numbers/numbers.h"
#include "project/projectfile.h"
#include "report/memoryreport.h"
#include "results/cyclechart.h"
#include "results/cycleresults.h"
#include "results/summarycsv.h"
#include "results/summarytext.h"
#include "results/variantrun.h"
#include "tests/results/svgelements.h"
#include "tests/rowprint.h"

namespace {

using numbers::numberToText;
using numbers::textToNumber;
using results::CycleResults;
using results::Stage;
using results::VariantRun;
using ::testing::HasSubstr;

// Builds an absolute path from KALMENO_SOURCE_DIR, so the tests find the example projects whatever
// directory they are run from. The form is made with ',' as decimal separator, the same one
// calculateInto hands to the engine.
form::Form exampleForm(const std::string& name) {
    form::Form form(',');
    project::loadProject(form, std::string(KALMENO_SOURCE_DIR) + "/examples/" + name);
    return form;
}

// What one calculation leaves behind. The engine writes into report and state, so both have to
// outlive the call; the callers here make a fresh Calculated for each calculation, which keeps the
// lines of one run out of another's report.
struct Calculated {
    report::MemoryReport report;
    calc::CalcState state;
    calc::CalcOutcome outcome;
    // Empty unless the calculation was solved; ExampleOutcome checks exactly that, and the other
    // tests assert has_value() or solved() before they read on.
    std::optional<CycleResults> results;
};

// The order matters: calculate fills state and outcome, and cycleResults then derives the results
// from both. The search direction is read from the same form, so the results describe the variant
// that was calculated.
void calculateInto(Calculated& c, const form::Form& form) {
    c.outcome = calc::calculate(form, c.state, c.report, ',');
    c.results = results::cycleResults(c.state, c.outcome, form.searchMaxApp());
}

// The texts that follow `prefix` in the report's lines, in report order,
// without the unit after the number.
std::vector<std::string> reported(const report::MemoryReport& report, const std::string& prefix) {
    std::vector<std::string> values;
    for (const report::Entry& e : report.entries()) {
        // rfind with position 0 can match at the start of the text and nowhere else, so it is a
        // "starts with" test that does not scan the whole line.
        if (e.kind == report::Entry::Kind::Line && e.text.rfind(prefix, 0) == 0) {
            const std::string rest = e.text.substr(prefix.size());
            // Keeps what stands before the first space: "900 с" gives "900". With no space find
            // returns npos and substr keeps the whole rest.
            values.push_back(rest.substr(0, rest.find(' ')));
        }
    }
    return values;
}

// ---- how a calculation ended ----

struct OutcomeCase {
    const char* file;
    calc::CalcOutcome::Ending ending;
    // The iteration the calculation ended in, for failures too: the no-solution example gives up
    // in iteration 9, the one without an apparatus stops in iteration 1.
    int iteration;
};

// The switch has no default, so a compiler can warn when an enumerator is added and not named
// here. The return after it covers a value that matches no enumerator.
const char* endingName(calc::CalcOutcome::Ending ending) {
    switch (ending) {
        case calc::CalcOutcome::Ending::Solved:
            return "solved";
        case calc::CalcOutcome::Ending::NoSolution:
            return "no solution";
        case calc::CalcOutcome::Ending::DeadEnd:
            return "dead end";
    }
    return "unknown ending";
}

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as OutcomeCase. Without it a failing case is shown as raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) {
    *os << c.file << ": " << endingName(c.ending) << " in iteration " << c.iteration;
}

class ExampleOutcome : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(ExampleOutcome, NamesTheEndingAndTheIteration) {
    Calculated c;
    calculateInto(c, exampleForm(GetParam().file));
    EXPECT_EQ(c.outcome.ending, GetParam().ending);
    EXPECT_EQ(c.outcome.iteration, GetParam().iteration);
    // Results must exist exactly when the ending is Solved: this fails both on a missing result
    // after a solution and on a leftover one after a failure.
    EXPECT_EQ(c.results.has_value(), GetParam().ending == calc::CalcOutcome::Ending::Solved);
}

using Ending = calc::CalcOutcome::Ending;
// clang-format off
INSTANTIATE_TEST_SUITE_P(Results, ExampleOutcome, ::testing::Values(
    OutcomeCase{"demo.ini",         Ending::Solved,     1},
    OutcomeCase{"iterations.ini",   Ending::Solved,     3},
    OutcomeCase{"no-solution.ini",  Ending::NoSolution, 9},
    OutcomeCase{"no-apparatus.ini", Ending::DeadEnd,    1}),
    rowprint::byFile);
// clang-format on

// ---- the summary against the report ----

class ExampleSummary : public ::testing::TestWithParam<const char*> {};

// Compares two independent outputs of one calculation: the cells of the summary table and the
// numbers in the report's text lines. A row holds the product number, the batch size and then
// seven durations, so duration column k sits in cell 2 + k.
TEST_P(ExampleSummary, ShowsTheReportsBatchSizesAndDurations) {
    const form::Form form = exampleForm(GetParam());
    Calculated c;
    calculateInto(c, form);
    ASSERT_TRUE(c.results.has_value());
    const results::TextTable table = results::summaryTable(*c.results, ',');
    const auto products = static_cast<std::size_t>(form.SpinEdit3());
    // Stops the test here on a mismatch, because the loop below indexes the table's rows by
    // product.
    ASSERT_EQ(table.rows.size(), products);

    // One list per duration column, in the order of the table, each with one value per product in
    // report order. The position in this list is the column offset, so an entry cannot be moved or
    // dropped without shifting the comparison.
    const std::vector<std::vector<std::string>> byColumn = {
        reported(c.report, "Общая длительность ТС получения 1 партии продукта = "),
        reported(c.report, "Длительность загрузки входного потока = "),
        reported(c.report, "Длительность загрузки доб. потока = "),
        reported(c.report, "Длительность нагревания = "),
        {},  // the reaction is not reported: checked through the overall time
        reported(c.report, "Длительность охлаждения = "),
        reported(c.report, "Длительность выгрузки = ")};
    for (std::size_t i = 0; i < products; ++i) {
        SCOPED_TRACE("product " + std::to_string(i + 1));
        const std::vector<std::string>& row = table.rows[i];
        EXPECT_EQ(row[0], std::to_string(i + 1));
        // The ": " after the number belongs to the prefix: it keeps product 1 from also matching a
        // line for product 10. at(0) throws when the line is missing, which fails the test instead
        // of reading past the end.
        EXPECT_EQ(row[1], reported(c.report, "Конечный размер партии для Продукта №" +
                                                 std::to_string(i + 1) + ": ")
                              .at(0));
        for (std::size_t column = 0; column < byColumn.size(); ++column) {
            if (!byColumn[column].empty()) {
                std::string cell = row[2 + column];
                // A self-heating or self-cooling cell also carries the mark "(сам.)", while the
                // reported value was cut at its first space; cutting the cell the same way leaves
                // two bare numbers.
                cell = cell.substr(0, cell.find(' '));
                EXPECT_EQ(cell, byColumn[column].at(i)) << table.header[2 + column];
            }
        }
        const results::ProductCycle& cycle = c.results->products[i];
        // The state keeps the reaction time in hours and the results keep seconds. This line and
        // the next stand in for the reaction column left empty above.
        EXPECT_EQ(cycle.secondsOf(Stage::Reaction), c.state.durationChemicalReact[i] * 3600);
        EXPECT_EQ(cycle.cycleHours, numbers::round5(cycle.totalSeconds() / 3600));
        // A cleared check box in the heating row means that the product heats by itself, hence the
        // negation; cooling works the same way.
        EXPECT_EQ(cycle.selfHeating, !form.rowListHeat[i].check);
        EXPECT_EQ(cycle.selfCooling, !form.rowListCool[i].check);
        // Cell 2 + 3 is heating and cell 2 + 5 is cooling, by the column order above. Comparing
        // two booleans checks that the mark is there when needed and absent otherwise.
        EXPECT_EQ(row[2 + 3].find("(сам.)") != std::string::npos, cycle.selfHeating);
        EXPECT_EQ(row[2 + 5].find("(сам.)") != std::string::npos, cycle.selfCooling);
    }
    // Takes the last line that names a common apparatus. A calculation may go through several
    // iterations, as iterations.ini does, and the final choice is the one the results have to
    // hold.
    const std::string common = reported(c.report, "Выбран общий аппарат размером = ").back();
    EXPECT_EQ(numberToText(c.results->equipment.apparatus.V, ','), common);
}

INSTANTIATE_TEST_SUITE_P(Results, ExampleSummary, ::testing::Values("demo.ini", "iterations.ini"));

// What the engine hands on is what it reported: the surface of each product's
// durations, the diameter they took and the step material index that sizing
// before a calculation reads.
class EngineValues : public ::testing::TestWithParam<const char*> {};

TEST_P(EngineValues, AreTheReportedOnes) {
    const form::Form form = exampleForm(GetParam());
    Calculated c;
    calculateInto(c, form);
    ASSERT_TRUE(c.outcome.solved());
    const std::vector<std::string> surfaces =
        reported(c.report, "Площадь требуемой поверхности теплопередачи: ");
    const std::vector<std::string> indices =
        reported(c.report, "Постадийный материальный индекс = ");
    // Read from the form alone, without a calculation. Its step indices must equal both the
    // reported ones and those the engine returned, otherwise sizing before a calculation would
    // work from other numbers.
    const calc::CalcState collected = calc::collectedInputs(form, ',');
    const long double ratio = textToNumber(form.EditRatioV_H, ',');
    // Requires exactly one surface line per product, which makes surfaces[i] valid in the loop.
    // The indices have no such check and are read with at(i), which throws if the list is short.
    ASSERT_EQ(c.outcome.products.size(), surfaces.size());
    for (std::size_t i = 0; i < c.outcome.products.size(); ++i) {
        SCOPED_TRACE("product " + std::to_string(i + 1));
        const calc::product& p = c.outcome.products[i];
        // The report prints the surface rounded, so the engine's value goes through round5 before
        // the texts are compared; the diameter below is compared unrounded.
        EXPECT_EQ(numberToText(numbers::round5(p.SurfaceTrans), ','), surfaces[i]);
        EXPECT_EQ(p.DApp, calc::apparatusDiameter(c.outcome.equipment.pMachine.V, ratio));
        EXPECT_EQ(numberToText(collected.products[i].StepMapIndex, ','), indices.at(i));
        EXPECT_EQ(collected.products[i].StepMapIndex, p.StepMapIndex);
    }
}

INSTANTIATE_TEST_SUITE_P(Results, EngineValues,
                         ::testing::Values("demo.ini", "iterations.ini", "plan.ini"));

// Only an apparatus never chosen (V = 0) is "не выбран"; 1 m^3 is a size.
TEST(Summary, AnApparatusNeverChosenIsSaidSoAndOneOfOneCubicMetreIsNamed) {
    // The initializers are given in the opposite order to the text: 1000 is the mass m and 1 is
    // the volume V.
    EXPECT_EQ(results::apparatusText(calc::machine{1000, 1}, ','), "V = 1 м^3, m = 1000 кг");
    EXPECT_EQ(results::apparatusText(calc::machine{}, ','), "не выбран");
}

TEST(Summary, NamesTheLongestCycleFirstOfEqualOnes) {
    CycleResults r;
    // The longest time, 7.25 h, stands at indexes 1 and 3, so a search that let a later equal
    // value win would return 3 instead of 1.
    for (const long double hours : {2.5L, 7.25L, 3.0L, 7.25L}) {
        results::ProductCycle p;
        // Taken before the push, so numbers run from 1 while indexes run from 0. That is why
        // bottleneck() gives 1 and the line names product №2.
        p.number = static_cast<int>(r.products.size()) + 1;
        p.cycleHours = hours;
        r.products.push_back(p);
    }
    EXPECT_EQ(r.bottleneck(), 1u);
    EXPECT_EQ(results::bottleneckLine(r, ','), "Самый длинный цикл: продукт №2, 7,25 ч");
}

// Columns padded to their widest cell in characters, the first left, the
// others right; a row shorter than the header ends early, cells past the
// header are left out.
TEST(Summary, AlignedTextPadsByCharactersAndToleratesRaggedRows) {
    results::TextTable table;
    // "Продукт" has 7 characters but 14 bytes in UTF-8, so padding by bytes would push the second
    // column out. In the first row "1" is followed by 6 spaces of padding, 2 between the columns
    // and 3 to right-align "20" under the 5 characters of "Часов", 11 in all.
    table.header = {"Продукт", "Часов"};
    table.rows = {{"1", "20", "лишнее"}, {"Итого"}};
    EXPECT_EQ(results::alignedText(table),
              "Продукт  Часов\n"
              "1           20\n"
              "Итого\n");
}

// ---- no solution, no summary ----

struct NoSummaryCase {
    // More than a label: editedForm picks its change to the form by this text, and
    // rowprint::byName receives the case to name the test. Renaming "message" or
    // "impossibleHeating" in the table alone would run the unedited demo.
    const char* name;
    const char* file;
    VariantRun::Ending ending;
};

void PrintTo(const NoSummaryCase& c, std::ostream* os) {
    *os << c.name << ": " << c.file << " ends with " << results::endingName(c.ending);
}

// Turns a working example into a failing one for the two demo.ini cases. The other names match no
// branch and leave the form as loaded, since their files already fail by themselves.
form::Form editedForm(const NoSummaryCase& c) {
    form::Form form = exampleForm(c.file);
    if (std::string(c.name) == "message") {
        // An emptied input cell: the run is expected to end with a message about the input, not as
        // a calculation without a solution.
        form.StringGrid1.setCell(1, 2, "");
    } else if (std::string(c.name) == "impossibleHeating") {
        form.rowListHeat[0].agentTemp = "10";  // colder than the batch
    }
    return form;
}

class NoSummary : public ::testing::TestWithParam<NoSummaryCase> {};

// Each way of failing has to keep its own ending, while all four cases leave the results empty and
// give a text that says there is no summary.
TEST_P(NoSummary, LeavesNoResultsAndSaysHowItEnded) {
    const VariantRun run = results::runVariant(editedForm(GetParam()), false, ',');
    EXPECT_EQ(run.ending, GetParam().ending);
    EXPECT_FALSE(run.results.has_value());
    EXPECT_THAT(results::noSummaryText(run), HasSubstr("Сводки нет"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Results, NoSummary, ::testing::Values(
    NoSummaryCase{"noSolution",        "no-solution.ini",  VariantRun::Ending::NoSolution},
    NoSummaryCase{"noApparatus",       "no-apparatus.ini", VariantRun::Ending::DeadEnd},
    NoSummaryCase{"impossibleHeating", "demo.ini",         VariantRun::Ending::DeadEnd},
    NoSummaryCase{"message",           "demo.ini",         VariantRun::Ending::Message}),
    rowprint::byName);
// clang-format on

// ---- CSV ----

// RFC 4180 records; the byte order mark is skipped.
std::vector<std::vector<std::string>> parseCsv(std::string text, char separator) {
    // Left in place, the three bytes of the mark would become part of the first header cell.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        text.erase(0, 3);
    }
    // Starts with one record holding one empty cell, so records.back().back() exists from the
    // first character on.
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // Bound anew for each character, because adding a cell or a record below moves the place
        // to write and may reallocate the vectors.
        std::string& cell = records.back().back();
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character, and the second is
            // skipped: "a""b" reads as a"b. This test has to come before the one for a closing
            // quote, which would otherwise end the cell at the first of the pair.
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                cell += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == separator) {
            records.back().emplace_back();
        } else if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Begins the next record with one empty cell and steps over the line feed. A carriage
            // return or line feed on its own is not a record end here and is kept as cell text.
            records.emplace_back(1);
            ++i;
        } else {
            cell += ch;
        }
    }
    // The line end after the last record has already opened another one, with a single empty cell.
    // Removing it makes "a;b\r\n" one record, not two; an empty text gives none.
    if (records.back() == std::vector<std::string>(1)) {
        records.pop_back();
    }
    return records;
}

class CsvSeparator : public ::testing::TestWithParam<char> {};

// Writes the summary as CSV, parses it again and compares the numbers with the results. The
// calculation uses ',' in both cases; the parameter changes just how the CSV is written and read.
TEST_P(CsvSeparator, ReadsBackToTheSameNumbers) {
    const char decimal = GetParam();
    const char field = results::csvFieldSeparator(decimal);
    // With a decimal comma the fields need another separator, or 7,25 would split into two cells.
    EXPECT_EQ(field, decimal == ',' ? ';' : ',');
    for (const char* file : {"demo.ini", "iterations.ini"}) {
        SCOPED_TRACE(file);
        Calculated c;
        calculateInto(c, exampleForm(file));
        ASSERT_TRUE(c.results.has_value());
        const auto records = parseCsv(results::summaryCsv(*c.results, decimal), field);
        ASSERT_EQ(records.size(), c.results->products.size() + 1);
        EXPECT_EQ(records[0][1], "Размер партии, кг");
        for (std::size_t i = 0; i < c.results->products.size(); ++i) {
            const results::ProductCycle& p = c.results->products[i];
            const std::vector<std::string>& row = records[i + 1];
            ASSERT_EQ(row.size(), records[0].size());
            // Cells 1 to 8 of a row in order: batch size, cycle time in hours, then the seconds of
            // the six stages. Cell 0 is the product number, which is why the reads below use 1 +
            // k, and the yes/no columns follow from cell 9.
            std::vector<long double> expected = {p.batchSize, p.cycleHours};
            expected.insert(expected.end(), p.seconds.begin(), p.seconds.end());
            for (std::size_t k = 0; k < expected.size(); ++k) {
                const long double read = textToNumber(row[1 + k], decimal);
                // The tolerance is relative: 1e-14 of the expected value, so 3600 s may be off by
                // 3.6e-11. For a stage of 0 s it is zero too, and the value has to read back
                // exactly.
                EXPECT_NEAR(static_cast<double>(read), static_cast<double>(expected[k]),
                            std::fabs(static_cast<double>(expected[k])) * 1e-14)
                    << records[0][1 + k];
                // Beyond being close, the value read back must also display as the same text, so a
                // reader of the CSV sees the numbers of the summary.
                EXPECT_EQ(numberToText(read, ','), numberToText(expected[k], ','));
            }
            EXPECT_EQ(row[9], p.selfHeating ? "да" : "нет");
            EXPECT_EQ(row[10], p.selfCooling ? "да" : "нет");
            EXPECT_EQ(row[11], i == c.results->bottleneck() ? "да" : "нет");
        }
    }
}

// GoogleTest allows letters, digits and underscores in a parameter name, so the two punctuation
// marks need words.
INSTANTIATE_TEST_SUITE_P(Results, CsvSeparator, ::testing::Values(',', '.'),
                         [](const auto& info) { return info.param == ',' ? "comma" : "point"; });

// ---- the chart ----

struct SvgRect {
    double width = 0;
    double seconds = 0;
};

struct ParsedSvg {
    std::map<std::string, std::vector<SvgRect>> groups;  // product id -> its rects
    std::string text;                                    // every text content, joined
    bool bottleneckIn = false;
    // Id of the product group that encloses the bottleneck path; it stays empty if there is no
    // such path or it lies outside a product group.
    std::string bottleneckGroup;
};

// Reads the SVG as a stream and gathers the rectangles by the product group they lie in. The open
// group is remembered with its depth, so that closing an element nested in it does not end the
// group.
ParsedSvg parseSvg(const std::string& svg) {
    ParsedSvg parsed;
    QXmlStreamReader xml(QString::fromStdString(svg));
    std::string group;
    int depth = 0;
    int groupDepth = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const auto attr = [&](const char* name) {
                return xml.attributes().value(QString::fromLatin1(name)).toString();
            };
            if (xml.name() == QStringLiteral("g") && attr("class") == QStringLiteral("product")) {
                group = attr("id").toStdString();
                groupDepth = depth;
                // The lookup alone creates the entry, so a product without a single rectangle
                // still counts as a group.
                parsed.groups[group];
            } else if (xml.name() == QStringLiteral("rect") && !group.empty()) {
                parsed.groups[group].push_back(
                    {attr("width").toDouble(), attr("data-seconds").replace(',', '.').toDouble()});
            } else if (xml.name() == QStringLiteral("path") &&
                       attr("class") == QStringLiteral("bottleneck")) {
                parsed.bottleneckGroup = group;
            }
        } else if (xml.isEndElement()) {
            // Compared before depth is lowered, so a group's end tag sees the same depth as its
            // start tag. Between groups groupDepth is -1, which no element's depth equals.
            if (depth == groupDepth) {
                group.clear();
                groupDepth = -1;
            }
            --depth;
        } else if (xml.isCharacters()) {
            // The bar after each piece of text lets a test look for "|Время, ч|" and so match a
            // whole label, not a part of a longer one.
            parsed.text += xml.text().toString().toStdString() + "|";
        }
    }
    // A malformed document also ends the loop, because atEnd() is true after an error; without
    // this check a chart cut short would pass as one with fewer elements.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line "
                                 << xml.lineNumber();
    return parsed;
}

class ExampleChart : public ::testing::TestWithParam<const char*> {};

TEST_P(ExampleChart, HasAGroupPerProductAndARectPerNonZeroStageInProportion) {
    form::Form form = exampleForm(GetParam());
    // A self-heating of no time leaves a stage without a rectangle.
    form.rowListHeat[1].check = false;
    // With the check box cleared, the heating time is the one given here. Zero seconds makes
    // product 2 a case in which the chart must leave a stage out, confirmed by the check on
    // products[1] at the end.
    form.rowListHeat[1].selfHeat = "0";
    Calculated c;
    calculateInto(c, form);
    ASSERT_TRUE(c.results.has_value());
    const ParsedSvg svg = parseSvg(results::cycleChartSvg(*c.results, ','));

    ASSERT_EQ(svg.groups.size(), c.results->products.size());
    // The scale from the widest rectangle, whose two rounded decimals err least.
    double pixelsPerSecond = 0;
    double widest = 0;
    for (const auto& [id, rects] : svg.groups) {
        for (const SvgRect& rect : rects) {
            if (rect.width > widest) {
                widest = rect.width;
                pixelsPerSecond = rect.width / rect.seconds;
            }
        }
    }
    for (const results::ProductCycle& p : c.results->products) {
        SCOPED_TRACE("product " + std::to_string(p.number));
        const std::vector<SvgRect>& rects = svg.groups.at("product-" + std::to_string(p.number));
        // Stages of no time have no rectangle, so they are dropped here as well; the k-th
        // rectangle then belongs to the k-th remaining stage.
        std::vector<double> nonZero;
        for (const long double s : p.seconds) {
            if (s != 0) {
                nonZero.push_back(static_cast<double>(s));
            }
        }
        ASSERT_EQ(rects.size(), nonZero.size());
        for (std::size_t k = 0; k < rects.size(); ++k) {
            EXPECT_DOUBLE_EQ(rects[k].seconds, nonZero[k]);
            // Coordinates carry two decimals.
            EXPECT_NEAR(rects[k].width, nonZero[k] * pixelsPerSecond, 0.011);
        }
    }
    EXPECT_EQ(c.results->products[1].secondsOf(Stage::Heating), 0);
    // bottleneck() is an index into products, while the group ids carry the product number, so the
    // number is looked up first.
    EXPECT_EQ(svg.bottleneckGroup,
              "product-" + std::to_string(c.results->products[c.results->bottleneck()].number));
    EXPECT_THAT(svg.text, HasSubstr("|Самонагревание (время задано)|"));
    EXPECT_THAT(svg.text, HasSubstr("|Самоохлаждение (время задано)|"));
    EXPECT_THAT(svg.text, HasSubstr("|Время, ч|"));
    EXPECT_THAT(svg.text, HasSubstr("|самый длинный цикл|"));
}

INSTANTIATE_TEST_SUITE_P(Results, ExampleChart, ::testing::Values("demo.ini", "iterations.ini"));

// Every coordinate and size of the chart, as written.
std::vector<std::string> geometry(const std::string& svg) {
    std::vector<std::string> values;
    QXmlStreamReader xml(QString::fromStdString(svg));
    while (!xml.atEnd()) {
        // Attributes belong to start elements, so other tokens are skipped. On malformed input
        // atEnd() turns true and the loop ends with what was collected so far.
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        for (const auto& attribute : xml.attributes()) {
            static const QStringList kGeometry = {"x",  "y",  "width", "height", "x1",
                                                  "y1", "x2", "y2",    "d",      "viewBox"};
            if (kGeometry.contains(attribute.name().toString())) {
                values.push_back(attribute.value().toString().toStdString());
            }
        }
    }
    return values;
}

// One product whose reaction takes `hours`, beside a short one.
CycleResults resultsWithReaction(long double hours) {
    CycleResults r;
    for (const long double reaction : {hours, 2.0L}) {
        results::ProductCycle p;
        p.number = static_cast<int>(r.products.size()) + 1;
        // Stage order: input load, additional load, heating, reaction, cooling, unloading. Heating
        // is left at zero. The other stages add 780 s, so 2.5 h of reaction gives 9000 + 780 =
        // 9780 s for the cycle.
        p.seconds = {60, 30, 0, reaction * 3600, 600, 90};
        p.cycleHours = numbers::round5(p.totalSeconds() / 3600);
        r.products.push_back(p);
    }
    return r;
}

class ChartDurations : public ::testing::TestWithParam<long double> {};

TEST_P(ChartDurations, UpToTheLongestDrawableCycleEveryNumberIsFinite) {
    const std::string svg = results::cycleChartSvg(resultsWithReaction(GetParam()), ',');
    const std::vector<std::string> values = geometry(svg);
    ASSERT_FALSE(values.empty());
    for (const std::string& value : values) {
        // The pattern admits plain decimals and the path letters M, H, V and Z. A number in
        // exponent form, "inf" or "nan" contains letters outside it and fails.
        EXPECT_THAT(value, ::testing::MatchesRegex("[-0-9. MHVZ]+")) << GetParam();
    }
    // The refusal has to agree with the drawing: for a duration that was just drawn there must be
    // no reason to refuse, the limit itself included.
    EXPECT_EQ(results::chartRefusal(resultsWithReaction(GetParam()), ','), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Results, ChartDurations,
                         ::testing::Values(0.0L, 1e-9L, 2.5L, 1e30L, results::kLongestChartHours));

TEST(ChartDurations, ACycleBeyondWhatTheChartDrawsIsRefusedNamingIt) {
    // 1e305 h is past the limit of 1E300 h, and its 3.6e308 s no longer fit in a double.
    const CycleResults r = resultsWithReaction(1e305L);
    const std::string reason =
        "Диаграмма цикла не построена: цикл продукта №1 длится 1E305 ч, а диаграмма показывает "
        "циклы не длиннее 1E300 ч.";
    EXPECT_EQ(results::chartRefusal(r, ','), reason);
    try {
        results::cycleChartSvg(r, ',');
        // Reached only if no exception was thrown. The caught error must carry the same text as
        // chartRefusal, so asking beforehand and trying to draw tell the user the same thing.
        ADD_FAILURE() << "a chart was drawn";
    } catch (const results::ChartError& error) {
        EXPECT_EQ(std::string(error.what()), reason);
    }
}

// ---- the chart's geometry, worked by hand ----

// Two products at the chart's 1000 px: 150 px of names on the left, 90 px
// of cycle times on the right leave 760 px. The longer cycle, 3420 s =
// 0,95 h, asks for ticks every 0,1 h (9,5 steps, at most ten), so the axis
// ends at 1 h: 760 px / 3600 s, 19 px per 90 s. Rows start at 56 px and are
// 62 px apart; the axis is under the last row.
CycleResults twoSmallCycles() {
    CycleResults r;
    results::ProductCycle first;
    first.number = 1;
    first.seconds = {900, 450, 0, 1800, 180, 90};  // 190, 95, -, 380, 38, 19 px
    // Set by hand, so it has to agree with the seconds above: 900 + 450 + 1800 + 180 + 90 = 3420 s
    // = 0,95 h. The second product has 2160 s = 0,6 h. Changing a stage means changing this and
    // the expected coordinates below.
    first.cycleHours = 0.95L;
    results::ProductCycle second;
    second.number = 2;
    second.seconds = {360, 180, 540, 900, 0, 180};  // 76, 38, 114, 190, -, 38 px
    second.selfHeating = true;
    second.cycleHours = 0.6L;
    r.products = {first, second};
    return r;
}

class SmallCycleChart : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the chart is drawn and parsed
    // afresh every time.
    std::vector<svgtest::Element> svg =
        svgtest::elements(results::cycleChartSvg(twoSmallCycles(), ','));
};

// Each bar starts where the previous one ends: 150 + 190 = 340, 340 + 95 = 435, and so on. The
// second row lies 62 px lower, at 118. A stage of 0 s adds neither a bar nor a gap.
TEST_F(SmallCycleChart, PlacesEachStageBarByItsSeconds) {
    // clang-format off
    const std::vector<std::string> bars = {
        "150 56 190 26", "340 56 95 26", "435 56 380 26", "815 56 38 26", "853 56 19 26",
        "150 118 76 26", "226 118 38 26", "264 118 114 26", "378 118 190 26", "568 118 38 26"};
    // clang-format on
    EXPECT_EQ(svgtest::rows(svg, svgtest::named("rect", "stage"), {"x", "y", "width", "height"}),
              bars);
    // data-stage is the index of the stage in seconds, so it jumps from 1 to 3 in the first
    // product, which has no heating, and from 3 to 5 in the second, which has no cooling.
    EXPECT_EQ(svgtest::rows(svg, svgtest::named("rect", "stage"), {"data-stage", "data-seconds"}),
              (std::vector<std::string>{"0 900", "1 450", "3 1800", "4 180", "5 90", "0 360",
                                        "1 180", "2 540", "3 900", "5 180"}));
    // The self-heating of the second product is dashed, its other stages are not.
    EXPECT_EQ(svgtest::rows(svg, svgtest::named("rect", "stage"), {"stroke-dasharray"}),
              (std::vector<std::string>{"", "", "", "", "", "", "", "4,2", "", ""}));
}

TEST_F(SmallCycleChart, DrawsTheAxisWithATickEveryTenthOfAnHour) {
    std::vector<std::string> lines;
    std::vector<std::string> labels;
    const char* tickLabels[] = {"0",   "0,1", "0,2", "0,3", "0,4", "0,5",
                                "0,6", "0,7", "0,8", "0,9", "1"};
    // A tenth of an hour is 360 s, or 76 px, so the eleven ticks run from 150 to 910. The axis
    // lies at 180, one row step under the second row at 118. The lists are compared in drawing
    // order: grid line and tick for each step, then the axis line.
    for (int t = 0; t <= 10; ++t) {
        const std::string x = std::to_string(150 + 76 * t);
        lines.push_back(x + " 48 " + x + " 180");   // the grid line from above the first row
        lines.push_back(x + " 180 " + x + " 185");  // the tick under the axis
        labels.push_back(x + " 198 " + tickLabels[t]);
    }
    lines.push_back("150 180 910 180");
    // The title is centred under the axis: (150 + 910) / 2 = 530.
    labels.push_back("530 216 Время, ч");
    EXPECT_EQ(svgtest::rows(svg, svgtest::named("line", "", "axis"), {"x1", "y1", "x2", "y2"}),
              lines);
    EXPECT_EQ(svgtest::rows(svg, svgtest::named("text", "", "axis"), {"x", "y", "#text"}), labels);
}

TEST_F(SmallCycleChart, PutsTheLegendInTwoRowsOfFourUnderTheAxis) {
    // Four columns of 240 px from 20 px; rows 52 px and 74 px under the axis.
    const std::vector<std::string> swatches = {"20 221", "260 221", "500 221", "740 221",
                                               "20 243", "260 243", "500 243", "740 243"};
    const std::vector<std::string> names = {"48 232 Загрузка входного потока",
                                            "288 232 Загрузка добавочного потока",
                                            "528 232 Нагревание",
                                            "768 232 Самонагревание (время задано)",
                                            "48 254 Химическая реакция",
                                            "288 254 Охлаждение",
                                            "528 254 Самоохлаждение (время задано)",
                                            "768 254 Выгрузка"};
    EXPECT_EQ(svgtest::rows(svg, svgtest::named("rect", "", "legend"), {"x", "y"}), swatches);
    EXPECT_EQ(svgtest::rows(svg, svgtest::named("text", "", "legend"), {"x", "y", "#text"}), names);
    // The page height follows from the content: two rows of products, the axis at 180 and the
    // legend, whose last baseline is at 254, give 292 px.
    EXPECT_EQ(svgtest::rows(svg, svgtest::named("svg"), {"width", "height", "viewBox"}),
              std::vector<std::string>{"1000 292 0 0 1000 292"});
}

TEST_F(SmallCycleChart, MarksTheLongestCycleAndNamesEachCycleTime) {
    // The frame stands 2 px off the first product's bars, which span 150 to 872 across and 56 to
    // 82 down, hence 148, 54, 874 and 84.
    EXPECT_EQ(svgtest::rows(svg, svgtest::named("path", "bottleneck"), {"d"}),
              std::vector<std::string>{"M148 54H874V84H148Z"});
    EXPECT_EQ(
        svgtest::rows(svg, svgtest::named("line", "bottleneck-line"), {"x1", "y1", "x2", "y2"}),
        std::vector<std::string>{"872 48 872 180"});
    // Collects the texts of both product rows in drawing order: name, the note on the longest
    // cycle if it applies, stage labels, and the cycle time 8 px right of the last bar (872 + 8 =
    // 880, 606 + 8 = 614).
    const auto productTexts = svgtest::rows(
        svg, [](const svgtest::Element& e) { return e.name == "text" && e.group == "product"; },
        {"x", "y", "#text"});
    // Labels that fit sit in the middle of their segment; the 180 s and 90 s
    // of the first product go under the bar, the second clear of the first
    // and 3 px right of the dashed cycle-time line at 872, which it touched.
    EXPECT_EQ(productTexts,
              (std::vector<std::string>{
                  "140 73 Продукт №1", "140 88 самый длинный цикл", "245 73 900 с",
                  "387.5 73 450 с", "625 73 1800 с", "834 99 180 с", "875 99 90 с", "880 73 0,95 ч",
                  "140 135 Продукт №2", "188 135 360 с", "245 161 180 с", "321 135 540 с",
                  "473 135 900 с", "587 161 180 с", "614 135 0,6 ч"}));
}

// A label under the bar hangs from the middle of its segment: the bar's
// lower edge (56 + 26 px) to 6 px below it, ending where the label starts.
// The 90 s label moved clear of the 180 s one and 3 px right of the dashed
// cycle-time line at 872, so its line slants to 875.
TEST_F(SmallCycleChart, LeadsEachLabelUnderTheBarFromTheMiddleOfItsSegment) {
    const auto leaders = svgtest::rows(
        svg, [](const svgtest::Element& e) { return e.name == "line" && e.group == "product"; },
        {"x1", "y1", "x2", "y2"});
    // Only the moved label has a slanted line, from 862.5, the middle of the bar from 853 to 872.
    // The other three labels stay centred, so their lines are vertical.
    EXPECT_EQ(leaders, (std::vector<std::string>{"834 82 834 88", "862.5 82 875 88",
                                                 "245 144 245 150", "587 144 587 150"}));
}

struct TickCase {
    const char* name;
    long double longestSeconds;
    std::vector<std::string> labels;  // of the ticks, the axis's end last
};

class ChartTicks : public ::testing::TestWithParam<TickCase> {};

// At most ten steps of 0,05, 0,1, 0,2, 0,25, 0,5, 1, 2, 5 ... h; the axis
// ends at the first tick at or past the longest cycle.
TEST_P(ChartTicks, StepSoThatTheLongestCycleTakesAtMostTenSteps) {
    CycleResults r;
    results::ProductCycle p;
    p.number = 1;
    // One stage takes the whole time, so the cycle length is exactly the value of the case. For
    // 3636 s = 1,01 h a step of 0,1 would need 10,1 steps, so 0,2 is taken and the axis ends at
    // 1,2; for 2,5 h a step of 0,25 gives exactly ten.
    p.seconds = {0, 0, 0, GetParam().longestSeconds, 0, 0};
    p.cycleHours = GetParam().longestSeconds / 3600;
    r.products = {p};
    const auto svg = svgtest::elements(results::cycleChartSvg(r, ','));
    std::vector<std::string> labels =
        svgtest::rows(svg, svgtest::named("text", "", "axis"), {"#text"});
    // The axis title is drawn after the tick labels and belongs to the same group, so it comes
    // last in the list.
    labels.pop_back();  // "Время, ч"
    EXPECT_EQ(labels, GetParam().labels);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Results, ChartTicks, ::testing::Values(
    TickCase{"HalfAnHourInTwentieths", 1800,    {"0", "0,05", "0,1", "0,15", "0,2", "0,25", "0,3",
                                                 "0,35", "0,4", "0,45", "0,5"}},
    TickCase{"OneHourInTenths",        3600,    {"0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6",
                                                 "0,7", "0,8", "0,9", "1"}},
    TickCase{"PastAnHourInFifths",     3636,    {"0", "0,2", "0,4", "0,6", "0,8", "1", "1,2"}},
    TickCase{"TwoAndAHalfHours",       9000,    {"0", "0,25", "0,5", "0,75", "1", "1,25", "1,5",
                                                 "1,75", "2", "2,25", "2,5"}},
    TickCase{"BeyondTheListedSteps",   3.6e8L,  {"0", "10000", "20000", "30000", "40000", "50000",
                                                 "60000", "70000", "80000", "90000", "100000"}}),
    rowprint::byName);
// clang-format on

// ---- the two variants ----

TEST(Variants, ComparisonRunsBothOnTheSameInputsWithoutTouchingTheForm) {
    const form::Form form = exampleForm("iterations.ini");
    const form::Form before = form;
    const auto variants = results::compareVariants(form, ',');

    EXPECT_FALSE(variants[0].searchMaxApp);
    EXPECT_TRUE(variants[1].searchMaxApp);
    EXPECT_EQ(form.RadioGroup1, before.RadioGroup1);
    for (const VariantRun& run : variants) {
        form::Form one = form;
        // 1 selects the search for the largest apparatus and 0 the smallest. The setting goes into
        // a copy, so the two passes of the loop start from the same form.
        one.RadioGroup1 = run.searchMaxApp ? 1 : 0;
        Calculated c;
        calculateInto(c, one);
        ASSERT_EQ(run.results.has_value(), c.results.has_value());
        EXPECT_EQ(run.iteration, c.outcome.iteration);
        EXPECT_EQ(run.equipment.apparatus.V, c.state.mainEqipment.pMachine.V);
    }
    const results::TextTable table = results::comparisonTable(variants, ',');
    EXPECT_EQ(table.header[1], "Минимальный размер");
    EXPECT_EQ(table.header[2], "Максимальный размер");
    EXPECT_EQ(table.rows[0][1], "найдено в итерации 3");
    // Four fixed rows, the ones named in the next test, and six rows for the products.
    EXPECT_EQ(table.rows.size(), 4u + 2 * 3);
}

// Variants stopped before any batch size was found have no product rows:
// nothing but the ending and the (empty) equipment to compare.
TEST(Variants, ComparisonOfTwoStoppedVariantsHasNoProductRows) {
    // Built by hand instead of calculated: the runs have an ending and an error text but no
    // results, and comparisonTable has to cope without reading any.
    std::array<VariantRun, 2> variants;
    variants[1].searchMaxApp = true;
    for (VariantRun& run : variants) {
        run.ending = VariantRun::Ending::Error;
        run.text = "Floating point overflow";
    }
    const results::TextTable table = results::comparisonTable(variants, ',');
    std::vector<std::string> labels;
    for (const auto& row : table.rows) {
        // The first cell of each row is its label, so comparing the labels shows both which rows
        // exist and their order.
        labels.push_back(row[0]);
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{"Решение", "Общий аппарат", "Мерник входного потока",
                                        "Мерник добавочного потока"}));
}

}  // namespace

/*
 * Checks the way from a form grid to a finished report. renderGrid turns a grid into rows of
 * strings, MemoryReport collects coloured lines and such tables as entries, and the writers turn
 * the entries into JSON lines, plain text, RTF or HTML, while getRichGrid makes an RTF fragment
 * straight from one table. Several writer tests share the four entries of sampleEntries, so a
 * change there alters what they all expect. Grid cells are addressed column first and row second,
 * but a rendered table lists whole rows.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "form/grid.h"
#include "report/memoryreport.h"
#include "report/report.h"
#include "report/richgrid.h"
#include "report/writers.h"
#include "tests/rowprint.h"

namespace {

using report::Entry;
using report::Table;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// ---- rendering a grid ----

TEST(RenderGrid, EmptyDataCellsShowADashAndEmptyHeadersStayEmpty) {
    // Three columns and three rows, of which one column and one row are headers. Cell (2, 0) is an
    // empty header and stays "", while the empty (2, 1) is data and becomes " -".
    form::Grid grid(3, 3, 1, 1);
    grid.setCell(1, 0, "Плотность");
    grid.setCell(0, 1, "Продукт 1");
    grid.setCell(1, 1, "900");
    grid.setCell(0, 2, "Продукт 2");

    const Table table = report::renderGrid(grid);

    EXPECT_THAT(table,
                ElementsAre(ElementsAre("", "Плотность", ""), ElementsAre("Продукт 1", "900", " -"),
                            ElementsAre("Продукт 2", " -", " -")));
}

TEST(RenderGrid, SeriesGridWithoutHeaderRowKeepsEmptyRowZeroCellsEmpty) {
    // No header row this time, yet the unset cell (2, 0) must still come out as "" and not as a
    // dash: row 0 is treated as a heading whatever the fixed count says. The dash starts with row
    // 1, as at (2, 1).
    form::Grid capacity(3, 3, 1, 0);
    capacity.setCell(0, 0, "D, м");
    capacity.setCell(1, 0, "0,5");
    capacity.setCell(1, 1, "0,8");

    const Table table = report::renderGrid(capacity);

    EXPECT_THAT(table, ElementsAre(ElementsAre("D, м", "0,5", ""), ElementsAre("", "0,8", " -"),
                                   ElementsAre("", " -", " -")));
}

TEST(RenderGrid, CellsHiddenBeyondTheCountsAreLeftOut) {
    // The texts are set while the grid is still 3 by 3. Lowering the counts afterwards must be
    // enough to keep them out of the table, without clearing the cells first.
    form::Grid grid(3, 3, 1, 1);
    grid.setCell(2, 1, "hidden column");
    grid.setCell(1, 2, "hidden row");
    grid.setCell(1, 1, "7");
    grid.setColCount(2);
    grid.setRowCount(2);

    EXPECT_THAT(report::renderGrid(grid), ElementsAre(ElementsAre("", ""), ElementsAre("", "7")));
}

// ---- the report kept in memory ----

TEST(MemoryReport, KeepsLinesWithTheirColoursInOrder) {
    report::MemoryReport memory;
    memory.AddColoredLine("warning", report::clRed);
    memory.AddColoredLine("", report::clBlack);
    memory.AddColoredLine("plain", report::clBlack);

    const auto& entries = memory.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "warning");
    EXPECT_EQ(entries[0].color, report::clRed);
    EXPECT_EQ(entries[1].text, "");
    EXPECT_EQ(entries[1].color, report::clBlack);
    EXPECT_EQ(entries[2].color, report::clBlack);
}

TEST(MemoryReport, TableTakesThePlaceOfItsPlaceholderLine) {
    report::MemoryReport memory;
    memory.AddColoredLine("title", report::clBlack);
    // The table is expected at index 1, between the two lines: it takes one entry, and no
    // placeholder line is left beside it.
    memory.insertTable({{"a", "b"}});
    memory.AddColoredLine("", report::clBlack);

    const auto& entries = memory.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1].kind, Entry::Kind::Table);
    EXPECT_THAT(entries[1].table, ElementsAre(ElementsAre("a", "b")));
    EXPECT_EQ(entries[2].kind, Entry::Kind::Line);
}

TEST(MemoryReport, EveryPlaceholderLineGetsTheSameTableButNotLinesThatMerelyContainIt) {
    report::MemoryReport memory;
    // A line that equals the placeholder exactly is replaced as well, so the inserted table shows
    // up twice: at index 0 for this line and at index 2 for the line insertTable adds itself. The
    // match is on the whole text, which is why the second line survives.
    memory.AddColoredLine("#table#", report::clBlack);
    memory.AddColoredLine("see #table# here", report::clBlack);
    memory.insertTable({{"x"}});

    const auto& entries = memory.entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].kind, Entry::Kind::Table);
    EXPECT_EQ(entries[1].kind, Entry::Kind::Line);
    EXPECT_EQ(entries[1].text, "see #table# here");
    EXPECT_EQ(entries[2].kind, Entry::Kind::Table);
    EXPECT_EQ(entries[0].table, entries[2].table);
}

TEST(MemoryReport, EarlierTablesStayWhenAnotherIsInserted) {
    report::MemoryReport memory;
    memory.insertTable({{"first"}});
    // By now the first placeholder has become a table entry, so this second insertion finds only
    // its own line to replace.
    memory.insertTable({{"second"}});

    const auto& entries = memory.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_THAT(entries[0].table, ElementsAre(ElementsAre("first")));
    EXPECT_THAT(entries[1].table, ElementsAre(ElementsAre("second")));
}

// ---- the RTF table fragment ----

TEST(RichGrid, TwoByTwoGridGivesTheSixteenLineFragment) {
    form::Grid grid(2, 2, 1, 1);
    grid.setCell(1, 0, "V");
    grid.setCell(0, 1, "row");
    const std::string border = "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs";

    // Each row repeats its borders and right edges before its cells. The edges are cumulative,
    // 1900 per column: 1900, then 3800. The empty corner gives a bare \cell, the empty data cell "
    // -\cell", and the closing brace has no line break after it.
    const std::string expected =
        std::string("{\\rtf1\\ansi\\ansicpg1251\r\n") + "\\trowd\\trgaph55\r\n" + border +
        "\\cellx1900\r\n" + border + "\\cellx3800\r\n" + "\\pard\\intbl\r\n" + "\\cell\r\n" +
        "V\\cell\r\n" + "\\row\r\n" + "\\trowd\\trgaph55\r\n" + border + "\\cellx1900\r\n" +
        border + "\\cellx3800\r\n" + "\\pard\\intbl\r\n" + "row\\cell\r\n" + " -\\cell\r\n" +
        "\\row\r\n" + "}";

    EXPECT_EQ(report::getRichGrid(report::renderGrid(grid)), expected);
}

TEST(RichGrid, WidestSeriesEndsAtTwentyOneTimesTheCellWidth) {
    // 21 columns end at 21 · 1900 = 39900. The edge must be followed directly by \pard, which
    // shows it is the last one; a 22nd column would end at 41800.
    form::Grid apparatus(21, 2, 1, 0);
    const std::string fragment = report::getRichGrid(report::renderGrid(apparatus));

    EXPECT_THAT(fragment, HasSubstr("\\cellx39900\r\n\\pard"));
    EXPECT_THAT(fragment, Not(HasSubstr("\\cellx41800")));
}

TEST(RichGrid, CellTextsAreCopiedAsTheyStand) {
    const std::string fragment = report::getRichGrid({{"Размер партии"}});
    EXPECT_THAT(fragment, HasSubstr("\r\nРазмер партии\\cell\r\n"));
}

// ---- JSON strings ----

struct JsonStringCase {
    const char* text;
    // The whole JSON string, with its surrounding quotes.
    const char* expected;
};

// GoogleTest finds this overload through the namespace of the argument, so it has to stay in the
// namespace of JsonStringCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const JsonStringCase& c, std::ostream* os) {
    *os << rowprint::quoted(c.text) << " -> " << rowprint::quoted(c.expected);
}

class JsonStringTest : public ::testing::TestWithParam<JsonStringCase> {};

// Cyrillic passes through unescaped, while quotes, backslashes and control characters are escaped.
// A byte that is not valid UTF-8 becomes U+FFFD (EF BF BD), and so does a lead byte cut off from
// its continuation, as in the last case.
TEST_P(JsonStringTest, EscapesOnlyWhatJsonRequires) {
    EXPECT_EQ(report::jsonString(GetParam().text), GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Writers, JsonStringTest, ::testing::Values(
    JsonStringCase{"",                        "\"\""},
    JsonStringCase{"Расчеты: ",               "\"Расчеты: \""},
    JsonStringCase{"\"Стандартный ряд\"",     "\"\\\"Стандартный ряд\\\"\""},
    JsonStringCase{"a\\b",                    "\"a\\\\b\""},
    JsonStringCase{"a\nb\tc\r",               "\"a\\nb\\tc\\r\""},
    JsonStringCase{"\x01",                    "\"\\u0001\""},
    JsonStringCase{"м^3/кг",                  "\"м^3/кг\""},
    JsonStringCase{"bad\xff byte",            "\"bad\xEF\xBF\xBD byte\""},
    JsonStringCase{"cut \xD0",                "\"cut \xEF\xBF\xBD\""}));
// clang-format on

// ---- whole reports ----

std::vector<Entry> sampleEntries() {
    // One entry of each sort the writers treat differently: a black line, a table with an empty
    // header and a dash, an empty line and a red line. The vector is returned by value, so it
    // outlives the local report.
    report::MemoryReport memory;
    memory.AddColoredLine("Исходные данные:", report::clBlack);
    memory.insertTable({{"", "Размер партии"}, {"Продукт 1", " -"}});
    memory.AddColoredLine("", report::clBlack);
    memory.AddColoredLine("Решение было не найдено", report::clRed);
    return memory.entries();
}

// Colours are written as decimal numbers, with red in the lowest byte: black is 0 and red 255. The
// last object ends with a line break too.
TEST(Writers, JsonlHasOneCompactObjectPerEntry) {
    EXPECT_EQ(report::toJsonl(sampleEntries()),
              "{\"line\":\"Исходные данные:\",\"color\":0}\n"
              "{\"table\":[[\"\",\"Размер партии\"],[\"Продукт 1\",\" -\"]]}\n"
              "{\"line\":\"\",\"color\":0}\n"
              "{\"line\":\"Решение было не найдено\",\"color\":255}\n");
}

// "Продукт 1" shows 9 characters but takes 16 bytes in UTF-8. Its column is 9 wide plus a space on
// each side, hence 11 dashes; padding by bytes would push the bars of the " -" row out of line.
TEST(Writers, TextAlignsTableColumnsByDisplayedCharacters) {
    EXPECT_EQ(report::toText(sampleEntries(), false),
              "Исходные данные:\n"
              "+-----------+---------------+\n"
              "|           | Размер партии |\n"
              "+-----------+---------------+\n"
              "| Продукт 1 |  -            |\n"
              "+-----------+---------------+\n"
              "\n"
              "Решение было не найдено\n");
}

TEST(Writers, TextColoursOnlyRedLinesAndOnlyWhenAsked) {
    const std::string coloured = report::toText(sampleEntries(), true);
    EXPECT_THAT(coloured, HasSubstr("\x1b[31mРешение было не найдено\x1b[0m\n"));
    // The black first line starts with its own text, so no escape sequence precedes it even when
    // colours are on.
    EXPECT_THAT(coloured, ::testing::StartsWith("Исходные данные:\n"));
    EXPECT_THAT(report::toText(sampleEntries(), false), Not(HasSubstr("\x1b[")));
}

// Opening minus closing braces: "{a\{b}" gives 1, then skips the escaped brace, then gives 0. For
// a control word such as \row the skipped character is just its first letter, which does not
// affect the count.
int braceBalance(const std::string& rtf) {
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;  // an escaped character never opens or closes a group
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            --depth;
        }
    }
    return depth;
}

TEST(Writers, RtfIsOneBalancedAsciiDocumentWithColoursAndBorderedTables) {
    const std::string rtf = report::toRtf(sampleEntries());

    EXPECT_THAT(rtf, ::testing::StartsWith("{\\rtf1\\ansi"));
    EXPECT_EQ(braceBalance(rtf), 0);
    for (char c : rtf) {
        // The cast matters where char is signed: a byte from 0x80 up would be negative there and
        // pass the comparison. ASSERT stops at the first such byte instead of reporting every one.
        ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "non-ASCII byte in RTF";
    }
    // The empty entry before the first semicolon is colour 0, the default, so black is 1 and red
    // 2. That is why the red line below starts with \cf2.
    EXPECT_THAT(rtf, HasSubstr("{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"));
    EXPECT_THAT(rtf, HasSubstr("MS Sans Serif"));
    EXPECT_THAT(rtf, HasSubstr("\\fs20"));
    // "Решение" in red, as UTF-16 code units
    EXPECT_THAT(rtf, HasSubstr("\\cf2 \\u1056?\\u1077?\\u1096?"));
    EXPECT_THAT(rtf, HasSubstr("\\trowd\\trgaph55"));
    EXPECT_THAT(rtf, HasSubstr("\\clbrdrr\\brdrs\\cellx3800"));
    EXPECT_THAT(rtf, HasSubstr(" -\\cell"));
    EXPECT_THAT(rtf, HasSubstr("\\row"));
}

TEST(Writers, RtfEscapesGroupCharactersAndWritesCharactersBeyondSixteenBits) {
    report::MemoryReport memory;
    // The last four bytes are U+1F600, beyond 16 bits. RTF takes signed 16-bit code units, so it
    // is written as a surrogate pair: 0xD83D is 55357 - 65536 = -10179, and 0xDE00 is 56832 -
    // 65536 = -8704. Each is followed by "?" for readers without Unicode.
    memory.AddColoredLine("a{b}c\\d \xF0\x9F\x98\x80", report::clBlack);
    const std::string rtf = report::toRtf(memory.entries());

    EXPECT_THAT(rtf, HasSubstr("a\\{b\\}c\\\\d \\u-10179?\\u-8704?\\par"));
    EXPECT_EQ(braceBalance(rtf), 0);
}

TEST(Writers, HtmlIsOnePageWithEscapedTextRedLinesAndBorderedTables) {
    std::vector<Entry> entries = sampleEntries();
    // Only the text is set; the entry's defaults must be enough for it to be written as a line.
    Entry risky;
    risky.text = "<b>&\"'";
    entries.push_back(risky);
    const std::string html = report::toHtml(entries);

    EXPECT_THAT(html, ::testing::StartsWith("<!DOCTYPE html>"));
    EXPECT_THAT(html, HasSubstr("<meta charset=\"utf-8\">"));
    EXPECT_THAT(html, HasSubstr("border: 1px solid"));
    EXPECT_THAT(html, HasSubstr("<div class=\"line\" style=\"color:#ff0000\">Решение было не "
                                "найдено</div>"));
    EXPECT_THAT(html, HasSubstr("<td>Продукт 1</td><td> -</td>"));
    EXPECT_THAT(html, HasSubstr("&lt;b&gt;&amp;&quot;&#39;"));
    // The escaped form alone would not show that the raw tag is absent, so that is checked
    // separately. "<body>" does not contain "<b>" and cannot upset it.
    EXPECT_THAT(html, Not(HasSubstr("<b>")));
    EXPECT_THAT(html, ::testing::EndsWith("</html>\n"));
}

}  // namespace

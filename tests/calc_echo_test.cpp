/*
 * Checks the part of the report that repeats the inputs before the calculation begins. The tests
 * run the whole command on a form made from a PlantInput and look at the report entries, each a
 * line of text or a table. Order is checked on a flattened outline of the entries, content on
 * single tables and lines. The last test uses one state and one report for two runs in a row.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calc_testform.h"

namespace {

using calctest::makeForm;
using calctest::PlantInput;
using calctest::runCalculate;
using report::Entry;

// The echo as a list of texts: lines as written, tables as "#table" followed
// by the text of their top-left data cell (row 1, or row 0 for the series
// grids) to tell them apart.
std::vector<std::string> echoOutline(const std::vector<Entry>& entries) {
    std::vector<std::string> outline;
    for (const Entry& e : entries) {
        if (e.kind == Entry::Kind::Table) {
            // The corner cell is empty for most grids, which gives "#table " with a trailing
            // space; the two series tables have a caption there, such as "D, м".
            outline.push_back("#table " + e.table.at(0).at(0));
            continue;
        }
        // The heading of the results ends the echo and is itself left out of the outline.
        if (e.text == "Расчеты: ") {
            break;
        }
        outline.push_back(e.text);
    }
    return outline;
}

TEST(Echo, WritesTablesAndOperationsInOrder) {
    PlantInput plant;
    plant.products.resize(2);
    // Product 1 heats itself and product 2 is cooled by a coolant. With the default rows for the
    // rest, both forms of each operation appear once.
    plant.products[0].heat = {false, "", "", "", "1,5"};
    plant.products[1].cool = {true, "80", "25,5", "10", ""};
    const auto outcome = runCalculate(makeForm(plant));
    ASSERT_EQ(outcome.error, "");
    const std::vector<std::string> expected{
        "Исходные данные:",
        "",
        "Таблица размеров партий продуктов [кг]:",
        "#table ",
        "",
        "Таблица плотностей входных потоков [кг/м^3]:",
        "#table ",
        "",
        "Таблица плотностей добавочных потоков [кг/м^3]:",
        "#table ",
        "",
        "Таблица коэффицинтов расхода:",
        "#table ",
        "",
        "Таблица расходных коэффициентов:",
        "#table ",
        "",
        "Таблица диаметров штуцеров [м]:",
        "#table ",
        "",
        "Таблица коэффициентов теплопередачи [Вт/(К*м^2)]:",
        "#table ",
        "",
        "Операция нагревания:",
        "",
        "Для продукта №1",
        "Время самонагревания = 1,5 ч",
        "",
        "Для продукта №2",
        "Начальная температура = 20 C",
        "Конечная температура = 80 C",
        "Температура теплоносителя = 120 C",
        "",
        "Операция охлаждения:",
        "",
        "Для продукта №1",
        "Время самоохлаждения = 0,5 ч",
        "",
        "Для продукта №2",
        "Начальная температура = 80 C",
        "Конечная температура = 25,5 C",
        "Температура хладагента = 10 C",
        "",
        "Таблица длительностей химической реакции [ч]:",
        "#table ",
        "",
        "Таблица теплоемкостей [Дж/(кг*К)]:",
        "#table ",
        "",
        "Таблица стандартного ряда мерников:",
        "#table D, м",
        "",
        "Таблица стандартного ряда аппаратов:",
        "#table V, м^3",
        "",
        "Таблица коэффицциентов заполнения аппаратов и мерников:",
        "#table ",
        "",
    };
    EXPECT_EQ(echoOutline(outcome.entries), expected);
    // Goes through the whole report and not just the echo, so the results of this run have to be
    // black too.
    for (const Entry& e : outcome.entries) {
        EXPECT_EQ(e.color, report::clBlack) << e.text;
    }
}

TEST(Echo, TablesShowCellTextsAndLinesShowConvertedValues) {
    PlantInput plant;
    // Extra zeros tell the two sources apart: a table copies the cell text "0100", whereas a line
    // prints the converted number, so "020" becomes 20 and "80,50" becomes 80,5.
    plant.products[0].batch = "0100";
    plant.products[0].heat = {true, "020", "80,50", "120", ""};
    const auto outcome = runCalculate(makeForm(plant));
    // Entries 0 to 2 are the title, an empty line and the caption of this table.
    const Entry& batchTable = outcome.entries.at(3);
    ASSERT_EQ(batchTable.kind, Entry::Kind::Table);
    const report::Table expectedTable{{"", "Размер партии"}, {"Продукт 1", "0100"}};
    EXPECT_EQ(batchTable.table, expectedTable);
    const auto lines = calctest::lineTexts(outcome.entries);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Начальная температура = 20 C"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Конечная температура = 80,5 C"), lines.end());
}

TEST(Echo, NozzleAndSeriesTablesKeepTheirCaptions) {
    const auto outcome = runCalculate(makeForm(PlantInput{}));
    std::vector<report::Table> tables;
    for (const Entry& e : outcome.entries) {
        if (e.kind == Entry::Kind::Table) {
            tables.push_back(e.table);
        }
    }
    // The echo alone has twelve tables, so the results add none. The indexes below follow the
    // echo: 5 is nozzles, 9 tanks, 10 apparatus.
    ASSERT_EQ(tables.size(), 12u);
    const report::Table nozzles{{"", "Выгрузка", "Загрузки вх. пот.", "Загрузки доб. пот."},
                                {"Размер", "0,05", "0,05", "0,05"}};
    EXPECT_EQ(tables[5], nozzles);
    const report::Table tanks{
        {"D, м", "1", "1,2"}, {"H, м", "1,2732", "1,3263"}, {"V, м^3", "1", "1,5"}};
    EXPECT_EQ(tables[9], tanks);
    const report::Table apparatus{{"V, м^3", "1,6", "2"}, {"m, кг", "500", "600"}};
    EXPECT_EQ(tables[10], apparatus);
}

TEST(Echo, TwoCalculationsLeaveTwoCompleteReportsInARow) {
    const form::Form f = makeForm(PlantInput{});
    calc::CalcState state;
    report::MemoryReport report;
    calc::calculate(f, state, report, ',');
    // A copy, because the second run adds to the same report.
    const std::vector<Entry> first = report.entries();
    calc::calculate(f, state, report, ',');
    const std::vector<Entry>& both = report.entries();
    // Also keeps the index first.size() + k in range below.
    ASSERT_EQ(both.size(), 2 * first.size());
    for (std::size_t k = 0; k < first.size(); ++k) {
        const Entry& again = both[first.size() + k];
        EXPECT_EQ(again.kind, first[k].kind);
        EXPECT_EQ(again.text, first[k].text);
        EXPECT_EQ(again.color, first[k].color);
        EXPECT_EQ(again.table, first[k].table);
    }
}

}  // namespace

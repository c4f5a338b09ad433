/*
 * Writes the inputs of a calculation into the report in a fixed order: a first group of tables,
 * the heating and cooling conditions of each product, then a second group of tables. Tables are
 * rendered straight from the form's grids, whereas the temperatures and times come from the
 * converted state, so the state must be filled from the same form beforehand. Output goes to the
 * report as black lines and inserted tables.
 */
#include "calc/echo.h"

#include <string>

#include "numbers/numbers.h"

namespace calc {

using numbers::numberToText;

namespace {

// Pairs a heading with a grid it only refers to, so the form must outlive the block.
struct TableBlock {
    const char* title;
    const form::Grid& grid;
};

// Holds references to the form, state and report, so an instance must not outlive them.
class Echo {
public:
    Echo(const form::Form& form, const CalcState& state, report::Report& report, char sep)
        : form_(form), state_(state), report_(report), sep_(sep) {}

    void write();

private:
    void line(const std::string& text) { report_.AddColoredLine(text, report::clBlack); }
    void tableBlock(const TableBlock& block);
    void temperatureLines(long double start, long double end, long double agent,
                          const char* agentLabel);
    void heatingLines();
    void coolingLines();
    std::string number(long double value) const { return numberToText(value, sep_); }

    const form::Form& form_;
    const CalcState& state_;
    report::Report& report_;
    char sep_;
};

// Ends with an empty line of its own, which is why write adds no spacing between tables.
void Echo::tableBlock(const TableBlock& block) {
    line(block.title);
    report_.insertTable(report::renderGrid(block.grid));
    line("");
}

// Heating and cooling share this layout; only the label of the third line differs, and it must
// bring its own " = ".
void Echo::temperatureLines(long double start, long double end, long double agent,
                            const char* agentLabel) {
    line("Начальная температура = " + number(start) + " C");
    line("Конечная температура = " + number(end) + " C");
    line(std::string(agentLabel) + number(agent) + " C");
}

void Echo::heatingLines() {
    line("Операция нагревания:");
    for (int i = 0; i < state_.NumbOfProduct; ++i) {
        const Heat& heat = state_.productHeat[i];
        line("");
        line("Для продукта №" + std::to_string(i + 1));
        // Only the inputs that apply are printed: three temperatures with a carrier, otherwise the
        // self-heating time alone. computeHeating branches on the same flag, so the record matches
        // what is calculated.
        if (state_.heatByCarrier[i]) {
            temperatureLines(heat.startTemp, heat.endTemp, heat.agentTemp,
                             "Температура теплоносителя = ");
        } else {
            line("Время самонагревания = " + number(heat.selfHeat) + " ч");
        }
    }
}

void Echo::coolingLines() {
    line("Операция охлаждения:");
    // NumbOfProduct bounds the loop, so productCool and coolByCoolant need at least that many
    // entries.
    for (int i = 0; i < state_.NumbOfProduct; ++i) {
        const Cool& cool = state_.productCool[i];
        line("");
        line("Для продукта №" + std::to_string(i + 1));
        if (state_.coolByCoolant[i]) {
            temperatureLines(cool.startTemp, cool.endTemp, cool.agentTemp,
                             "Температура хладагента = ");
        } else {
            line("Время самоохлаждения = " + number(cool.selfCool) + " ч");
        }
    }
}

void Echo::write() {
    // The tables come in two lists because the heating and cooling lines go between them; the
    // order within each list is the order in the report.
    const TableBlock before[] = {
        {"Таблица размеров партий продуктов [кг]:", form_.StringGrid1},
        {"Таблица плотностей входных потоков [кг/м^3]:", form_.StringGrid2},
        {"Таблица плотностей добавочных потоков [кг/м^3]:", form_.StringGrid3},
        {"Таблица коэффицинтов расхода:", form_.StringGrid4},
        {"Таблица расходных коэффициентов:", form_.StringGrid5},
        {"Таблица диаметров штуцеров [м]:", form_.StringGrid6},
        {"Таблица коэффициентов теплопередачи [Вт/(К*м^2)]:", form_.StringGrid11},
    };
    const TableBlock after[] = {
        {"Таблица длительностей химической реакции [ч]:", form_.StringGrid12},
        {"Таблица теплоемкостей [Дж/(кг*К)]:", form_.StringGrid13},
        {"Таблица стандартного ряда мерников:", form_.Capacity},
        {"Таблица стандартного ряда аппаратов:", form_.Apparatus},
        {"Таблица коэффицциентов заполнения аппаратов и мерников:", form_.StringGrid14},
    };
    line("Исходные данные:");
    line("");
    for (const TableBlock& block : before) {
        tableBlock(block);
    }
    heatingLines();
    // The operation blocks end without an empty line, unlike the tables, so one is added after
    // each.
    line("");
    coolingLines();
    line("");
    for (const TableBlock& block : after) {
        tableBlock(block);
    }
}

}  // namespace

void writeEcho(const form::Form& form, const CalcState& state, report::Report& report,
               char decimalSeparator) {
    // The temporary lives until the end of this statement, which covers the whole of write.
    Echo(form, state, report, decimalSeparator).write();
}

}  // namespace calc

/*
 * Presents a design study in two forms: aligned text tables with a verdict, and JSON. For the
 * tables, studyCells makes one row per candidate, pairing each text with an optional number;
 * studyTable keeps the texts under its headings, and studyText cuts that wide table into two
 * narrower ones by column name. The JSON is built from the candidates directly and not from the
 * cells. Many figures depend on the plan's N, which unitsOf supplies, and are left blank or null
 * without it. The order of cells, headings and column names has to be kept in step by hand.
 */
#include "results/studyoutput.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "numbers/numbers.h"
#include "results/jsonbuild.h"
#include "results/plan.h"

namespace results {

using json::array;
using json::boolean;
using json::number;
using json::object;
using json::text;

using numbers::numberToText;

namespace {

// The first line of a text, quoted: a table cell keeps to one line.
std::string quotedText(const std::string& text) {
    // Without a line break find returns npos, and substr then takes the whole text. Quotation
    // marks inside the text are not escaped, as this is for reading and not for JSON.
    return "\"" + text.substr(0, text.find('\n')) + "\"";
}

// The separator goes in only once something has been written, so there is none at either end, and
// an empty list gives an empty cell.
std::string joinedNumbers(const std::vector<long double>& values, char sep) {
    std::string out;
    for (long double value : values) {
        out += (out.empty() ? "" : "; ") + numberToText(value, sep);
    }
    return out;
}

// bottleneck() is used as an index into products, so the empty list has to be ruled out before it
// is called. longestCycleHours makes the same test, which keeps the cell's text and number present
// or absent together.
std::string longestCycle(const Candidate& c, char sep) {
    if (!c.run.results || c.run.results->products.empty()) {
        return "";
    }
    const ProductCycle& longest = c.run.results->products[c.run.results->bottleneck()];
    return numberToText(longest.cycleHours, sep);
}

// The order of the tests matters: a candidate that is both recommended and meets the plan must
// show the stronger word. The third answer needs a computed plan, since without one nothing is
// known about how many apparatus it would take, and the cell stays blank.
std::string verdictCell(const Candidate& c, const DesignStudy& study) {
    if (c.recommended) {
        return "рекомендуется";
    }
    if (c.meetsPlan) {
        return "выполняет план";
    }
    if (c.run.computedPlan() != nullptr) {
        return "нужно больше " + apparatusCount(study.settings.maxParallel);
    }
    return "";
}

// A product without a limit gets a dash instead of being skipped, so that the entries keep their
// positions: a limit on the second of three products reads as a dash, the label, and a dash.
std::string limitsCell(const Candidate& c) {
    std::string out;
    for (const std::optional<BatchLimit>& limit : c.limitedBy) {
        out += (out.empty() ? "" : "; ") + std::string(limit ? batchLimitLabel(*limit) : "—");
    }
    return out;
}

// The plan's N, when the plan was computed and some N makes it.
std::optional<long double> unitsOf(const Candidate& c) {
    const PlanResults* plan = c.run.computedPlan();
    // Empty in two cases, no computed plan and a plan that no N makes. A value therefore also
    // proves that computedPlan() is not null, and the callers below dereference it on that ground
    // without testing again.
    return plan != nullptr ? plan->parallelApparatus : std::nullopt;
}

std::string unitHoursCell(const Candidate& c, char sep) {
    const auto units = unitsOf(c);
    return units ? hoursText(c.run.computedPlan()->hoursPerApparatus(*units), sep) : "";
}

std::string reserveCell(const Candidate& c, char sep) {
    const auto units = unitsOf(c);
    return units ? reserveWithText(*c.run.computedPlan(), *units, sep) : "";
}

// "2,5 м³ × 1: не хватает 65,8 ч (0,8 %)": the same apparatus, one fewer.
std::string fewerCell(const Candidate& c, char sep) {
    const auto units = unitsOf(c);
    // One apparatus fewer than one would be none, so N = 1 leaves the cell blank; N = 2 is the
    // least that gives a comparison, with 1. The apparatus is tested too because its V opens the
    // text.
    if (!units || *units < 2 || !c.apparatus) {
        return "";
    }
    return numberToText(c.apparatus->V, sep) + " м³ × " + numberToText(*units - 1, sep) + ": " +
           reserveWithText(*c.run.computedPlan(), *units - 1, sep);
}

// The headroom is a factor on the present output, so 1 is taken off to show the gain: 1.25 becomes
// a rise of 25 percent. A missing factor means "not limited" only when N is known; otherwise there
// is nothing to say and the cell is blank.
std::string headroomCell(const Candidate& c, char sep) {
    if (!c.headroom) {
        return unitsOf(c) ? "не ограничен" : "";
    }
    return "+" + percentText(*c.headroom - 1, sep);
}

// N times the largest peak of a product, or a dash where no product uses
// the carrier.
std::string peakCell(const Candidate& c, bool heating, char sep) {
    const auto units = unitsOf(c);
    if (!units) {
        return "";
    }
    const PlanResults& plan = *c.run.computedPlan();
    const long double peak = heating ? plan.largestHeatingPeakKW() : plan.largestCoolingPeakKW();
    // The peak is multiplied by N as if every apparatus reached it at the same moment: a peak of
    // 30 kW with N = 2 is shown as 60.
    return peak > 0 ? oneDecimal(*units * peak, sep) : "—";
}

// Unlike the peaks, the yearly tonnes belong to the whole plan and are not multiplied by N, so a
// computed plan is enough for the text.
std::string utilityCell(const Candidate& c, bool steam, char sep) {
    const PlanResults* plan = c.run.computedPlan();
    if (plan == nullptr) {
        return "";
    }
    return oneDecimal(steam ? plan->utilities.steamTonnes : plan->utilities.waterTonnes, sep);
}

// The value is an ordinary argument, worked out before `known` is looked at. A caller reading
// through a pointer or an optional therefore has to guard that read itself, as studyCells does
// with its own conditional and a 0 that is then dropped.
std::optional<long double> valueIf(bool known, long double value) {
    return known ? std::optional<long double>(value) : std::nullopt;
}

std::optional<long double> longestCycleHours(const Candidate& c) {
    if (!c.run.results || c.run.results->products.empty()) {
        return std::nullopt;
    }
    return c.run.results->products[c.run.results->bottleneck()].cycleHours;
}

// `fewer` is 0 for the plan's own N and 1 for the comparison with one less. With N = 3 and fewer =
// 1 the reserve is that of 2 apparatus; with N = 1 it would be that of none, so there is no value.
std::optional<long double> reserveValue(const Candidate& c, long double fewer) {
    const auto units = unitsOf(c);
    if (!units || *units - fewer < 1) {
        return std::nullopt;
    }
    return c.run.computedPlan()->reserveWith(*units - fewer);
}

// `field` is a plain function pointer, so only lambdas without captures can be passed. It is
// called only when N is known, and receives the plan by reference; a field that does not depend on
// N ignores the second argument.
std::optional<long double> planValue(const Candidate& c,
                                     long double (*field)(const PlanResults&, long double units)) {
    const auto units = unitsOf(c);
    return units ? std::optional<long double>(field(*c.run.computedPlan(), *units)) : std::nullopt;
}

}  // namespace

// Builds one candidate's row. The cells stand in the order of the headings in studyTable, and
// nothing checks this: a cell added, moved or removed here needs the same change there, or the
// later columns get the wrong names.
std::vector<StudyCell> studyCells(const Candidate& c, const DesignStudy& study, char sep) {
    // A run that ended early shows no iteration, neither as text nor as a number.
    const bool ranToEnd = !c.run.endedEarly();
    const PlanResults* plan = c.run.computedPlan();
    const auto units = unitsOf(c);
    // Text and number are given separately because they may differ: the text can carry units,
    // words or rounding, while the number is kept unrounded. The cost, for instance, is passed
    // through round5 for its text only.
    const auto numberCell = [](std::string text, std::optional<long double> value) {
        return StudyCell{std::move(text), value};
    };
    // Cells holding words or lists, such as the outcome, the batch sizes, the limits and the
    // verdict, carry nullopt because no single number stands for them.
    return {numberCell(std::to_string(c.column), c.column),
            numberCell(c.apparatus ? numberToText(c.apparatus->V, sep) : "",
                       valueIf(c.apparatus.has_value(), c.apparatus ? c.apparatus->V : 0)),
            {candidateOutcome(c), std::nullopt},
            numberCell(ranToEnd ? std::to_string(c.run.iteration) : "",
                       valueIf(ranToEnd, c.run.iteration)),
            {joinedNumbers(c.run.batchSizes, sep), std::nullopt},
            {limitsCell(c), std::nullopt},
            numberCell(longestCycle(c, sep), longestCycleHours(c)),
            numberCell(plan ? hoursText(plan->hours, sep) : "",
                       valueIf(plan != nullptr, plan ? plan->hours : 0)),
            numberCell(plan ? loadText(*plan, sep) : "",
                       valueIf(plan != nullptr, plan ? plan->load : 0)),
            numberCell(units ? numberToText(*units, sep) : "", units),
            numberCell(unitHoursCell(c, sep),
                       planValue(c, [](const PlanResults& p,
                                       long double n) { return p.hoursPerApparatus(n); })),
            numberCell(reserveCell(c, sep), reserveValue(c, 0)),
            numberCell(fewerCell(c, sep), reserveValue(c, 1)),
            numberCell(headroomCell(c, sep), c.headroom),
            numberCell(utilityCell(c, true, sep),
                       planValue(c, [](const PlanResults& p,
                                       long double) { return p.utilities.steamTonnes; })),
            numberCell(utilityCell(c, false, sep),
                       planValue(c, [](const PlanResults& p,
                                       long double) { return p.utilities.waterTonnes; })),
            numberCell(peakCell(c, true, sep),
                       planValue(c, [](const PlanResults& p,
                                       long double n) { return n * p.largestHeatingPeakKW(); })),
            numberCell(peakCell(c, false, sep),
                       planValue(c, [](const PlanResults& p,
                                       long double n) { return n * p.largestCoolingPeakKW(); })),
            numberCell(c.cost ? numberToText(numbers::round5(*c.cost), sep) : "", c.cost),
            {verdictCell(c, study), std::nullopt}};
}

namespace {

std::vector<std::string> studyRow(const Candidate& c, const DesignStudy& study, char sep) {
    std::vector<std::string> texts;
    // The loop takes the cells by non-const reference so that their texts can be moved out. They
    // belong to a temporary that lives until the loop ends, and their numbers are dropped.
    for (StudyCell& cell : studyCells(c, study, sep)) {
        texts.push_back(std::move(cell.text));
    }
    return texts;
}

// Each name must match a heading of studyTable character for character, since columnsOf finds
// columns by text and leaves out a name it does not find without any message.
const std::vector<std::string> kMainColumns = {"Аппарат",
                                               "V, м^3",
                                               "Решение",
                                               "Итерация",
                                               "Размеры партий, кг",
                                               kLimitsColumn,
                                               "Самый длинный цикл, ч",
                                               "Часов в год",
                                               "Загрузка",
                                               "Аппаратов",
                                               "Стоимость",
                                               "Вывод"};
// Repeats the apparatus, its V and the number of apparatus from the main list so that the second
// table can be read alone. Together the two lists cover every column of studyTable; a new column
// appears in studyText only when it is added to one of them.
const std::vector<std::string> kMarginColumns = {"Аппарат",
                                                 "V, м^3",
                                                 "Аппаратов",
                                                 "Часов на аппарат",
                                                 "Резерв",
                                                 "На аппарат меньше",
                                                 "Запас по выпуску",
                                                 "Пар, т/год",
                                                 "Вода, т/год",
                                                 "Пик нагрева, кВт",
                                                 "Пик охлаждения, кВт"};
constexpr char kMarginTitle[] = "Запас и теплоносители вариантов";

// The columns of `table` named `names`, in that order.
TextTable columnsOf(const TextTable& table, const std::vector<std::string>& names) {
    // Positions are looked up once from the headings and then used for the headings and all rows,
    // which keeps both in step. Whole names are compared, so "Аппарат" does not also pick
    // "Аппаратов".
    std::vector<std::size_t> picked;
    for (const std::string& name : names) {
        for (std::size_t k = 0; k < table.header.size(); ++k) {
            if (table.header[k] == name) {
                picked.push_back(k);
            }
        }
    }
    TextTable out;
    for (std::size_t k : picked) {
        out.header.push_back(table.header[k]);
    }
    for (const std::vector<std::string>& row : table.rows) {
        std::vector<std::string> cells;
        for (std::size_t k : picked) {
            // The position comes from the header and is not checked against the row, so every row
            // must have at least as many cells as the header.
            cells.push_back(row[k]);
        }
        out.rows.push_back(cells);
    }
    return out;
}

// ---- JSON ----

std::string enteredJson(const Candidate& c) {
    std::vector<std::string> items;
    for (const std::optional<long double>& value : c.enteredBatchSizes) {
        // A size that was not entered is written as null rather than left out, so that later sizes
        // keep their positions in the array.
        items.push_back(value ? number(*value) : "null");
    }
    return array(items);
}

std::string limitJson(const Candidate& c, int product) {
    // Product numbers start at 1 and the list at 0, so product 1 reads entry 0. A number below 1
    // turns into a huge unsigned index, which the size test below rejects along with numbers past
    // the end.
    const auto index = static_cast<std::size_t>(product - 1);
    if (index >= c.limitedBy.size() || !c.limitedBy[index]) {
        return "null";
    }
    return text(batchLimitName(*c.limitedBy[index]));
}

std::string productsJson(const Candidate& c) {
    std::vector<std::string> items;
    if (c.run.results) {
        for (const ProductCycle& p : c.run.results->products) {
            items.push_back(object({{"number", std::to_string(p.number)},
                                    {"batchSize", number(p.batchSize)},
                                    {"limitedBy", limitJson(c, p.number)},
                                    {"cycleHours", number(p.cycleHours)}}));
        }
    }
    return array(items);
}

// One apparatus's hours and its reserve, with the plan's N and one fewer.
std::string unitsJson(const PlanResults& plan, long double units) {
    // The reserve keeps its sign here, where reserveWithText turns it into words: a lack of 65.8
    // hours with a fund of 8000 gives a reserve of -65.8 and a share of about -0.008.
    return object({{"apparatus", number(units)},
                   {"hoursPerApparatus", number(plan.hoursPerApparatus(units))},
                   {"reserve", number(plan.reserveWith(units))},
                   {"reserveShare", number(plan.reserveWith(units) / plan.fund)}});
}

std::string marginJson(const Candidate& c) {
    const auto units = unitsOf(c);
    if (!units) {
        return "null";
    }
    const PlanResults& plan = *c.run.computedPlan();
    // "oneFewer" is null for N = 1, by the same rule as in fewerCell. The headroom is written as
    // the factor itself, so 1.25 stays 1.25 and is not turned into a percentage.
    return object({{"withPlan", unitsJson(plan, *units)},
                   {"oneFewer", *units >= 2 ? unitsJson(plan, *units - 1) : "null"},
                   {"headroom", c.headroom ? number(*c.headroom) : "null"}});
}

std::string utilitiesJson(const Candidate& c) {
    const auto units = unitsOf(c);
    if (!units) {
        return "null";
    }
    const PlanResults& plan = *c.run.computedPlan();
    // The tonnes are those of the whole plan, while the peaks are for N apparatus together. A
    // carrier that no product uses has a peak of 0 here, where peakCell shows a dash.
    return object({{"steamTonnes", number(plan.utilities.steamTonnes)},
                   {"waterTonnes", number(plan.utilities.waterTonnes)},
                   {"peakHeatingKW", number(*units * plan.largestHeatingPeakKW())},
                   {"peakCoolingKW", number(*units * plan.largestCoolingPeakKW())}});
}

// Asks only for a computed plan and not for N, so a candidate whose plan no N makes still reports
// hours and load, while its "margin" and "utilities" are null.
std::string planJson(const Candidate& c) {
    if (c.run.computedPlan() == nullptr) {
        return "null";
    }
    const PlanResults& p = *c.run.computedPlan();
    return object(
        {{"hours", number(p.hours)},
         {"load", number(p.load)},
         {"reserve", number(p.reserve)},
         {"fits", boolean(p.fits)},
         {"parallelApparatus", p.parallelApparatus ? number(*p.parallelApparatus) : "null"}});
}

std::string candidateJson(const Candidate& c) {
    const std::string apparatus =
        c.apparatus ? object({{"V", number(c.apparatus->V)}, {"m", number(c.apparatus->m)}})
                    : "null";
    // The flags are written as stored and nothing is decided again here, so the document agrees
    // with the verdict column, which reads the same recommended and meetsPlan.
    return object({{"column", std::to_string(c.column)},
                   {"apparatus", apparatus},
                   {"ending", text(endingName(c.run.ending))},
                   {"text", c.run.text.empty() ? "null" : text(c.run.text)},
                   {"iteration", std::to_string(c.run.iteration)},
                   {"enteredBatchSizes", enteredJson(c)},
                   {"products", productsJson(c)},
                   {"plan", planJson(c)},
                   {"margin", marginJson(c)},
                   {"utilities", utilitiesJson(c)},
                   {"cost", c.cost ? number(*c.cost) : "null"},
                   {"meetsPlan", boolean(c.meetsPlan)},
                   {"recommended", boolean(c.recommended)},
                   {"runnerUp", boolean(c.runnerUp)}});
}

}  // namespace

std::string candidateOutcome(const Candidate& c) {
    // There is no default branch, so compilers that check switches can point out an ending added
    // later. Error leaves the switch for the last return, which also gives the function a result
    // on every path.
    switch (c.run.ending) {
        case VariantRun::Ending::Solved:
            return "найдено";
        case VariantRun::Ending::NoSolution:
            return "не найдено за " + std::to_string(c.run.iteration) + " итераций";
        case VariantRun::Ending::DeadEnd:
            return "остановлен: " + quotedText(c.run.text);
        case VariantRun::Ending::Message:
            return "сообщение: " + quotedText(c.run.text);
        case VariantRun::Ending::Error:
            break;
    }
    return "ошибка: " + quotedText(c.run.text);
}

std::string apparatusCount(int count) {
    // The noun is in the genitive, as the phrases around it need. Counts ending in 1 take the
    // singular, except those ending in 11: 1, 21 and 101 give "аппарата", while 2, 11 and 111 give
    // "аппаратов".
    const bool one = count % 10 == 1 && count % 100 != 11;
    return std::to_string(count) + (one ? " аппарата" : " аппаратов");
}

std::string reserveWithText(const PlanResults& plan, long double units, char sep) {
    // The words carry the sign, so the amounts are printed without it: -65.8 hours with a fund of
    // 8000 reads as a lack of 65,8 hours and 0.008225 of the fund, about 0,8 %. A reserve of
    // exactly 0 counts as a reserve and not as a lack.
    const long double reserve = plan.reserveWith(units);
    const std::string amount = hoursText(std::fabs(reserve), sep) + " ч (" +
                               percentText(std::fabs(reserve) / plan.fund, sep) + ")";
    return (reserve >= 0 ? "резерв " : "не хватает ") + amount;
}

TextTable studyTable(const DesignStudy& study, char sep) {
    TextTable table;
    // One heading for each cell of studyCells, in the same order. The names are also the keys by
    // which columnsOf picks columns, so a renamed heading has to be renamed in kMainColumns and
    // kMarginColumns as well.
    table.header = {"Аппарат",
                    "V, м^3",
                    "Решение",
                    "Итерация",
                    "Размеры партий, кг",
                    kLimitsColumn,
                    "Самый длинный цикл, ч",
                    "Часов в год",
                    "Загрузка",
                    "Аппаратов",
                    "Часов на аппарат",
                    "Резерв",
                    "На аппарат меньше",
                    "Запас по выпуску",
                    "Пар, т/год",
                    "Вода, т/год",
                    "Пик нагрева, кВт",
                    "Пик охлаждения, кВт",
                    "Стоимость",
                    "Вывод"};
    for (const Candidate& c : study.candidates) {
        table.rows.push_back(studyRow(c, study, sep));
    }
    return table;
}

std::string runnerUpText(const Candidate& best, const Candidate* next, char sep) {
    if (next == nullptr) {
        return "другого варианта, выполняющего план, нет";
    }
    // A runner-up that is passed in must have an apparatus, as its V is read without a test.
    std::string text = "следующий: аппарат №" + std::to_string(next->column) + " (" +
                       numberToText(next->apparatus->V, sep) + " м^3 × " +
                       numberToText(next->parallelApparatus(), sep) + ")";
    // The comparison needs both costs, and a best cost above 0 because it is the divisor. Costs of
    // 100 and 120 give 1.2 - 1, that is 20 percent dearer.
    if (best.cost && next->cost && *best.cost > 0) {
        text += ", стоимость " + numberToText(numbers::round5(*next->cost), sep) + ", дороже на " +
                percentText(*next->cost / *best.cost - 1, sep);
    }
    return text;
}

std::string studyVerdict(const DesignStudy& study, char sep) {
    // Tested first, so that a study without a plan asks for one instead of reporting that no
    // apparatus can meet it.
    if (!study.planSet) {
        return "Для выбора аппарата нужен план производства: задайте фонд времени и годовой "
               "выпуск";
    }
    const Candidate* best = study.recommended();
    if (best == nullptr) {
        return "Ни один аппарат ряда не выполняет план, работая не более чем по " +
               std::to_string(study.settings.maxParallel) + " параллельно";
    }
    // From here on the recommended candidate must have both an apparatus and a computed plan,
    // since both are dereferenced without a test.
    std::string text =
        "Рекомендуется аппарат №" + std::to_string(best->column) +
        ": V = " + numberToText(best->apparatus->V, sep) +
        " м^3, аппаратов, работающих параллельно: " + numberToText(best->parallelApparatus(), sep) +
        ", загрузка " + loadText(*best->run.computedPlan(), sep);
    if (best->cost) {
        text += ", стоимость " + numberToText(numbers::round5(*best->cost), sep);
    }
    return text + "; " + runnerUpText(*best, study.runnerUp(), sep);
}

std::string studyHeading(const DesignStudy& study, char sep) {
    std::string text = "Подбор аппарата. Партии: ";
    text += ruleLabel(study.settings.rule);
    text += "; вариант: " + variantName(study.searchMaxApp) + "; стоимость: ";
    // The cost rule is shown as a formula with the user's two numbers in it, for example 3 · V^0,6
    // for 3 and 0.6 with a decimal comma.
    if (study.settings.cost) {
        text += numberToText(study.settings.cost->a, sep) + " · V^" +
                numberToText(study.settings.cost->b, sep);
    } else {
        text += "не задана";
    }
    return text + "; не более " + apparatusCount(study.settings.maxParallel) + " параллельно";
}

std::string studyText(const DesignStudy& study, char sep) {
    std::string text = studyHeading(study, sep);
    text += "\n\n";
    // The full table is built once and cut twice, so the figures common to both parts are the same
    // text. The verdict stands between the parts, right after the table it sums up.
    const TextTable table = studyTable(study, sep);
    text += alignedText(columnsOf(table, kMainColumns));
    text += "\n";
    text += studyVerdict(study, sep);
    text += "\n\n";
    text += kMarginTitle;
    text += "\n\n";
    text += alignedText(columnsOf(table, kMarginColumns));
    text += "\n";
    return text;
}

std::string studyJson(const DesignStudy& study) {
    std::vector<std::string> candidates;
    for (const Candidate& c : study.candidates) {
        candidates.push_back(candidateJson(c));
    }
    // This "cost" holds the two numbers of the cost rule, while the key of the same name inside a
    // candidate holds the amount worked out for it. Without a cost rule it is null.
    const std::string cost =
        study.settings.cost
            ? object({{"a", number(study.settings.cost->a)}, {"b", number(study.settings.cost->b)}})
            : "null";
    return object({{"rule", text(ruleName(study.settings.rule))},
                   {"variant", study.searchMaxApp ? "\"max\"" : "\"min\""},
                   {"cost", cost},
                   {"maxParallel", std::to_string(study.settings.maxParallel)},
                   {"candidates", array(candidates)}}) +
           "\n";
}

}  // namespace results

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
    return "\"" + text.substr(0, text.find('\n')) + "\"";
}

std::string joinedNumbers(const std::vector<long double>& values, char sep) {
    std::string out;
    for (long double value : values) {
        out += (out.empty() ? "" : "; ") + numberToText(value, sep);
    }
    return out;
}

std::string longestCycle(const Candidate& c, char sep) {
    if (!c.run.results || c.run.results->products.empty()) {
        return "";
    }
    const ProductCycle& longest = c.run.results->products[c.run.results->bottleneck()];
    return numberToText(longest.cycleHours, sep);
}

std::string verdictCell(const Candidate& c, const DesignStudy& study) {
    if (c.recommended) {
        return "рекомендуется";
    }
    if (c.meetsPlan) {
        return "выполняет план";
    }
    if (c.run.computedPlan() != nullptr) {
        return "нужно больше " + std::to_string(study.settings.maxParallel) + " аппаратов";
    }
    return "";
}

std::vector<std::string> studyRow(const Candidate& c, const DesignStudy& study, char sep) {
    const bool ranToEnd = !c.run.endedEarly();
    const PlanResults* plan = c.run.computedPlan();
    return {std::to_string(c.column),
            c.apparatus ? numberToText(c.apparatus->V, sep) : "",
            candidateOutcome(c),
            ranToEnd ? std::to_string(c.run.iteration) : "",
            joinedNumbers(c.run.batchSizes, sep),
            longestCycle(c, sep),
            plan ? hoursText(plan->hours, sep) : "",
            plan ? loadText(*plan, sep) : "",
            plan && plan->parallelApparatus ? numberToText(*plan->parallelApparatus, sep) : "",
            c.cost ? numberToText(numbers::round5(*c.cost), sep) : "",
            verdictCell(c, study)};
}

// ---- JSON ----

std::string enteredJson(const Candidate& c) {
    std::vector<std::string> items;
    for (const std::optional<long double>& value : c.enteredBatchSizes) {
        items.push_back(value ? number(*value) : "null");
    }
    return array(items);
}

std::string productsJson(const Candidate& c) {
    std::vector<std::string> items;
    if (c.run.results) {
        for (const ProductCycle& p : c.run.results->products) {
            items.push_back(object({{"number", std::to_string(p.number)},
                                    {"batchSize", number(p.batchSize)},
                                    {"cycleHours", number(p.cycleHours)}}));
        }
    }
    return array(items);
}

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
    return object({{"column", std::to_string(c.column)},
                   {"apparatus", apparatus},
                   {"ending", text(endingName(c.run.ending))},
                   {"text", c.run.text.empty() ? "null" : text(c.run.text)},
                   {"iteration", std::to_string(c.run.iteration)},
                   {"enteredBatchSizes", enteredJson(c)},
                   {"products", productsJson(c)},
                   {"plan", planJson(c)},
                   {"cost", c.cost ? number(*c.cost) : "null"},
                   {"meetsPlan", boolean(c.meetsPlan)},
                   {"recommended", boolean(c.recommended)}});
}

}  // namespace

std::string candidateOutcome(const Candidate& c) {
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

TextTable studyTable(const DesignStudy& study, char sep) {
    TextTable table;
    table.header = {"Аппарат",
                    "V, м^3",
                    "Решение",
                    "Итерация",
                    "Размеры партий, кг",
                    "Самый длинный цикл, ч",
                    "Часов в год",
                    "Загрузка",
                    "Аппаратов",
                    "Стоимость",
                    "Вывод"};
    for (const Candidate& c : study.candidates) {
        table.rows.push_back(studyRow(c, study, sep));
    }
    return table;
}

std::string studyVerdict(const DesignStudy& study, char sep) {
    if (!study.planSet) {
        return "Для выбора аппарата нужен план производства: задайте фонд времени и годовой "
               "выпуск";
    }
    const Candidate* best = study.recommended();
    if (best == nullptr) {
        return "Ни один аппарат ряда не выполняет план, работая не более чем по " +
               std::to_string(study.settings.maxParallel) + " параллельно";
    }
    std::string text =
        "Рекомендуется аппарат №" + std::to_string(best->column) +
        ": V = " + numberToText(best->apparatus->V, sep) +
        " м^3, аппаратов, работающих параллельно: " + numberToText(best->parallelApparatus(), sep) +
        ", загрузка " + loadText(*best->run.computedPlan(), sep);
    if (best->cost) {
        text += ", стоимость " + numberToText(numbers::round5(*best->cost), sep);
    }
    return text;
}

std::string studyHeading(const DesignStudy& study, char sep) {
    std::string text = "Подбор аппарата. Партии: ";
    text += ruleLabel(study.settings.rule);
    text += "; вариант: " + variantName(study.searchMaxApp) + "; стоимость: ";
    if (study.settings.cost) {
        text += numberToText(study.settings.cost->a, sep) + " · V^" +
                numberToText(study.settings.cost->b, sep);
    } else {
        text += "не задана";
    }
    return text + "; не более " + std::to_string(study.settings.maxParallel) +
           " аппаратов параллельно";
}

std::string studyText(const DesignStudy& study, char sep) {
    std::string text = studyHeading(study, sep);
    text += "\n\n";
    text += alignedText(studyTable(study, sep));
    text += "\n";
    text += studyVerdict(study, sep);
    text += "\n";
    return text;
}

std::string studyJson(const DesignStudy& study) {
    std::vector<std::string> candidates;
    for (const Candidate& c : study.candidates) {
        candidates.push_back(candidateJson(c));
    }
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

#include "results/calculation.h"

#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "calc/calculate.h"
#include "form/plan.h"
#include "numbers/errors.h"
#include "results/summarytext.h"

namespace results {

namespace {

// The red line of dashes that opens each iteration from the second on; it
// marks a new attempt, it is no reason for anything.
bool isSeparatorLine(std::string_view text) {
    return text.starts_with("---");
}

// Passes every entry on and keeps the last group of red lines: the one that
// stopped a dead end, or "Решение было не найдено".
class RedLineKeeper : public report::Report {
public:
    explicit RedLineKeeper(report::Report& inner) : inner_(inner) {}

    void AddColoredLine(std::string_view text, report::Color color) override {
        inner_.AddColoredLine(text, color);
        if (color != report::clRed || isSeparatorLine(text)) {
            inGroup_ = false;
            return;
        }
        if (!inGroup_) {
            lastGroup_.clear();
            inGroup_ = true;
        }
        append(text);
    }
    void insertTable(const report::Table& table) override {
        inner_.insertTable(table);
        inGroup_ = false;
    }

    const std::string& lastGroup() const { return lastGroup_; }

private:
    // Lines end in blanks here and there; a line break joins them.
    void append(std::string_view text) {
        const auto end = text.find_last_not_of(' ');
        const std::string_view trimmed =
            end == std::string_view::npos ? "" : text.substr(0, end + 1);
        if (trimmed.empty()) {
            return;
        }
        if (!lastGroup_.empty()) {
            lastGroup_ += '\n';
        }
        lastGroup_ += trimmed;
    }

    report::Report& inner_;
    std::string lastGroup_;
    bool inGroup_ = false;
};

Calculation endedBy(VariantRun::Ending ending, std::string text) {
    Calculation done;
    done.run.ending = ending;
    done.run.text = std::move(text);
    return done;
}

Calculation runToEnd(const form::Form& form, const std::optional<form::PlanInputs>& planInputs,
                     calc::CalcState& state, report::Report& report, char separator) {
    RedLineKeeper keeper(report);
    const calc::CalcOutcome outcome = calc::calculate(form, state, keeper, separator);
    Calculation done;
    done.run = variantRun(state, outcome, form.searchMaxApp(), planInputs);
    if (!outcome.solved()) {
        done.run.text = keeper.lastGroup();
    }
    writePlanOutcome(report, done.run, separator);
    return done;
}

// A message or an error about another input ended the command before a
// plan that is set could be computed.
PlanOutcome planBeforeEnd(const form::Form& form) {
    if (form.plan.isSet()) {
        return PlanInterrupted{};
    }
    return PlanNotSet{};
}

}  // namespace

bool Calculation::endedEarly() const {
    return run.endedEarly();
}

std::optional<Calculation::PlanInput> Calculation::faultyPlanInput() const {
    const PlanRefusal* refusal = run.planRefusal();
    return refusal ? refusal->input : std::nullopt;
}

Calculation calculateCommand(const form::Form& form, calc::CalcState& state, report::Report& report,
                             char decimalSeparator) {
    const bool searchMaxApp = form.searchMaxApp();
    Calculation done;
    try {
        // A faulty plan stops before anything is written to the report.
        const std::optional<form::PlanInputs> planInputs = form::readPlan(form, decimalSeparator);
        return runToEnd(form, planInputs, state, report, decimalSeparator);
    } catch (const form::PlanRejected& rejected) {
        done = endedBy(VariantRun::Ending::Message, rejected.what());
        done.run.plan =
            PlanRefusal{rejected.what(), PlanInput{rejected.product(), rejected.field()}};
        done.run.searchMaxApp = searchMaxApp;
        return done;
    } catch (const numbers::InputRejected& rejected) {
        done = endedBy(VariantRun::Ending::Message, rejected.what());
        done.faultyCell = form::FaultyCell::find(form, rejected.what());
    } catch (const numbers::UnreadableInput& unreadable) {
        done = endedBy(VariantRun::Ending::Error, unreadable.what());
        done.faultyCell = form::FaultyCell::holding(form, unreadable.text());
    } catch (const std::bad_alloc&) {
        done = endedBy(VariantRun::Ending::Error, kOutOfMemory);
    } catch (const std::exception& error) {
        done = endedBy(VariantRun::Ending::Error, error.what());
    }
    done.run.searchMaxApp = searchMaxApp;
    done.run.plan = planBeforeEnd(form);
    return done;
}

std::string noResultsReason(const VariantRun& run) {
    if (run.results) {
        return {};
    }
    if (run.endedEarly()) {
        return "Последний расчет прерван сообщением или ошибкой: результатов нет";
    }
    return "Последний расчет не нашел решения (" + endingText(run) + "): результатов нет";
}

}  // namespace results

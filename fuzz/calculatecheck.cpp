/*
 * Runs the Calculate command twice on one form, sharing the calculation state and the report
 * between the runs, and returns the first broken promise as text, or an empty text. The first run
 * is checked by itself for its ending and for non-numbers, then serves as the pattern for the
 * second. Its entries, with the ending added, finally go through the comparison of the report
 * writers. For the fuzzer, checkCalculateBytes builds the form from raw bytes and follows up with
 * the plan and study check.
 */
#include <cctype>
#include <exception>
#include <typeinfo>

#include "calc/calculate.h"
#include "calc/records.h"
#include "fuzz/bytechoices.h"
#include "fuzz/checks.h"
#include "fuzz/nonnumber.h"
#include "fuzz/plantgenerator.h"
#include "fuzz/writersagreement.h"
#include "numbers/errors.h"
#include "report/memoryreport.h"

namespace fuzz {

namespace {

// `fault` is filled only when an unexpected exception escaped; the two permitted endings leave it
// empty and put their message in `endingText`.
struct Run {
    Ending ending = Ending::Finished;
    std::string endingText;
    std::string fault;
};

// Exactly the two endings the command may take besides finishing; anything
// else escaping it would end the program.
Run calculateInto(const form::Form& form, calc::CalcState& state, report::MemoryReport& report,
                  char separator) {
    // The general handler comes last so that it cannot take an expected ending. A PlanRejected is
    // an InputRejected and so ends as a Message.
    try {
        calc::calculate(form, state, report, separator);
    } catch (const numbers::InputRejected& rejected) {
        return {Ending::Message, rejected.what(), {}};
    } catch (const numbers::PlatformError& error) {
        return {Ending::Error, error.what(), {}};
    } catch (const std::exception& other) {
        return {Ending::Error,
                {},
                std::string("an unexpected ") + typeid(other).name() + ": " + other.what()};
    }
    return {};
}

bool sameEntries(const std::vector<report::Entry>& a, const std::vector<report::Entry>& b) {
    // Equal sizes are what make b[k] valid in the loop below.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].kind != b[k].kind || a[k].text != b[k].text || a[k].color != b[k].color ||
            a[k].table != b[k].table) {
            return false;
        }
    }
    return true;
}

// The report as the command-line program renders it: the ending as a last
// red line.
std::vector<report::Entry> withEnding(std::vector<report::Entry> entries, const Run& run) {
    // `entries` is the function's own copy, so the added line never reaches the lists the two runs
    // are compared by.
    if (run.ending != Ending::Finished) {
        report::Entry last;
        last.text = (run.ending == Ending::Message ? "Message: " : "Error: ") + run.endingText;
        last.color = report::clRed;
        entries.push_back(std::move(last));
    }
    return entries;
}

}  // namespace

bool mentionsNonNumber(std::string text) {
    for (char& c : text) {
        // The cast matters for non-ASCII text: tolower is undefined for negative values, which a
        // plain char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The search is for substrings, so an ordinary word such as "information" in a report would
    // count as a non-number too.
    return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

std::string nonNumberIn(const std::vector<report::Entry>& entries, std::size_t from) {
    for (std::size_t k = from; k < entries.size(); ++k) {
        const report::Entry& entry = entries[k];
        if (mentionsNonNumber(entry.text)) {
            return "the report writes '" + entry.text + "'";
        }
        for (const auto& row : entry.table) {
            for (const std::string& cell : row) {
                if (mentionsNonNumber(cell)) {
                    return "a report table holds '" + cell + "'";
                }
            }
        }
    }
    return {};
}

CalculationVerdict checkCalculation(const form::Form& form, char separator) {
    // The calculation state lives as long as the program and the report pane
    // keeps earlier runs: the second run reuses both.
    calc::CalcState state;
    report::MemoryReport report;
    const Run first = calculateInto(form, state, report, separator);
    if (!first.fault.empty()) {
        return {first.ending, first.fault};
    }
    // A copy is needed because the second run writes into the same report.
    const std::vector<report::Entry> firstEntries = report.entries();
    // Only a Message must leave the report empty; after an Error the lines written before it may
    // stay.
    if (first.ending == Ending::Message && !firstEntries.empty()) {
        return {first.ending, "a rejected input left lines in the report"};
    }
    if (std::string fault = nonNumberIn(firstEntries, 0); !fault.empty()) {
        return {first.ending, fault};
    }
    const Run second = calculateInto(form, state, report, separator);
    const std::vector<report::Entry>& all = report.entries();
    const auto firstCount = static_cast<std::ptrdiff_t>(firstEntries.size());
    // The size is tested first, as a shortened report would put begin() + firstCount past its end.
    // If the first run wrote 12 entries, entries 0 to 11 must still match the copy, and those from
    // 12 on are the second run's.
    if (all.size() < firstEntries.size() ||
        !sameEntries({all.begin(), all.begin() + firstCount}, firstEntries)) {
        return {first.ending, "the second run changed the lines of the first"};
    }
    const std::vector<report::Entry> secondEntries(all.begin() + firstCount, all.end());
    // The second run gets no non-number scan of its own: its entries must equal the first run's,
    // which have passed it.
    if (second.ending != first.ending || second.endingText != first.endingText ||
        !sameEntries(secondEntries, firstEntries)) {
        return {first.ending, "the same form gives a different report the second time"};
    }
    return {first.ending, writersDisagreement(withEnding(firstEntries, first))};
}

std::string checkCalculateBytes(std::string_view bytes) {
    ByteChoices choices(bytes);
    const GeneratedPlant plant = generatePlant(choices);
    // The plan and study check runs only on a plant that passed this one, so the fault returned is
    // the earliest found.
    if (std::string fault = checkCalculation(plant.form, plant.separator).fault; !fault.empty()) {
        return fault;
    }
    return checkPlanAndStudy(plant.form, plant.separator).fault;
}

}  // namespace fuzz

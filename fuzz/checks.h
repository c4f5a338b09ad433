#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "form/form.h"

// Each check feeds arbitrary bytes to one part of the program and returns an
// empty text when every promise held, otherwise what broke. The fuzzers abort
// on a broken promise; the regression test replays the kept inputs.
namespace fuzz {

// The INI reader and the project loader: any bytes load without a crash into
// a form whose tables and rows match its counts; an unedited file writes back
// unchanged; a value written reads back.
std::string checkProjectBytes(std::string_view bytes);

// Save, open, save again: an arbitrary form saved into an arbitrary existing
// file (or none) saves without a fault, leaves no temporary file, opens as
// the form it saved (line breaks read as blanks), and saving the opened form
// writes the same bytes again.
std::string checkRoundTripBytes(std::string_view bytes);

// Text to number and number to text, in both directions: any text either
// reads as a finite number or is refused, and a printed number reads back to
// the value printed.
std::string checkNumberBytes(std::string_view bytes);

// The Calculate command on a plant built from the bytes, with every report
// writer, then its plan and design study (checkPlanAndStudy).
std::string checkCalculateBytes(std::string_view bytes);

// How a Calculate run ended.
enum class Ending { Finished, Message, Error };

struct CalculationVerdict {
    Ending ending = Ending::Finished;
    std::string fault;  // empty when every promise held
};

// Runs Calculate twice on the form and checks that it ends in a finished
// report, a message (nothing written) or an error (the lines before it
// stay), writes no "nan" or "inf", gives the same report both times, and
// that the jsonl, text, RTF and HTML writers agree on the entries.
CalculationVerdict checkCalculation(const form::Form& form, char separator);

// The Calculate command and the design study on the form: every run ends
// finished or refused with a message; the report and the study's text show
// no number that is none; results-json and study-json are valid JSON; a
// computed plan has the fewest batches for each output, the plant's hours
// sum n (T + aux) + k c over its products, and the fewest apparatus in
// parallel whose one unit's hours sum n (T + aux) / N + sum k c fit within
// the load limit; the recommended candidate is the cheapest that meets the
// plan; with the largest batches, no batch the study sets fills the
// apparatus or the largest tanks past their upper limits, nor one the
// calculation keeps its common tanks; and each candidate saved and opened
// again calculates as in the study.
enum class PlanReached { NotSet, Fits, Parallel, NoCount, Refused, NotComputed };

struct PlanStudyVerdict {
    std::string fault;  // empty when every promise held
    // How the plan of the command ended, then that of each candidate.
    std::vector<PlanReached> plans;
    bool recommended = false;  // the study recommended a candidate
};

PlanStudyVerdict checkPlanAndStudy(const form::Form& form, char separator);

}  // namespace fuzz

#pragma once

#include "calc/records.h"
#include "form/form.h"
#include "report/report.h"

namespace calc {

// Appends the record of the inputs: "Исходные данные:", the product tables as
// they stand (cell texts, not converted numbers), the heating and cooling
// operations of every product from the converted values, then the remaining
// tables. Changes no state and never fails.
void writeEcho(const form::Form& form, const CalcState& state, report::Report& report,
               char decimalSeparator);

}  // namespace calc

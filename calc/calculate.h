#pragma once

#include "calc/records.h"
#include "form/form.h"
#include "report/report.h"

namespace calc {

// The Calculate command on the form model: collects and checks every input,
// echoes it, selects the equipment, corrects batch sizes and computes the
// durations, writing every step into `report`. It ends early by throwing
// InputRejected (a message box; nothing written) or PlatformError (an error
// box; lines written so far stay). The report is never cleared.
void calculate(const form::Form& form, CalcState& state, report::Report& report,
               char decimalSeparator);

}  // namespace calc

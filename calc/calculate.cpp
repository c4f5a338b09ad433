#include "calc/calculate.h"

#include "calc/calcrun.h"
#include "calc/collect.h"
#include "calc/durations.h"
#include "calc/echo.h"
#include "calc/selection.h"
#include "numbers/floatfaults.h"

namespace calc {

using numbers::FloatFaults;

void calculate(const form::Form& form, CalcState& state, report::Report& report,
               char decimalSeparator) {
    FloatFaults::clear();
    CalcRun run{form, state, report, decimalSeparator};
    run.searchMaxApp = collectInputs(form, state, decimalSeparator);
    writeEcho(form, state, report, decimalSeparator);
    if (selectEquipment(run)) {
        computeDurations(run);
    }
}

}  // namespace calc

#pragma once

#include "calc/calcrun.h"

namespace calc {

// The equipment stage: reaction-mass density, step material index and
// apparatus range of every product, then at most 9 iterations of apparatus
// choice, batch-size correction and tank choice, then the final batch sizes.
// Returns true when an iteration passed every re-check, so the durations
// follow; false when none did or when no apparatus or tank fitted.
bool selectEquipment(CalcRun& run);

// The step material index of product i as the equipment stage computes it
// from the collected inputs.
long double stepMapIndexOf(const CalcState& state, int i);

}  // namespace calc

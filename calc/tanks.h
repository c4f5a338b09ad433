#pragma once

#include "calc/calcrun.h"

namespace calc {

// The measuring-tank steps of one iteration: tanks for the input stream, the
// common input tank and its corrections with apparatus re-checks, then the
// same for the additive stream with apparatus and input-tank re-checks. The
// re-checks clear the run's flags. Returns false when no tank of the series
// fits a stream of a product: the calculation ends there.
bool selectTanks(CalcRun& run);

}  // namespace calc

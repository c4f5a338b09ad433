#pragma once

#include <string>
#include <vector>

#include "results/variantrun.h"

namespace results {

// The results of one or two variants as one JSON document (kalmeno-calc
// --format results-json): per variant whether it was solved, how it ended
// and with what text (null when solved), the iteration,
// the common equipment, per product the batch size, the cycle time, the
// stage durations and its share of the plan, and the plan as a whole. Numbers
// are JSON numbers at full precision with a decimal point, whatever the
// locale; what is not there (a product left out of the plan, a variant
// without a plan) is null, and a variant without a solution has no products.
// A variant whose plan is set but refused ends with "planRefusal": its text
// and the input at fault ({"field", "product" from 1 or null}), or null for
// that input where the plan's numbers are too large; other variants have no
// such key.
std::string resultsJson(const std::vector<VariantRun>& variants);

}  // namespace results

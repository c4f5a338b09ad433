#pragma once

#include "cli/options.h"
#include "form/form.h"

namespace cli {

// "--design-study": studies every apparatus of the loaded form's series and
// prints the table (or study-json); with "--write-candidates" also writes
// each candidate project. Returns the exit status: 2 for a cost that is no
// number, 1 when a candidate could not be written or the output failed.
int printDesignStudy(const Options& options, const form::Form& form, char decimalSeparator);

}  // namespace cli

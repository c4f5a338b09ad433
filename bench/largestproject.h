#pragma once

// The example projects the benchmarks run, loaded as "Открыть" loads them.
// Needs the compile definition KALMENO_SOURCE_DIR, the repository path.

#include <string>

#include "form/form.h"
#include "project/projectfile.h"

namespace bench {

// examples/NAME in a fresh form of a comma locale, as the examples are written.
inline form::Form loadExampleProject(const std::string& name) {
    form::Form form(',');
    project::loadProject(form, std::string(KALMENO_SOURCE_DIR) + "/examples/" + name);
    return form;
}

// The largest input the window takes: 50 products, 20 apparatus, 20
// measuring tanks, all 9 iterations and no solution.
inline form::Form loadLargestProject() {
    return loadExampleProject("largest.ini");
}

// Loading never fails, so a missing or renamed file shows only here.
inline bool hasLargestCounts(const form::Form& form) {
    return form.SpinEdit3() == form::kMaxProducts && form.SpinEdit1() == form::kMaxSeries &&
           form.SpinEdit2() == form::kMaxSeries;
}

}  // namespace bench

#pragma once

#include <string>

namespace form {

// The design study's settings as the project file keeps them, as texts:
// empty means the default. Only a project with any of them set gets a
// [Study] section.
struct StudyInputs {
    std::string rule;         // "largest" or "entered"
    std::string costA;        // the price of a 1 m^3 apparatus; empty: no cost law
    std::string costB;        // the exponent
    std::string maxParallel;  // at most this many apparatus in parallel

    bool hasAnyValue() const {
        return !rule.empty() || !costA.empty() || !costB.empty() || !maxParallel.empty();
    }
    bool operator==(const StudyInputs&) const = default;
};

}  // namespace form

#pragma once

#include <optional>
#include <string>

#include "form/study.h"
#include "results/designstudy.h"

namespace results {

// A study whose cost of a candidate leaves the range the figures are shown
// in is refused with the message of the setting it comes from, named with
// its text in `texts`; nothing when every cost can be shown.
std::optional<std::string> studyRangeRefusal(const DesignStudy& study,
                                             const form::StudyInputs& texts);

}  // namespace results

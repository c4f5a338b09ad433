/*
 * Goes through a study's candidates in order and stops at the first whose cost cannot be shown.
 */
#include "results/studyrange.h"

namespace results {

std::optional<std::string> studyRangeRefusal(const DesignStudy& study,
                                             const form::StudyInputs& texts) {
    for (const Candidate& c : study.candidates) {
        // Both optionals must be filled before they are read below.
        if (!c.cost || !c.apparatus) {
            continue;
        }
        const form::StudySetting* setting =
            form::costBeyondRange(study.settings, c.parallelApparatus(), c.apparatus->V);
        // A null setting means this cost fits.
        if (setting != nullptr) {
            return form::studyRangeMessage(*setting, texts.*setting->text);
        }
    }
    return std::nullopt;
}

}  // namespace results

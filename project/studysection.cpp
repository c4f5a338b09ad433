#include "project/studysection.h"

#include <string>
#include <string_view>

namespace project {

namespace {

constexpr std::string_view kStudy = "Study";

struct StudyKey {
    std::string_view key;
    std::string form::StudyInputs::*text;
};

constexpr StudyKey kStudyKeys[] = {{"Rule", &form::StudyInputs::rule},
                                   {"CostA", &form::StudyInputs::costA},
                                   {"CostB", &form::StudyInputs::costB},
                                   {"MaxParallel", &form::StudyInputs::maxParallel}};

bool holdsKey(const IniFile& ini, std::string_view key) {
    static const std::string kAbsent = std::string(1, '\0');
    return ini.ReadString(kStudy, key, kAbsent) != kAbsent;
}

}  // namespace

void writeStudySection(IniFile& ini, const form::Form& form) {
    const bool write = form.study.hasAnyValue();
    for (const StudyKey& key : kStudyKeys) {
        if (write || holdsKey(ini, key.key)) {
            ini.WriteString(kStudy, key.key, form.study.*key.text);
        }
    }
}

void readStudySection(const IniFile& ini, form::Form& form) {
    const std::string absent(1, '\0');
    const bool statesProject = ini.ReadString("Step1", "NumbOfProd", absent) != absent;
    if (!statesProject && !ini.SectionExists(kStudy)) {
        return;
    }
    form::StudyInputs study;
    for (const StudyKey& key : kStudyKeys) {
        study.*key.text = ini.ReadString(kStudy, key.key, "");
    }
    form.study = study;
}

}  // namespace project

#include "project/studysection.h"

#include <string>
#include <string_view>

namespace project {

namespace {

constexpr std::string_view kStudy = "Study";

bool holdsKey(const IniFile& ini, std::string_view key) {
    static const std::string kAbsent = std::string(1, '\0');
    return ini.ReadString(kStudy, key, kAbsent) != kAbsent;
}

}  // namespace

void writeStudySection(IniFile& ini, const form::Form& form) {
    const bool write = form.study.hasAnyValue();
    for (const form::StudySetting& setting : form::kStudySettings) {
        if (write || holdsKey(ini, setting.key)) {
            ini.WriteString(kStudy, setting.key, form.study.*setting.text);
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
    for (const form::StudySetting& setting : form::kStudySettings) {
        study.*setting.text = ini.ReadString(kStudy, setting.key, "");
    }
    form.study = study;
}

}  // namespace project

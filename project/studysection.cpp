/*
 * Writes and reads the study settings of a project, both driven by the table form::kStudySettings.
 * Settings are written all together once one has text; otherwise only keys already in the file are
 * overwritten, with empty text.
 */
#include "project/studysection.h"

#include <string>
#include <string_view>

namespace project {

namespace {

constexpr std::string_view kStudy = "Study";

bool holdsKey(const IniFile& ini, std::string_view key) {
    // Two defaults that no value equals both of.
    static const std::string kAbsent = std::string(1, '\0');
    static const std::string kAlsoAbsent = std::string(1, '\1');
    return ini.ReadString(kStudy, key, kAbsent) != kAbsent ||
           ini.ReadString(kStudy, key, kAlsoAbsent) != kAlsoAbsent;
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

// Values go into a fresh StudyInputs that replaces the form's whole, so no earlier setting
// survives. Absent keys are reported only when some setting has text; a section with none counts
// as having no study.
void readStudySection(const IniFile& ini, form::Form& form, MissingKeys& missing) {
    form::StudyInputs study;
    for (const form::StudySetting& setting : form::kStudySettings) {
        study.*setting.text = ini.ReadString(kStudy, setting.key, "");
    }
    if (study.hasAnyValue()) {
        for (const form::StudySetting& setting : form::kStudySettings) {
            if (!holdsKey(ini, setting.key)) {
                missing.add(kStudy);
            }
        }
    }
    form.study = study;
}

}  // namespace project

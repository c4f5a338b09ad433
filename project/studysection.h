#pragma once

#include "form/form.h"
#include "project/inifile.h"

namespace project {

// [Study]: Rule, CostA, CostB and MaxParallel. Written only when a setting
// is there (or the file had the key, so that a cleared setting does not come
// back), so a project without study settings is saved as it always was.
void writeStudySection(IniFile& ini, const form::Form& form);

// The settings belong to their project: a project file that states its
// product count, or has [Study], replaces them; another file keeps them.
void readStudySection(const IniFile& ini, form::Form& form);

}  // namespace project

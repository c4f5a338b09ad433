#pragma once

#include "form/form.h"
#include "project/inifile.h"
#include "project/missingkeys.h"

namespace project {

// [Study]: Rule, CostA, CostB and MaxParallel. Written only when a setting
// is there (or the file had the key, so that a cleared setting does not come
// back), so a project without study settings is saved as it always was.
void writeStudySection(IniFile& ini, const form::Form& form);

// The settings belong to their project: a file without [Study] has none.
// Settings with any text are saved all four together, so one that lacks
// any of them was cut: each missing key is told in `missing`.
void readStudySection(const IniFile& ini, form::Form& form, MissingKeys& missing);

}  // namespace project

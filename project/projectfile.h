#pragma once

#include <string>

#include "form/form.h"
#include "project/atomicfile.h"

namespace project {

// "plant" -> "plant.ini"; a name already ending in ".ini" (any case) stays.
std::string withIniSuffix(const std::string& fileName);

// Saves the form into the project file at `path` (merged into the file that
// is there, atomically). Throws SaveError naming the file.
void saveProject(const form::Form& form, const std::string& path);

// Opens the project file at `path` into the form: a section, key or value
// that is missing or unreadable keeps the form's current content, and an
// empty file or one without INI content changes nothing. A file that cannot
// be read at all (missing, a folder, a special file, no permission, larger
// than kProjectFileLimit) throws ReadError and leaves the form untouched.
void loadProject(form::Form& form, const std::string& path);

}  // namespace project

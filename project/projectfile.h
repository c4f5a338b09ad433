#pragma once

#include <string>

#include "form/form.h"
#include "project/atomicfile.h"
#include "project/missingkeys.h"

namespace project {

// The reason of the ReadError for a file without a single key of the
// project outside its add-on sections.
inline constexpr const char* kNotAProjectFile =
    "Файл не является файлом проекта: в нем нет ни одного ключа проекта, например "
    "NumbOfProd в разделе [Step1] (одних разделов [Plan] и [Study] недостаточно)";

// "plant" -> "plant.ini"; a name already ending in ".ini" (any case) stays.
std::string withIniSuffix(const std::string& fileName);

// Saves the form into the project file at `path` (merged into the file that
// is there, read under the save's lock, and written without loss). Throws
// SaveError naming the file, also for a project larger than
// kProjectFileLimit, which the open would refuse.
void saveProject(const form::Form& form, const std::string& path);

// Saves the form as a project of its own: nothing of the file it replaces is
// kept but its owner, group, permissions and attributes, so that the file is
// the very project of the form (a candidate of the design study).
void saveProjectWhole(const form::Form& form, const std::string& path);

// Opens the project file at `path` into the form, which it replaces whole:
// the counts, cells, heating and cooling rows, plan and study settings (not
// the ratio and the variant). A key that a project of the file's counts has
// and the file lacks (a file cut short) leaves its cell empty, its row
// unticked, its count as in a new project, and is told in the result. A file
// that cannot be read at all (missing, a folder, a special file, no
// permission, larger than kProjectFileLimit) or that holds no key of the
// project outside [Plan] and [Study] (empty, random bytes, another program's
// file, whatever its sections are called) throws ReadError and leaves the
// form untouched.
MissingKeys loadProject(form::Form& form, const std::string& path);

}  // namespace project

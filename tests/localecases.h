#pragma once

// The environments the decimal separator is chosen from, shared by the tests
// of the window and of the command-line calculator so both follow one rule.
// `environment` lists the locale variables that are set; all others are unset.

#include <ostream>
#include <string>

struct LocaleCase {
    const char* name;
    const char* environment;
    char separator;
};

inline void PrintTo(const LocaleCase& c, std::ostream* out) {
    *out << c.name << " {" << c.environment << "} -> '" << c.separator << "'";
}

inline std::string localeCaseName(const LocaleCase& c) {
    return c.name;
}

// clang-format off
inline const LocaleCase kLocaleCases[] = {
    {"NothingSet",              "",                                       ','},
    {"CLocale",                 "LC_ALL=C",                               ','},
    {"PosixOverRussian",        "LC_ALL=POSIX LANG=ru_RU.UTF-8",          ','},
    {"CUtf8",                   "LANG=C.UTF-8",                           ','},
    {"CUtf8InNumeric",          "LC_NUMERIC=C.utf8 LANG=en_US.UTF-8",     ','},
    {"EmptyAllCountsAsUnset",   "LC_ALL= LANG=en_US.UTF-8",               '.'},
    {"English",                 "LANG=en_US.UTF-8",                       '.'},
    {"EnglishNumericOverRussian", "LC_NUMERIC=en_US.UTF-8 LANG=ru_RU.UTF-8", '.'},
    {"AllOverNumeric",          "LC_ALL=en_US.UTF-8 LC_NUMERIC=de_DE.UTF-8", '.'},
    {"Russian",                 "LC_ALL=ru_RU.UTF-8",                     ','},
    {"GermanNumeric",           "LC_ALL= LC_NUMERIC=de_DE.UTF-8 LANG=C",  ','},
    {"FrenchWithModifier",      "LANG=fr_FR@euro",                        ','},
};
// clang-format on

#pragma once

#include <string>
#include <string_view>

namespace userlocale {

// The locale that decides numbers, looked up as the C library does: LC_ALL,
// then LC_NUMERIC, then LANG; an empty variable counts as unset. Empty when
// none is set.
std::string numericLocaleName();

// False for a name that picks no real locale: empty, "C", "POSIX" or
// "C.<encoding>" (with or without a "@modifier").
bool namesRealLocale(std::string_view localeName);

// The decimal separator of the named locale. Where the name picks no real
// locale, the comma of the Russian locale the program's texts and projects
// are written in: a fresh machine without a configured locale must still read
// its users' files.
char decimalSeparatorOf(std::string_view localeName);

// decimalSeparatorOf(numericLocaleName()): the default of both programs.
char userDecimalSeparator();

}  // namespace userlocale

/*
 * Picks ',' or '.' for numbers from the environment: the first locale variable set gives a name,
 * which is cut to language and territory before Qt is asked.
 */
#include "userlocale/decimalseparator.h"

#include <cstdlib>

#include <QLocale>
#include <QString>

namespace userlocale {

namespace {

// "ru_RU.UTF-8@euro" -> "ru_RU"
std::string_view withoutEncodingAndModifier(std::string_view name) {
    // With neither mark present the search gives npos and the whole name is kept.
    return name.substr(0, name.find_first_of(".@"));
}

}  // namespace

std::string numericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

bool namesRealLocale(std::string_view localeName) {
    const std::string_view language = withoutEncodingAndModifier(localeName);
    return !language.empty() && language != "C" && language != "POSIX";
}

char decimalSeparatorOf(std::string_view localeName) {
    if (!namesRealLocale(localeName)) {
        return ',';
    }
    const QLocale locale(QString::fromUtf8(withoutEncodingAndModifier(localeName)));
    // Any decimal point other than a comma becomes '.', so callers handle just two.
    return locale.decimalPoint() == QStringLiteral(",") ? ',' : '.';
}

char userDecimalSeparator() {
    return decimalSeparatorOf(numericLocaleName());
}

}  // namespace userlocale

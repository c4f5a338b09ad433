#pragma once

#include <QString>

#include "app/settings.h"

// What the files of the main window (unit1*.cpp) share.
namespace windowparts {

// `widget` named for tests and style sheets, and for screen readers where
// `accessibleName` is given.
template <typename W>
W* named(W* widget, const char* name, const QString& accessibleName = {}) {
    widget->setObjectName(QString::fromUtf8(name));
    if (!accessibleName.isEmpty()) {
        widget->setAccessibleName(accessibleName);
    }
    return widget;
}

// The edit menu's choice that gives `decimalSeparator`: the system's where
// it is the locale's.
settings::SeparatorChoice choiceFor(char decimalSeparator);

}  // namespace windowparts

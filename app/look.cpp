/*
 * Chooses between the dark and the light palette and gives it to the application. noteStart() must
 * run before apply(), since it keeps the desktop's own palette, which the application's palette no
 * longer shows once a look is set. Both noted values live in function statics, so they last for
 * the whole run.
 */
#include "app/look.h"

#include <QApplication>
#include <cstring>

#include "app/obsidianstyle.h"
#include "app/settings.h"

namespace look {

namespace {

QPalette& platformPalette() {
    static QPalette palette;
    return palette;
}

bool& styleNamed() {
    static bool named = false;
    return named;
}

// Indexed by the value of Choice, so the order must match the enum. A stored name not found here
// reads as System.
constexpr const char* kChoiceNames[] = {"light", "dark", "system"};

}  // namespace

Choice keptChoice() {
    const QString name = settings::lookChoice();
    for (int i = 0; i < 3; ++i) {
        if (name == QLatin1String(kChoiceNames[i])) {
            return static_cast<Choice>(i);
        }
    }
    return Choice::System;
}

void keepChoice(Choice choice) {
    settings::setLookChoice(QString::fromLatin1(kChoiceNames[static_cast<int>(choice)]));
}

bool styleNamedOnStart(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("QT_STYLE_OVERRIDE")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // The bare forms must match whole, so "-stylesheet" does not count; 7 and 8 are the
        // lengths of the prefixes with "=".
        if (std::strcmp(arg, "-style") == 0 || std::strcmp(arg, "--style") == 0 ||
            std::strncmp(arg, "-style=", 7) == 0 || std::strncmp(arg, "--style=", 8) == 0) {
            return true;
        }
    }
    return false;
}

bool isDark(const QPalette& palette) {
    // For the "Obsidian" palette this compares about 47 with 231, so it is dark; equal values
    // count as light.
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

void noteStart(const QPalette& platform, bool styleNamedByUser) {
    platformPalette() = platform;
    styleNamed() = styleNamedByUser;
}

bool styleNamedByUser() {
    return styleNamed();
}

bool darkFor(Choice choice) {
    switch (choice) {
        case Choice::Light:
            return false;
        case Choice::Dark:
            return true;
        default:
            return isDark(platformPalette());
    }
}

void apply(Choice choice) {
    if (styleNamed()) {
        return;
    }
    // One style in both looks, so that the captions fit alike; the palette
    // makes the difference.
    auto* style = new ObsidianStyle;
    // The application takes ownership of the style, which stays valid for the palette call below.
    QApplication::setStyle(style);
    QApplication::setPalette(darkFor(choice) ? style->standardPalette() : defaultPalette());
}

}  // namespace look

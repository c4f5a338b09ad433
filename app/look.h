#pragma once

#include <QPalette>
#include <QString>

// The window's look, as chosen in "Вид → Оформление": light, dark (the
// "Obsidian" style) or as the desktop is. A style the user names when
// starting the program (-style, QT_STYLE_OVERRIDE) wins over the choice.
namespace look {

enum class Choice { Light, Dark, System };

// The choice of the last session; "Как в системе" before the first.
Choice keptChoice();
void keepChoice(Choice choice);

// Whether the command line (read before the toolkit takes its options out)
// or the environment names a style.
bool styleNamedOnStart(int argc, char** argv);

// Whether a palette is a dark one: its window darker than its text.
bool isDark(const QPalette& palette);

// Called once at start, before any look is applied: the platform theme's
// palette, which "Как в системе" follows, and whether the user named a style.
void noteStart(const QPalette& platform, bool styleNamed);
// True when the user named a style at start: the choice then changes nothing.
bool styleNamedByUser();

// Whether `choice` comes out dark on this desktop.
bool darkFor(Choice choice);

// Gives the application the look: the "Obsidian" style with its dark
// palette or with the light one. Nothing when the user named a style.
void apply(Choice choice);

}  // namespace look

#pragma once

#include <QFont>
#include <QString>

// Where Debian's fonts-wine keeps Wine's free Tahoma.
inline const QString kWineFontFolder = QStringLiteral("/usr/share/wine/fonts");

// The window's font: Tahoma, 8 points at 96 dpi (11 pixels). Where Tahoma
// is not installed, Wine's free Tahoma (same widths) is loaded from
// `wineFontFolder` if it is there, otherwise a narrow sans serif stands in.
// Whatever family comes, windowFont() narrows it to Tahoma's widths, so
// that the captions fit the fixed layout.
void provideTahoma(const QString& wineFontFolder = kWineFontFolder);
QFont windowFont();

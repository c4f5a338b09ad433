#pragma once

#include <QDateTime>
#include <QString>

class QFileDialog;
class QFileInfo;

// The file dialog's list as the rest of the program reads: Russian dates,
// sizes and kinds whatever the system's locale, and columns wide enough for
// what they hold. A native dialog of the desktop keeps its own list.
namespace filelist {

// "18.12.2026 09:15".
QString dateText(const QDateTime& modified);
// "1,3 КБ", "512 байт": the size as Russian file managers write it.
QString sizeText(qint64 bytes);
// "Папка", "Файл INI", "Файл".
QString kindText(const QFileInfo& file);

// Gives `dialog` the Russian columns, fitted to what they hold, and the
// size the last file dialog had, within the screen.
void prepare(QFileDialog& dialog);
// Keeps the dialog's size for the next one, across sessions.
void rememberSize(const QFileDialog& dialog);

}  // namespace filelist
